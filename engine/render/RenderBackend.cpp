/*
 * Holds picture data in one fixed pixel layout, so that its readers need not care how a surface
 * was made. The Raster constructor takes over the surface and converts it if needed, the
 * destructor frees it, and the id given at construction lets backends recognise it later.
 */
#include "engine/render/RenderBackend.h"

#include <SDL2/SDL.h>

#include <atomic>

#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
// Atomic, so rasters made on different threads still get different ids.
std::atomic<std::uint64_t> g_nextRasterId{1};
}

Raster::Raster(SDL_Surface* surface, std::string name) : id_(g_nextRasterId++), name_(std::move(name)) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed whether or not the conversion worked; after a failure the raster has no surface
        // and measures 0 by 0.
        SDL_FreeSurface(surface);
        surface = converted;
    }
    surface_ = surface;
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Raster::~Raster() {
    if (surface_) SDL_FreeSurface(surface_);
}

Color Raster::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint8_t* p = row + x * 4;  // RGBA32 is R, G, B, A in memory order
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::string TextureSource::name() const {
    if (raster) return raster->name();
    if (renderTexture) return renderTexture->name();
    return "";
}

}  // namespace engine
