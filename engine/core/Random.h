#pragma once
// The one random source of the game. Seeded once per run (`--seed`), so a
// scripted run repeats exactly. Distributions are written here rather than taken
// from <random>, whose distributions differ between standard libraries.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    static std::uint32_t NextU32();
    // [0, 1)
    static float Value();
    // [min, max) for integers, as game code expects from a "range" call; min when max <= min.
    static int Range(int min, int maxExclusive);
    // [min, max] for floats.
    static float Range(float min, float max);
};

}  // namespace engine
