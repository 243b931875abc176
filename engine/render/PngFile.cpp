#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
std::uint32_t Crc(const unsigned char* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

// The rows as a zlib stream, at zlib's fastest level.
bool Deflate(const std::vector<unsigned char>& rows, std::vector<unsigned char>& out) {
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    out.resize(packedSize);
    if (compress2(out.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK)
        return false;
    out.resize(packedSize);
    return true;
}
#else
// In the browser FreeType carries its own copy of zlib's reading half, and a
// second zlib beside it collides at link time. A screenshot there is rare (an
// automation command), so the rows go out in stored deflate blocks, which
// every PNG reader takes, and the two checksums are worked out here.
std::uint32_t Crc(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

bool Deflate(const std::vector<unsigned char>& rows, std::vector<unsigned char>& out) {
    out = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min<std::size_t>(65535, rows.size() - pos);
        const bool last = pos + len == rows.size();
        out.insert(out.end(), {static_cast<unsigned char>(last ? 1 : 0), static_cast<unsigned char>(len & 0xff),
                               static_cast<unsigned char>(len >> 8), static_cast<unsigned char>(~len & 0xff),
                               static_cast<unsigned char>((~len >> 8) & 0xff)});
        out.insert(out.end(), rows.begin() + static_cast<std::ptrdiff_t>(pos),
                   rows.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < rows.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : rows) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    const std::uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(adler >> shift));
    return true;
}
#endif

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<unsigned char>& out, const char (&type)[5], const unsigned char* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutU32(out, Crc(out.data() + start, size + 4));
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
    std::vector<unsigned char> packed;
    if (!Deflate(rows, packed)) {
        *error = "cannot compress the picture";
        return false;
    }
    png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, not interlaced
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", packed.data(), packed.size());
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
