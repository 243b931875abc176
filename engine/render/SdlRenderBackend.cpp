#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, std::string* error) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->window_ = window;
    b->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen(int width, int height, std::string* error) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    return b;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, e] : rasterTextures_) SDL_DestroyTexture(e.texture);
    for (auto& [id, e] : targetTextures_) SDL_DestroyTexture(e.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderBackend::outputWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::outputHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SDL_Texture* SdlRenderBackend::TargetTextureFor(const std::shared_ptr<RenderTexture>& rtp) {
    RenderTexture& rt = *rtp;
    auto it = targetTextures_.find(rt.id());
    if (it == targetTextures_.end()) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rt.width(),
                                           rt.height());
        if (!t) {
            Log::Error("Cannot make the render texture '" + rt.name() + "': " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A fresh target starts transparent, not with whatever memory held.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, t);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
        it = targetTextures_.emplace(rt.id(), TargetEntry{rtp, t, 0}).first;
    }
    TargetEntry& e = it->second;
    if (rt.pixelsVersion() != e.pixelsVersion && !rt.pixels().empty()) {
        SDL_UpdateTexture(e.texture, nullptr, rt.pixels().data(), rt.width() * 4);
        e.pixelsVersion = rt.pixelsVersion();
    }
    return e.texture;
}

SDL_Texture* SdlRenderBackend::TextureFor(const TextureSource& source) {
    if (source.renderTexture) return TargetTextureFor(source.renderTexture);
    if (!source.raster || !source.raster->surface()) return nullptr;
    auto it = rasterTextures_.find(source.raster->id());
    if (it != rasterTextures_.end()) return it->second.texture;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, source.raster->surface());
    if (!t) {
        Log::Error("Cannot upload '" + source.raster->name() + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    rasterTextures_.emplace(source.raster->id(), RasterEntry{source.raster, t});
    return t;
}

void SdlRenderBackend::SetTarget(const std::shared_ptr<RenderTexture>& target) {
    currentTarget_ = target.get();
    SDL_SetRenderTarget(renderer_, target ? TargetTextureFor(target) : nullptr);
}

void SdlRenderBackend::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::DrawTriangles(const TextureSource& texture, const std::vector<Vertex>& vertices,
                                     const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (!texture.empty()) {
        if (texture.renderTexture && texture.renderTexture.get() == currentTarget_) return;  // a texture cannot draw into itself
        tex = TextureFor(texture);
        if (!tex) return;
    }
    if (tex && DrawRectangle(tex, vertices, indices)) return;
    const std::size_t n = vertices.size();
    xy_.resize(n * 2);
    uv_.resize(n * 2);
    colors_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& v = vertices[i];
        xy_[i * 2] = v.position.x;
        xy_[i * 2 + 1] = v.position.y;
        uv_[i * 2] = v.uv.x;
        uv_[i * 2 + 1] = v.uv.y;
        const SDL_Color c{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        std::memcpy(&colors_[i], &c, sizeof c);
    }
    SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), 2 * sizeof(float), reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(SDL_Color),
                          tex ? uv_.data() : nullptr, 2 * sizeof(float), static_cast<int>(n), indices.data(),
                          static_cast<int>(indices.size()), sizeof(int));
}

bool SdlRenderBackend::DrawRectangle(SDL_Texture* tex, const std::vector<Vertex>& v, const std::vector<int>& idx) {
    // A sprite is one textured rectangle, maybe rotated. SDL's copy draws it
    // exactly; its software triangle path leaves seams on quads that reach
    // past the edge of the target.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || idx.size() != 6 || !std::equal(idx.begin(), idx.end(), kQuad)) return false;
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    const Vec2 e1 = v[1].position - v[0].position, e2 = v[3].position - v[0].position;
    const float w = e1.Length(), h = e2.Length();
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    if (std::fabs(Vec2::Dot(e1, e2)) > 1e-3f * w * h) return false;  // skewed
    if (Vec2::Distance(v[2].position, v[0].position + e1 + e2) > 0.01f) return false;
    // The picture runs along e1 in u and against e2 in v, unless flipped.
    if (v[1].uv.y != v[0].uv.y || v[3].uv.x != v[0].uv.x || v[2].uv.x != v[1].uv.x || v[2].uv.y != v[3].uv.y)
        return false;
    int flip = SDL_FLIP_NONE;
    if (v[1].uv.x < v[0].uv.x) flip |= SDL_FLIP_HORIZONTAL;
    bool flipV = v[3].uv.y > v[0].uv.y;
    if (e1.x * e2.y - e1.y * e2.x > 0) flipV = !flipV;  // a mirroring transform
    if (flipV) flip |= SDL_FLIP_VERTICAL;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = std::min(v[0].uv.x, v[1].uv.x), u1 = std::max(v[0].uv.x, v[1].uv.x);
    const float v0 = std::min(v[0].uv.y, v[3].uv.y), v1 = std::max(v[0].uv.y, v[3].uv.y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    const Vec2 c = v[0].position + (e1 + e2) * 0.5f;
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    const double angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979323846;
    const Color& col = v[0].color;
    SDL_SetTextureColorMod(tex, ToByte(col.r), ToByte(col.g), ToByte(col.b));
    SDL_SetTextureAlphaMod(tex, ToByte(col.a));
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, std::fabs(angle) < 1e-3 ? 0.0 : angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

void SdlRenderBackend::Present() {
    if (window_) SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlRenderBackend::ReadPixels() {
    const int w = outputWidth(), h = outputHeight();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_SetRenderTarget(renderer_, previous);
    return out;
}

void SdlRenderBackend::CollectGarbage() {
    for (auto it = rasterTextures_.begin(); it != rasterTextures_.end();) {
        if (it->second.raster.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = rasterTextures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targetTextures_.begin(); it != targetTextures_.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = targetTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
