#pragma once
// SVG pictures rasterised in an earlier run, kept in a folder of their own
// (not the player's data folder): rasterising the loading screen's art took
// half of the time from start to the first frame, reading it back takes a
// millisecond or two.
//
// An entry is named by the SVG text's hash and the size, and its header
// repeats both, the rasteriser's version and a checksum of the pixels. An
// entry that does not match in every point (another SVG under the same name,
// another SDL_image, a truncated or damaged file) is logged, deleted and the
// picture rasterised again: the cache can be stale or broken, the picture
// drawn is never wrong. Past its budget the entries written longest ago go.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace engine {

class RasterDiskCache {
public:
    // Where entries live; an empty path switches the cache off (the default).
    static void SetFolder(const std::filesystem::path& folder, std::size_t budgetBytes = kDefaultBudget);
    static const std::filesystem::path& folder();
    // The conventional place: $XDG_CACHE_HOME/tapstory/rasters, else ~/.cache/tapstory/rasters;
    // empty when neither is set.
    static std::filesystem::path DefaultFolder();

    // The picture of `svg` at w x h from an earlier run, as a new RGBA32
    // surface the caller owns; null when there is none or it is unusable.
    static SDL_Surface* Load(std::string_view svg, int width, int height);
    // Keeps the RGBA32 picture of `svg` asked for at w x h (its own size may
    // differ a pixel) for later runs. Failures (a read-only or full disk) are
    // logged once and cost nothing else.
    static void Store(std::string_view svg, int width, int height, const SDL_Surface& pixels);

    static constexpr std::size_t kDefaultBudget = 64u << 20;
    // Pictures smaller than this rasterise faster than a file is opened: not kept.
    static constexpr int kMinPixels = 48 * 48;
    static constexpr std::uint32_t kMaxSide = 4096;
};

}  // namespace engine
