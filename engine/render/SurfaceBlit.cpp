/*
 * Blends flat colours and pictures into a 32-bit surface in memory, treating a pixel as one word
 * and two of its bytes per multiplication. A source pixel is premultiplied, filtered and tinted
 * where needed, and then added to the dimmed target pixel in one shared blend step; opaque
 * untinted runs are copied as they are. Drawing is clipped to the target, but the caller must see
 * to it that sizes, pitches and the picture's rectangle match the memory behind them. No state is
 * kept between calls.
 */
#include "engine/render/SurfaceBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::blit {
namespace {

// A pixel as one word: R in the low byte, A in the high one (RGBA32 in memory).
using Word = std::uint32_t;
// Selects two of the four bytes with 8 spare bits above each, so one 32-bit multiply serves both
// without one product running into the other.
constexpr Word kOddBytes = 0x00FF00FFu;

// memcpy, because a byte pointer need not be aligned for a 32-bit read and a pointer cast would
// break the aliasing rules.
Word Load(const std::uint8_t* p) {
    Word w;
    std::memcpy(&w, p, 4);
    return w;
}

void Store(std::uint8_t* p, Word w) { std::memcpy(p, &w, 4); }

// Every byte of `w` times f / 255, rounded; two bytes per multiply.
Word Scale(Word w, Word f) {
    // A 16-bit lane holds at most 255 * 255 + 128 = 65153, so nothing carries into its neighbour.
    // Adding the lane's own high byte before the shift turns / 256 into a rounded / 255: 200 * 128
    // + 128 = 25728, plus 100 is 25828, and >> 8 gives 100.
    Word rb = (w & kOddBytes) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kOddBytes)) >> 8) & kOddBytes;
    Word ga = ((w >> 8) & kOddBytes) * f + 0x00800080u;
    // These two results already sit in the high byte of their lanes, where G and A belong, so they
    // are masked but not shifted.
    ga = (ga + ((ga >> 8) & kOddBytes)) & ~kOddBytes;
    return rb | ga;
}

// Straight alpha to premultiplied.
Word Premultiply(Word w) {
    const Word a = w >> 24;
    if (a == 255) return w;
    // Scale has multiplied the alpha by itself too, so the original alpha is put back.
    return (Scale(w, a) & 0x00FFFFFFu) | (a << 24);
}

// a + (b - a) * f / 256, per byte.
Word Lerp(Word a, Word b, Word f) {
    // The weights add up to 256, so a lane peaks at 255 * 256 + 128 = 65408 and still fits. For
    // 100 and 200 with f = 64: (100 * 192 + 200 * 64 + 128) >> 8 = 125.
    const Word g = 256 - f;
    const Word rb = (((a & kOddBytes) * g + (b & kOddBytes) * f + 0x00800080u) >> 8) & kOddBytes;
    const Word ga = (((a >> 8) & kOddBytes) * g + ((b >> 8) & kOddBytes) * f + 0x00800080u) & ~kOddBytes;
    return rb | ga;
}

// v / 255, rounded, for v up to 255 * 255.
Word Div255(Word v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// A premultiplied pixel through the tint.
Word Tinted(Word p, Tint t) {
    if (t.r == 255 && t.g == 255 && t.b == 255) return Scale(p, t.a);
    // r, g and b scale their own channel; t.a then scales all four bytes, because premultiplied
    // colour has to shrink along with its alpha.
    const Word r = Div255((p & 0xFF) * t.r), g = Div255(((p >> 8) & 0xFF) * t.g), b = Div255(((p >> 16) & 0xFF) * t.b);
    return Scale(r | (g << 8) | (b << 16) | (p & 0xFF000000u), t.a);
}

// A premultiplied pixel over the straight one at `to`.
void BlendOver(std::uint8_t* to, Word p) {
    const Word a = p >> 24;
    if (a == 0) return;
    if (a == 255) {
        Store(to, p);
        return;
    }
    // A plain word addition is enough: a premultiplied byte is at most a and the scaled target
    // byte at most 255 - a, so no byte overflows into the next. This breaks if p is passed with
    // straight alpha.
    Store(to, p + Scale(Load(to), 255 - a));
}

std::uint8_t* Row(const Pixels& t, int y) { return t.data + static_cast<std::ptrdiff_t>(y) * t.pitch; }
const std::uint8_t* Row(const Picture& p, int y) { return p.data + static_cast<std::ptrdiff_t>(y) * p.pitch; }

// The part of [from, to) of target columns (or rows) where start + i * step
// lies in [lo, hi); widened by one on each side, the caller checks each pixel.
void Span(double start, double step, double lo, double hi, int& from, int& to) {
    // With no movement along the row, the whole row is either near the range or outside it; to =
    // from marks it empty.
    if (std::fabs(step) < 1e-12) {
        if (start < lo - 1 || start > hi + 1) to = from;
        return;
    }
    // Solves start + i * step for both ends; a negative step (a mirrored picture) gives them in
    // reverse order. With start -5, step 0.5 and range [0, 10) they are 10 and 30, widened to 9
    // and 31.
    double a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, static_cast<int>(std::max(-1e9, std::floor(a))) - 1);
    to = std::min(to, static_cast<int>(std::min(1e9, std::ceil(b))) + 1);
}

}  // namespace

bool SingleColour(const Picture& picture, Tint& colour) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    // Whole words are compared, alpha included, so two fully transparent pixels with different
    // colour bytes count as different. `colour` is written only on success.
    const Word first = Load(Row(picture, picture.y) + picture.x * 4);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* p = Row(picture, picture.y + y) + picture.x * 4;
        for (int x = 0; x < picture.width; ++x, p += 4)
            if (Load(p) != first) return false;
    }
    colour = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8),
              static_cast<std::uint8_t>(first >> 16), static_cast<std::uint8_t>(first >> 24)};
    return true;
}

void FillRect(const Pixels& target, int x0, int y0, int x1, int y1, Tint colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target.width);
    y1 = std::min(y1, target.height);
    if (x0 >= x1 || y0 >= y1 || colour.a == 0) return;
    const Word p = Premultiply(Word{colour.r} | Word{colour.g} << 8 | Word{colour.b} << 16 | Word{colour.a} << 24);
    const Word keep = 255 - colour.a;
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = Row(target, y) + x0 * 4;
        if (keep == 0) {
            for (int x = x0; x < x1; ++x, row += 4) Store(row, p);
        } else {
            for (int x = x0; x < x1; ++x, row += 4) Store(row, p + Scale(Load(row), keep));
        }
    }
}

void Copy(const Pixels& target, const Picture& picture, int x, int y, Tint tint) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + picture.width, target.width), y1 = std::min(y + picture.height, target.height);
    if (x0 >= x1 || y0 >= y1 || tint.a == 0) return;
    const bool plain = tint.plain();
    for (int ty = y0; ty < y1; ++ty) {
        std::uint8_t* to = Row(target, ty) + x0 * 4;
        // Pixels clipped off the left or top are skipped in the picture too: with x = -3, x0 is 0
        // and reading starts 3 columns in.
        const std::uint8_t* from = Row(picture, picture.y + ty - y) + (picture.x + x0 - x) * 4;
        for (int tx = x0; tx < x1; ++tx, to += 4, from += 4) {
            const Word s = Load(from);
            if ((s >> 24) == 0) continue;
            if (plain && (s >> 24) == 255) {
                // Opaque runs (most of a background or a card) are copied whole.
                int run = 1;
                while (tx + run < x1 && from[run * 4 + 3] == 255) ++run;
                std::memcpy(to, from, static_cast<std::size_t>(run) * 4);
                // The loop header still advances by one, so only run - 1 is added here.
                tx += run - 1;
                to += (run - 1) * 4;
                from += (run - 1) * 4;
                continue;
            }
            BlendOver(to, plain ? Premultiply(s) : Tinted(Premultiply(s), tint));
        }
    }
}

void DrawAffine(const Pixels& target, const Picture& picture, const AffineMap& m, int x0, int y0, int x1, int y1,
                Tint tint) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target.width);
    y1 = std::min(y1, target.height);
    if (x0 >= x1 || y0 >= y1 || tint.a == 0 || picture.width <= 0 || picture.height <= 0) return;
    const bool plain = tint.plain();
    // Taps are at pixel centres: a sample at u reads columns floor(u - 0.5) and the one after.
    const double left = picture.x - 0.5, top = picture.y - 0.5;
    const double right = picture.x + picture.width - 0.5, bottom = picture.y + picture.height - 0.5;
    const int firstColumn = picture.x, lastColumn = picture.x + picture.width - 1;
    const int firstRow = picture.y, lastRow = picture.y + picture.height - 1;
    constexpr double kOne = 65536.0;
    // The step is rounded to 1/65536 of a pixel, an error of at most 1/131072 each time: about
    // 0.015 pixel after 1920 columns. 16 whole bits with sign limit picture coordinates to below
    // 32768.
    const auto stepU = static_cast<std::int32_t>(std::lround(m.perXx * kOne));
    const auto stepV = static_cast<std::int32_t>(std::lround(m.perXy * kOne));
    for (int ty = y0; ty < y1; ++ty) {
        const double rowU = m.originX + ty * m.perYx - 0.5, rowV = m.originY + ty * m.perYy - 0.5;
        int from = x0, to = x1;
        Span(rowU, m.perXx, left - 1, right + 1, from, to);
        Span(rowV, m.perXy, top - 1, bottom + 1, from, to);
        if (from >= to) continue;
        // 16.16 fixed point along the row: no rounding drift worth a pixel over a screen's width.
        auto u = static_cast<std::int32_t>(std::lround((rowU + from * m.perXx) * kOne));
        auto v = static_cast<std::int32_t>(std::lround((rowV + from * m.perXy) * kOne));
        std::uint8_t* out = Row(target, ty) + from * 4;
        for (int tx = from; tx < to; ++tx, out += 4, u += stepU, v += stepV) {
            // The shift rounds down for negative values too: -0.25 is -16384, which gives column
            // -1, and its fraction byte below is 192, three quarters of the way to column 0.
            const int cx = u >> 16, cy = v >> 16;
            // Span is deliberately loose, so this is the exact test. One column or row before the
            // picture is allowed because its second tap still lands on the edge.
            if (cx < firstColumn - 1 || cx > lastColumn || cy < firstRow - 1 || cy > lastRow) continue;
            Word t00, t01, t10, t11;
            if (cx >= firstColumn && cx < lastColumn && cy >= firstRow && cy < lastRow) {
                const std::uint8_t* p = Row(picture, cy) + cx * 4;
                t00 = Load(p);
                t01 = Load(p + 4);
                t10 = Load(p + picture.pitch);
                t11 = Load(p + picture.pitch + 4);
            } else {
                // On the border: what lies outside the picture is transparent.
                auto at = [&](int x, int y) -> Word {
                    if (x < firstColumn || x > lastColumn || y < firstRow || y > lastRow) return 0;
                    return Load(Row(picture, y) + x * 4);
                };
                t00 = at(cx, cy);
                t01 = at(cx + 1, cy);
                t10 = at(cx, cy + 1);
                t11 = at(cx + 1, cy + 1);
            }
            if (((t00 | t01 | t10 | t11) >> 24) == 0) continue;
            Word s;
            if (t00 == t01 && t00 == t10 && t00 == t11) {
                s = Premultiply(t00);  // inside a flat colour, as most of this art is
            } else {
                const Word fx = (static_cast<Word>(u) >> 8) & 0xFF, fy = (static_cast<Word>(v) >> 8) & 0xFF;
                // Colours are premultiplied before mixing, so the colour bytes of a transparent
                // neighbour cannot bleed into the edge. When all four alphas are 255 that would
                // change nothing and is skipped.
                if (((t00 & t01 & t10 & t11) >> 24) != 255) {
                    t00 = Premultiply(t00);
                    t01 = Premultiply(t01);
                    t10 = Premultiply(t10);
                    t11 = Premultiply(t11);
                }
                s = Lerp(Lerp(t00, t01, fx), Lerp(t10, t11, fx), fy);
            }
            if (!plain) s = Tinted(s, tint);
            BlendOver(out, s);
        }
    }
}

}  // namespace engine::blit
