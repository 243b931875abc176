#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
std::uint32_t Crc(const unsigned char* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

// Deflate for screenshots: one block of the fixed Huffman codes, whose only
// matches are runs of the byte before (after the Sub filter, a stretch of flat
// colour is a run of zeros) and repeats of the row above. This art is mostly
// both, so the file comes out about as small as zlib's fastest level makes it,
// at a tenth of the work: zlib looks for matches at every byte.
class FixedDeflate {
public:
    explicit FixedDeflate(std::vector<unsigned char>& out) : out_(out) {}

    void Encode(const unsigned char* data, std::size_t size, std::size_t rowStride) {
        Put(1, 1);  // the last block
        Put(1, 2);  // fixed codes
        // A distance must fit deflate's 32 KB window.
        const std::size_t up = rowStride <= 32768 ? rowStride : 0;
        std::size_t i = 0;
        while (i < size) {
            const std::size_t most = std::min<std::size_t>(258, size - i);
            std::size_t run = 0, above = 0;
            if (i >= 1)
                while (run < most && data[i + run] == data[i - 1]) ++run;
            if (up && i >= up && run < most)
                while (above < most && data[i + above] == data[i + above - up]) ++above;
            const std::size_t length = std::max(run, above);
            if (length >= 3) {
                Match(length, run >= above ? 1 : up);
                i += length;
            } else {
                Symbol(data[i]);
                ++i;
            }
        }
        Symbol(256);  // end of block
        if (bits_ > 0) out_.push_back(static_cast<unsigned char>(acc_));
    }

private:
    void Put(std::uint32_t value, int bits) {
        acc_ |= static_cast<std::uint64_t>(value) << bits_;
        bits_ += bits;
        while (bits_ >= 8) {
            out_.push_back(static_cast<unsigned char>(acc_));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    // Huffman codes go out from their top bit down; everything else from the bottom up.
    void PutCode(std::uint32_t code, int bits) {
        std::uint32_t reversed = 0;
        for (int k = 0; k < bits; ++k) reversed |= ((code >> k) & 1u) << (bits - 1 - k);
        Put(reversed, bits);
    }
    struct Code {
        std::uint16_t bits;  // already reversed
        std::uint8_t length;
    };
    static std::array<Code, 288> MakeSymbols() {
        std::array<Code, 288> t{};
        for (int s = 0; s < 288; ++s) {
            const auto [code, length] = s < 144   ? std::pair{0x30 + s, 8}
                                        : s < 256 ? std::pair{0x190 + (s - 144), 9}
                                        : s < 280 ? std::pair{s - 256, 7}
                                                  : std::pair{0xC0 + (s - 280), 8};
            std::uint32_t reversed = 0;
            for (int k = 0; k < length; ++k)
                reversed |= ((static_cast<std::uint32_t>(code) >> k) & 1u) << (length - 1 - k);
            t[static_cast<std::size_t>(s)] = {static_cast<std::uint16_t>(reversed), static_cast<std::uint8_t>(length)};
        }
        return t;
    }
    void Symbol(int s) {
        static const std::array<Code, 288> kSymbols = MakeSymbols();
        const Code& c = kSymbols[static_cast<std::size_t>(s)];
        Put(c.bits, c.length);
    }
    void Match(std::size_t length, std::size_t distance) {
        static constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                  33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        int l = 28;
        while (kLengthBase[l] > static_cast<int>(length)) --l;
        Symbol(257 + l);
        if (kLengthExtra[l]) Put(static_cast<std::uint32_t>(length) - kLengthBase[l], kLengthExtra[l]);
        int d = 29;
        while (kDistanceBase[d] > static_cast<int>(distance)) --d;
        PutCode(static_cast<std::uint32_t>(d), 5);
        if (kDistanceExtra[d]) Put(static_cast<std::uint32_t>(distance) - kDistanceBase[d], kDistanceExtra[d]);
    }

    std::vector<unsigned char>& out_;
    std::uint64_t acc_ = 0;
    int bits_ = 0;
};

// The rows as a zlib stream.
bool Deflate(const unsigned char* rows, std::size_t size, std::size_t rowStride, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(size / 8 + 64);
    out.insert(out.end(), {0x78, 0x01});
    FixedDeflate(out).Encode(rows, size, rowStride);
    const auto adler = static_cast<std::uint32_t>(adler32(1L, rows, static_cast<uInt>(size)));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(adler >> shift));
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

bool Deflate(const unsigned char* rows, std::size_t size, std::size_t, std::vector<unsigned char>& out) {
    out = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min<std::size_t>(65535, size - pos);
        const bool last = pos + len == size;
        out.insert(out.end(), {static_cast<unsigned char>(last ? 1 : 0), static_cast<unsigned char>(len & 0xff),
                               static_cast<unsigned char>(len >> 8), static_cast<unsigned char>(~len & 0xff),
                               static_cast<unsigned char>((~len >> 8) & 0xff)});
        out.insert(out.end(), rows + pos, rows + pos + len);
        pos += len;
    } while (pos < size);
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + rows[i]) % 65521u;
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
    // Every byte is written below: no need to clear 8 MB first.
    const std::unique_ptr<unsigned char[]> rows(new unsigned char[stride * h]);
    for (std::size_t y = 0; y < h; ++y) {
        const auto* in = static_cast<const unsigned char*>(rgba.pixels) + y * static_cast<std::size_t>(rgba.pitch);
        unsigned char* out = rows.get() + y * stride;
        out[0] = 1;  // Sub: each byte less the same byte of the pixel to its left
        for (std::size_t i = 0; i < 4; ++i) out[1 + i] = in[i];
        for (std::size_t i = 4; i < w * 4; ++i) out[1 + i] = static_cast<unsigned char>(in[i] - in[i - 4]);
    }
    std::vector<unsigned char> packed;
    if (!Deflate(rows.get(), stride * h, stride, packed)) {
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
