/*
 * Saves rasterised SVG pixels as one file per picture and reads them back in later runs. Storing
 * packs the rows, evicts old files if the budget calls for it, then writes a header and the
 * pixels; loading rebuilds the same file name from the text and size, and checks the header and
 * checksum before handing out a surface. Both sides share the folder, the budget and a running
 * byte count, which SetFolder resets. Until a folder is set, loads return null and stores do
 * nothing.
 */
#include "engine/render/RasterDiskCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path g_folder;
std::size_t g_budget = RasterDiskCache::kDefaultBudget;
bool g_sized = false;  // g_used read from the folder yet
// Bytes counted in the folder, headers included. After the first scan it is only adjusted by this
// process, so files another run adds are not noticed until SetFolder forces a new scan.
std::size_t g_used = 0;
bool g_warnedWrite = false;

constexpr char kMagic[8] = {'T', 'S', 'R', 'A', 'S', 'T', 'E', 'R'};

// What an entry starts with; every field must match for its pixels to be used.
struct Header {
    // The struct is written and read as raw memory, so changing a field's order or size changes
    // the file layout and needs a new number in Format().
    char magic[8];
    std::uint32_t format;                   // this layout and the rasteriser's version
    std::uint32_t askedWidth, askedHeight;  // the size asked for (the name's)
    std::uint32_t width, height;            // the pixels' (the rasteriser may keep the aspect)
    std::uint32_t reserved;                 // zero
    std::uint64_t svgHash, svgLength;
    // Covers the pixels only; the header fields are compared one by one in Load.
    std::uint64_t pixelsChecksum;
};

// Packs a layout number and the linked SDL_image version into one value: layout 1 with version
// 2.6.3 gives 0x01020603. Raise the top byte when the header or pixel layout changes, so that
// older entries are discarded.
std::uint32_t Format() {
    const SDL_version* v = IMG_Linked_Version();
    return 1u << 24 | static_cast<std::uint32_t>(v->major) << 16 | static_cast<std::uint32_t>(v->minor) << 8 | v->patch;
}

std::uint64_t HashText(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// A checksum of the pixels, eight bytes a step (a damaged file shows, fast enough for a full screen).
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
    // The size is mixed in first, so the length affects the sum as well as the bytes.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    // The bytes left after the last full step: 49 x 49 pixels are 9604 bytes, which is 1200 steps
    // and 4 single bytes.
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    return h;
}

// The hash is padded to 16 hex digits: hash 255 at 300 x 200 becomes
// 00000000000000ff-300x200.rgba. The size is the one asked for, since Load knows no other before
// opening the file.
fs::path EntryFor(std::uint64_t svgHash, int w, int h) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba", static_cast<unsigned long long>(svgHash), w, h);
    return g_folder / name;
}

// A failed removal is ignored; the caller returns null either way and a later Store replaces the
// file.
void Discard(const fs::path& file, const std::string& why) {
    Log::Warning("Cached picture " + file.string() + " " + why + ": rasterising it again");
    std::error_code ec;
    fs::remove(file, ec);
}

// Keeps the folder under its budget: the entries written longest ago go first.
void MakeRoom(std::size_t bytes) {
    std::error_code ec;
    if (!g_sized) {
        g_used = 0;
        for (const auto& e : fs::directory_iterator(g_folder, ec))
            if (e.is_regular_file(ec)) g_used += static_cast<std::size_t>(e.file_size(ec));
        g_sized = true;
    }
    // With the default 64 MiB, eight 1080 x 1920 entries of 8294456 bytes fit; storing a ninth
    // removes the oldest one.
    if (g_used + bytes <= g_budget) return;
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    for (const auto& e : fs::directory_iterator(g_folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".rgba")
            entries.emplace_back(e.last_write_time(ec), e.path());
    std::sort(entries.begin(), entries.end());
    for (const auto& [when, file] : entries) {
        if (g_used + bytes <= g_budget) break;
        const auto size = static_cast<std::size_t>(fs::file_size(file, ec));
        // The size is read before the file goes, and the subtraction is capped because g_used is
        // unsigned and would wrap if the folder changed since the scan.
        if (fs::remove(file, ec)) g_used -= std::min(g_used, size);
    }
}

}  // namespace

void RasterDiskCache::SetFolder(const fs::path& folder, std::size_t budgetBytes) {
    g_folder = folder;
    g_budget = budgetBytes;
    g_sized = false;
    g_warnedWrite = false;
}

const fs::path& RasterDiskCache::folder() { return g_folder; }

fs::path RasterDiskCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "tapstory" / "rasters";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "tapstory" / "rasters";
    return {};
}

SDL_Surface* RasterDiskCache::Load(std::string_view svg, int width, int height) {
    // The product is taken in 64 bits so large sizes cannot overflow. The limit is 2304 pixels: 48
    // x 48 is looked up, 48 x 47 is not.
    if (g_folder.empty() || static_cast<long long>(width) * height < kMinPixels) return nullptr;
    const std::uint64_t hash = HashText(svg);
    const fs::path file = EntryFor(hash, width, height);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;  // not cached yet
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        Discard(file, "is not a picture of this cache");
        return nullptr;
    }
    // The text's length backs up its hash when two texts collide. The side limits are checked
    // before anything is allocated from the file's numbers, which caps the pixels at 4096 x 4096 x
    // 4 bytes.
    if (h.format != Format() || h.askedWidth != static_cast<std::uint32_t>(width) ||
        h.askedHeight != static_cast<std::uint32_t>(height) || h.svgHash != hash || h.svgLength != svg.size() ||
        h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide) {
        Discard(file, "was made from another picture or rasteriser");
        return nullptr;
    }
    const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4, bytes = rowBytes * ht;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, ht, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    bool read = true;
    // Row by row, because SDL may pad a surface's rows beyond width x 4 bytes while the file has
    // no padding.
    for (int y = 0; y < ht && read; ++y)
        read = static_cast<bool>(in.read(reinterpret_cast<char*>(pixels + static_cast<std::ptrdiff_t>(y) * s->pitch),
                                         static_cast<std::streamsize>(rowBytes)));
    std::uint64_t sum = 0;
    if (read) {
        // The checksum runs over tightly packed rows, as they were written.
        if (static_cast<std::size_t>(s->pitch) == rowBytes) {
            sum = Checksum(pixels, bytes);
        } else {
            std::vector<std::uint8_t> packed(bytes);
            for (int y = 0; y < ht; ++y)
                std::memcpy(packed.data() + y * rowBytes, pixels + static_cast<std::ptrdiff_t>(y) * s->pitch, rowBytes);
            sum = Checksum(packed.data(), bytes);
        }
    }
    // Bytes left over after the last row also make the entry unusable, so the file must be exactly
    // as long as its header says.
    if (!read || in.peek() != std::ifstream::traits_type::eof() || sum != h.pixelsChecksum) {
        SDL_FreeSurface(s);
        Discard(file, read ? "is damaged" : "is cut short");
        return nullptr;
    }
    return s;
}

void RasterDiskCache::Store(std::string_view svg, int width, int height, const SDL_Surface& s) {
    if (g_folder.empty() || s.format->format != SDL_PIXELFORMAT_RGBA32 ||
        static_cast<long long>(width) * height < kMinPixels)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(s.w) * 4, bytes = rowBytes * s.h;
    std::vector<std::uint8_t> packed(bytes);
    for (int y = 0; y < s.h; ++y)
        std::memcpy(packed.data() + y * rowBytes,
                    static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch, rowBytes);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = Format();
    h.askedWidth = static_cast<std::uint32_t>(width);
    h.askedHeight = static_cast<std::uint32_t>(height);
    h.width = static_cast<std::uint32_t>(s.w);
    h.height = static_cast<std::uint32_t>(s.h);
    h.svgHash = HashText(svg);
    h.svgLength = svg.size();
    h.pixelsChecksum = Checksum(packed.data(), bytes);
    std::error_code ec;
    fs::create_directories(g_folder, ec);
    // Runs once the folder exists, so it can be scanned, and before the temporary file is written,
    // so that file is not counted twice.
    MakeRoom(sizeof h + bytes);
    // Written beside the entry and renamed over it: another run reading it sees all or nothing.
    const fs::path file = EntryFor(h.svgHash, width, height);
    // The process id keeps two runs from writing the same temporary file, and the name's last
    // extension is not .rgba, so eviction passes it over.
    const fs::path temp = g_folder / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()));
    bool ok = false;
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = out && out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
             out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(bytes)) &&
             out.flush();
    }
    if (ok) {
        fs::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        // Warned once per SetFolder call, as a full disk would otherwise log on every picture.
        if (!g_warnedWrite) Log::Warning("Cannot keep rasterised pictures in " + g_folder.string());
        g_warnedWrite = true;
        return;
    }
    g_used += sizeof h + bytes;
}

}  // namespace engine
