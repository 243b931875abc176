#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {

namespace {

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<unsigned char>& out, const char (&type)[5], const unsigned char* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool EncodePng(const SDL_Surface& rgba, std::vector<unsigned char>& png, std::string* error) {
    if (!rgba.format || rgba.format->format != SDL_PIXELFORMAT_RGBA32 || rgba.w <= 0 || rgba.h <= 0) {
        *error = "only RGBA32 pictures are written";
        return false;
    }
    const std::size_t w = static_cast<std::size_t>(rgba.w), h = static_cast<std::size_t>(rgba.h);
    const std::size_t stride = w * 4 + 1;  // each row starts with its filter type
    std::vector<unsigned char> rows(stride * h);
    for (std::size_t y = 0; y < h; ++y) {
        const auto* in = static_cast<const unsigned char*>(rgba.pixels) + y * static_cast<std::size_t>(rgba.pitch);
        unsigned char* out = rows.data() + y * stride;
        out[0] = 1;  // Sub: each byte less the same byte of the pixel to its left
        for (std::size_t i = 0; i < 4; ++i) out[1 + i] = in[i];
        for (std::size_t i = 4; i < w * 4; ++i) out[1 + i] = static_cast<unsigned char>(in[i] - in[i - 4]);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK) {
        *error = "cannot compress the picture";
        return false;
    }
    png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, not interlaced
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", packed.data(), packedSize);
    PutChunk(png, "IEND", nullptr, 0);
    return true;
}

bool WritePng(const SDL_Surface& rgba, const std::filesystem::path& file, std::string* error) {
    std::vector<unsigned char> png;
    if (!EncodePng(rgba, png, error)) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
