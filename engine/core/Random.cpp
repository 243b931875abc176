/*
 * Draws numbers from one process-wide Mersenne Twister, so a run repeats only if the seed and the
 * order of draws are both the same.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
struct RandomState {
    std::uint64_t seed = 1;
    std::mt19937 gen{1};
};
RandomState& State() {
    static RandomState s;
    return s;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    State().seed = seed;
    // Folds the high half into the low one, so seeds that differ only above bit 31 still start
    // different sequences.
    State().gen.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}
std::uint64_t Random::CurrentSeed() { return State().seed; }
std::uint32_t Random::NextU32() { return static_cast<std::uint32_t>(State().gen()); }
// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the pick unbiased enough for game use and identical everywhere.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    // Range(10, 14) has span 4; a draw of 0x80000000 gives pick 2, hence 12.
    return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
