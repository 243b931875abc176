#pragma once
// Drawing straight into an RGBA32 surface, for the offscreen software
// renderer. SDL's software renderer blends a translucent or colour-modulated
// copy one channel at a time through its generic blitter, and it can only
// rotate or scale a picture by making a new one; these routines blend four
// channels at once, and sample a picture through any affine map (moved,
// scaled, rotated, mirrored) with bilinear filtering while they copy it, so a
// tweened sprite costs one pass over the pixels it covers and no allocation.
//
// Blending is SDL's BLENDMODE_BLEND on straight (not premultiplied) alpha:
// colour = src * a + dst * (1 - a), alpha = a + dst_alpha * (1 - a).
#include <cstdint>

namespace engine::blit {

// A rectangle of RGBA32 pixels (bytes R, G, B, A); x and y from the top left.
struct Pixels {
    std::uint8_t* data = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0, height = 0;
};

// A picture to copy: a rectangle of an RGBA32 surface.
struct Picture {
    const std::uint8_t* data = nullptr;
    int pitch = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the part of the surface drawn
};

// Colour and alpha modulation, 0..255 each (255: unchanged).
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return (r & g & b & a) == 255; }
};

// Whether every pixel of the picture is the same; that colour when it is.
bool SingleColour(const Picture& picture, Tint& colour);

// Blends a plain colour over [x0, x1) x [y0, y1) (clipped to the target).
void FillRect(const Pixels& target, int x0, int y0, int x1, int y1, Tint colour);

// Blends the picture over the target with its top left at (x, y), one picture
// pixel per target pixel.
void Copy(const Pixels& target, const Picture& picture, int x, int y, Tint tint);

// Where each target pixel looks in the picture: the picture point (in pixels
// of the whole surface) under the target pixel centre (px + 0.5, py + 0.5) is
// origin + px * perX + py * perY.
struct AffineMap {
    double originX = 0, originY = 0;
    double perXx = 1, perXy = 0;  // picture step per target pixel to the right
    double perYx = 0, perYy = 1;  // picture step per target pixel down
};

// Blends the picture, sampled bilinearly through `map`, over the target
// pixels in [x0, x1) x [y0, y1) whose sample falls on it. Outside the picture
// counts as transparent, so edges fade over a pixel instead of stepping.
void DrawAffine(const Pixels& target, const Picture& picture, const AffineMap& map, int x0, int y0, int x1, int y1,
                Tint tint);

}  // namespace engine::blit
