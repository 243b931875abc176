#pragma once
// A PNG the game wrote, read back pixel by pixel.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <string>

namespace testsupport {

struct Pixels {
    SDL_Surface* s = nullptr;
    explicit Pixels(const std::string& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (raw) s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Pixels() { SDL_FreeSurface(s); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    // Red, green, blue of a pixel from the top left.
    std::array<int, 3> At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

}  // namespace testsupport
