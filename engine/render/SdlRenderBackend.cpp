#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SurfaceBlit.h"

namespace engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A picture drawn another way within this many frames is moving; one drawn
// the same way for kStillFrames frames running is still, and is prepared at
// its drawn size and copied from then on.
constexpr std::uint64_t kMovingFrames = 3;
constexpr int kStillFrames = 3;

blit::Tint TintOf(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

blit::Pixels PixelsOf(SDL_Surface* s) { return {static_cast<std::uint8_t*>(s->pixels), s->pitch, s->w, s->h}; }

blit::Picture PictureOf(const SDL_Surface* s, const SDL_Rect& r) {
    return {static_cast<const std::uint8_t*>(s->pixels), s->pitch, r.x, r.y, r.w, r.h};
}
}  // namespace

// Asks for an accelerated renderer that supports render targets and settles for a software one. On
// failure it returns null and puts SDL's message in `error`, if given. The window stays the
// caller's: the destructor does not touch it.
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
    SDL_RendererInfo info;
    // Asked of the renderer itself, not inferred from which attempt worked. The flag decides
    // whether DrawRectangle uses prepared pictures.
    b->software_ = SDL_GetRendererInfo(b->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return b;
}

// Draws into a surface that the backend owns; sides below 1 are raised to 1. If the surface cannot
// be made, the renderer stays null and the same error path covers both failures.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen(int width, int height, std::string* error) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    b->software_ = true;
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    return b;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [key, p] : prepared_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.surface) SDL_FreeSurface(p.surface);
    }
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
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rt.width(), rt.height());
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
    SdlRenderBackend* root = root_ ? root_ : this;
    if (auto drawn = root->targetBackends_.find(rt.id()); drawn != root->targetBackends_.end()) {
        // Offscreen, what a camera drew lives on its own surface: copied over for SDL's paths.
        SDL_Surface* from = drawn->second.backend->surface_;
        SDL_RenderFlush(drawn->second.backend->renderer_);
        SDL_UpdateTexture(e.texture, nullptr, from->pixels, from->pitch);
    } else if (rt.pixelsVersion() != e.pixelsVersion && !rt.pixels().empty()) {
        SDL_UpdateTexture(e.texture, nullptr, rt.pixels().data(), rt.width() * 4);
        e.pixelsVersion = rt.pixelsVersion();
    }
    return e.texture;
}

// Finds or uploads the texture of a source. Null means there is nothing to draw with, and
// DrawTriangles then skips the batch.
SDL_Texture* SdlRenderBackend::TextureFor(const TextureSource& source) {
    if (source.renderTexture) return TargetTextureFor(source.renderTexture);
    if (!source.raster || !source.raster->surface()) return nullptr;
    // Looked up by id, not by address, since a new raster may be placed where a freed one was.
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
    targetBackend_ = nullptr;
    if (surface_ && target) {
        // Offscreen, a render texture is a surface of its own with a backend
        // of its own: what is drawn into it takes the same fast paths.
        targetBackend_ = TargetBackendFor(target);
        return;
    }
    SDL_SetRenderTarget(renderer_, target ? TargetTextureFor(target) : nullptr);
}

SdlRenderBackend* SdlRenderBackend::TargetBackendFor(const std::shared_ptr<RenderTexture>& target) {
    auto it = targetBackends_.find(target->id());
    if (it == targetBackends_.end()) {
        std::string error;
        std::unique_ptr<SdlRenderBackend> b = Offscreen(target->width(), target->height(), &error);
        if (!b) {
            Log::Error("Cannot make the render texture '" + target->name() + "': " + error);
            return nullptr;
        }
        b->root_ = this;
        // A fresh surface is transparent already.
        it = targetBackends_.emplace(target->id(), TargetBackend{target, std::move(b)}).first;
    }
    return it->second.backend.get();
}

bool SdlRenderBackend::SourcePixels(const TextureSource& source, blit::Picture& out) {
    SDL_Surface* s = nullptr;
    if (source.raster) {
        s = source.raster->surface();
    } else if (source.renderTexture) {
        // Drawn by a camera: its surface; else the picture last set on it (a video frame).
        SdlRenderBackend* root = root_ ? root_ : this;
        if (auto it = root->targetBackends_.find(source.renderTexture->id()); it != root->targetBackends_.end()) {
            SDL_RenderFlush(it->second.backend->renderer_);
            s = it->second.backend->surface_;
        } else {
            const RenderTexture& rt = *source.renderTexture;
            if (rt.pixels().empty()) return false;
            out = {rt.pixels().data(), rt.width() * 4, 0, 0, rt.width(), rt.height()};
            return true;
        }
    }
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    out = {static_cast<const std::uint8_t*>(s->pixels), s->pitch, 0, 0, s->w, s->h};
    return true;
}

void SdlRenderBackend::Clear(Color c) {
    if (TargetLost()) return;
    if (targetBackend_) {
        targetBackend_->Clear(c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::DrawTriangles(const TextureSource& texture, const std::vector<Vertex>& vertices,
                                     const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty() || TargetLost()) return;
    if (targetBackend_) {
        if (texture.renderTexture && texture.renderTexture.get() == currentTarget_)
            return;  // a texture cannot draw into itself
        targetBackend_->DrawTriangles(texture, vertices, indices);
        return;
    }
    SDL_Texture* tex = nullptr;
    if (!texture.empty()) {
        if (texture.renderTexture && texture.renderTexture.get() == currentTarget_)
            return;  // a texture cannot draw into itself
        // On our own surface a picture is copied from its pixels: no texture made for it.
        if (DrawsOnSurface() && DrawRectangle(texture, nullptr, vertices, indices)) return;
        tex = TextureFor(texture);
        if (!tex) return;
    }
    if (tex && DrawRectangle(texture, tex, vertices, indices)) return;
    if (!tex && DrawsOnSurface() && FillOnSurface(vertices, indices)) return;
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
    // Opaque fills need no blending; SDL's software renderer blends each
    // triangle through a scratch surface, so this is much faster there.
    bool opaque = !tex;
    for (std::size_t i = 0; opaque && i < n; ++i) opaque = vertices[i].color.a >= 1.0f;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(SDL_Color),
                          tex ? uv_.data() : nullptr, 2 * sizeof(float), static_cast<int>(n), indices.data(),
                          static_cast<int>(indices.size()), sizeof(int));
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderBackend::DrawRectangle(const TextureSource& source, SDL_Texture* tex, const std::vector<Vertex>& quad,
                                     const std::vector<int>& idx) {
    // A sprite is one textured rectangle, maybe rotated. SDL's copy draws it
    // exactly; its software triangle path leaves seams on quads that reach
    // past the edge of the target.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (quad.size() != 4 || idx.size() != 6 || !std::equal(idx.begin(), idx.end(), kQuad)) return false;
    // Corners may start along the picture's u (sprites) or along its v (the
    // canvas, from the bottom left going up): walk them so that the first edge
    // runs along u either way. The two triangles still cover the same quad.
    std::array<Vertex, 4> v{quad[0], quad[1], quad[2], quad[3]};  // no allocation per draw
    if (v[1].uv.x == v[0].uv.x && v[3].uv.y == v[0].uv.y) std::swap(v[1], v[3]);
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    const Vec2 e1 = v[1].position - v[0].position, e2 = v[3].position - v[0].position;
    const float w = e1.Length(), h = e2.Length();
    if (w < 1e-3f || h < 1e-3f) return true;                         // nothing to see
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
    blit::Picture whole;
    if (!tex && !SourcePixels(source, whole)) return false;
    int tw = whole.width, th = whole.height;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = std::min(v[0].uv.x, v[1].uv.x), u1 = std::max(v[0].uv.x, v[1].uv.x);
    const float v0 = std::min(v[0].uv.y, v[3].uv.y), v1 = std::max(v[0].uv.y, v[3].uv.y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    const Vec2 c = v[0].position + (e1 + e2) * 0.5f;
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    const double angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979323846;
    const Color& col = v[0].color;
    if (!tex) {
        SDL_RenderFlush(renderer_);
        const blit::Picture part{whole.data, whole.pitch, src.x, src.y, src.w, src.h};
        const blit::Tint tint = TintOf(col);
        const blit::Pixels to = PixelsOf(surface_);
        // One picture pixel per target pixel, square and unmirrored: a plain copy.
        const bool square = std::fabs(e1.y) < 1e-3f && std::fabs(e2.x) < 1e-3f && flip == SDL_FLIP_NONE;
        if (square && std::fabs(w - src.w) < 0.5f && std::fabs(h - src.h) < 0.5f) {
            blit::Copy(to, part, static_cast<int>(std::lround(c.x - src.w / 2.0f)),
                       static_cast<int>(std::lround(c.y - src.h / 2.0f)), tint);
            return true;
        }
        // A picture of one colour stretched square to the target is a fill of that colour.
        if (square && source.raster) {
            const Plain& plain = PlainOf(source.raster);
            if (plain.single) {
                const auto times = [](std::uint8_t a, std::uint8_t b) {
                    return static_cast<std::uint8_t>((a * b + 127) / 255);
                };
                const blit::Tint colour{times(plain.r, tint.r), times(plain.g, tint.g), times(plain.b, tint.b),
                                        times(plain.a, tint.a)};
                blit::FillRect(to, static_cast<int>(std::lround(c.x - w / 2)),
                               static_cast<int>(std::lround(c.y - h / 2)), static_cast<int>(std::lround(c.x + w / 2)),
                               static_cast<int>(std::lround(c.y + h / 2)), colour);
                return true;
            }
        }
        // Drawn the same way as before: the picture made for it is copied.
        // Drawn another way than in the frame before: it is moving, and is
        // sampled through its placement while copied, nothing made for it.
        // (A render texture changes as it is drawn: it is always sampled.)
        Prepared* prepared = source.raster ? PreparedFor(source.raster, src, w, h, angle, flip, true) : nullptr;
        if (prepared) {
            const SDL_Rect all{0, 0, prepared->width, prepared->height};
            blit::Copy(to, PictureOf(prepared->surface, all),
                       static_cast<int>(std::lround(c.x - prepared->width / 2.0f)),
                       static_cast<int>(std::lround(c.y - prepared->height / 2.0f)), tint);
            return true;
        }
        ++sampledDraws_;
        // Picture pixels per target pixel along the target's x and y, from the
        // quad's corners: v[0] + a e1 + b e2 shows uv[0] + a (uv[1] - uv[0]) + b (uv[3] - uv[0]).
        const double det = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
        if (std::fabs(det) < 1e-9) return true;
        const double du1 = (v[1].uv.x - v[0].uv.x) * tw, dv1 = (v[1].uv.y - v[0].uv.y) * th;
        const double du2 = (v[3].uv.x - v[0].uv.x) * tw, dv2 = (v[3].uv.y - v[0].uv.y) * th;
        blit::AffineMap map;
        const double ax = e2.y / det, bx = -e1.y / det, ay = -e2.x / det, by = e1.x / det;
        map.perXx = ax * du1 + bx * du2;
        map.perXy = ax * dv1 + bx * dv2;
        map.perYx = ay * du1 + by * du2;
        map.perYy = ay * dv1 + by * dv2;
        const double ox = 0.5 - v[0].position.x, oy = 0.5 - v[0].position.y;
        map.originX = v[0].uv.x * tw + ox * map.perXx + oy * map.perYx;
        map.originY = v[0].uv.y * th + ox * map.perXy + oy * map.perYy;
        float lx = v[0].position.x, hx = lx, ly = v[0].position.y, hy = ly;
        for (const Vertex& corner : v) {
            lx = std::min(lx, corner.position.x);
            hx = std::max(hx, corner.position.x);
            ly = std::min(ly, corner.position.y);
            hy = std::max(hy, corner.position.y);
        }
        blit::DrawAffine(to, part, map, static_cast<int>(std::floor(lx)) - 1, static_cast<int>(std::floor(ly)) - 1,
                         static_cast<int>(std::ceil(hx)) + 1, static_cast<int>(std::ceil(hy)) + 1, tint);
        return true;
    }
    if (software_ && source.raster) {
        // SDL's software renderer scales or rotates with blending slowly, and
        // redoes it every frame. The scaled or rotated picture is made once and
        // kept while it is drawn the same way; each frame is then a plain blit.
        Prepared* prepared = PreparedFor(source.raster, src, w, h, angle, flip, false);
        if (prepared) {
            const SDL_Rect to{static_cast<int>(std::lround(c.x - prepared->width / 2.0f)),
                              static_cast<int>(std::lround(c.y - prepared->height / 2.0f)), prepared->width,
                              prepared->height};
            SDL_SetTextureColorMod(prepared->texture, ToByte(col.r), ToByte(col.g), ToByte(col.b));
            SDL_SetTextureAlphaMod(prepared->texture, ToByte(col.a));
            SDL_RenderCopy(renderer_, prepared->texture, nullptr, &to);
            return true;
        }
    }
    SDL_SetTextureColorMod(tex, ToByte(col.r), ToByte(col.g), ToByte(col.b));
    SDL_SetTextureAlphaMod(tex, ToByte(col.a));
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, std::fabs(angle) < 1e-3 ? 0.0 : angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

bool SdlRenderBackend::FillOnSurface(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    // A plain rectangle, square to the target (a dimmer, a panel, a bar): SDL
    // fills it as two triangles through a scratch surface, much slower.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || idx.size() != 6 || !std::equal(idx.begin(), idx.end(), kQuad)) return false;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const Vertex& c : v) {
        if (!(c.color == v[0].color)) return false;
        x0 = std::min(x0, c.position.x);
        x1 = std::max(x1, c.position.x);
        y0 = std::min(y0, c.position.y);
        y1 = std::max(y1, c.position.y);
    }
    // Every corner on the bounding box's corners: square to the axes.
    for (const Vertex& c : v)
        if ((c.position.x != x0 && c.position.x != x1) || (c.position.y != y0 && c.position.y != y1)) return false;
    SDL_RenderFlush(renderer_);
    // Pixels whose centres lie inside, as SDL's own fill takes them.
    blit::FillRect(PixelsOf(surface_), static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                   static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)), TintOf(v[0].color));
    return true;
}

const SdlRenderBackend::Plain& SdlRenderBackend::PlainOf(const std::shared_ptr<const Raster>& raster) {
    auto it = plain_.find(raster->id());
    if (it != plain_.end()) return it->second;
    SDL_Surface* s = raster->surface();
    blit::Tint c;
    const bool single = blit::SingleColour(PictureOf(s, SDL_Rect{0, 0, s->w, s->h}), c);
    return plain_.emplace(raster->id(), Plain{raster, single, c.r, c.g, c.b, c.a}).first->second;
}

namespace {
// Bilinear sample of an RGBA32 surface at (u, v) in pixels, alpha-weighted so
// transparent neighbours do not darken an edge.
void Sample(const SDL_Surface* s, const SDL_Rect& r, float u, float v, Uint8* out) {
    // Texel centres lie at half positions: u = 2.5 lands exactly on texel 2 with no share from
    // texel 3.
    u -= 0.5f;
    v -= 0.5f;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const int x = x0 + (k & 1), y = y0 + (k >> 1);
        // Texels outside the source rectangle add nothing. Neighbouring pictures in the same
        // raster cannot bleed in, and the border fades: right on the edge an opaque picture has
        // half its alpha.
        if (x < 0 || y < 0 || x >= r.w || y >= r.h) continue;
        const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + (r.y + y) * s->pitch + (r.x + x) * 4;
        // Halfway between opaque red and transparent black this gives red 255 at alpha 128; plain
        // averaging would darken the red.
        const float a = p[3] * wgt;
        acc[0] += p[0] * a;
        acc[1] += p[1] * a;
        acc[2] += p[2] * a;
        acc[3] += a;
    }
    // Nothing visible nearby, and the division below would be by zero.
    if (acc[3] <= 0.0f) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int i = 0; i < 3; ++i) out[i] = static_cast<Uint8>(std::clamp(acc[i] / acc[3], 0.0f, 255.0f));
    out[3] = static_cast<Uint8>(std::clamp(acc[3] + 0.5f, 0.0f, 255.0f));
}
}  // namespace

SdlRenderBackend::Prepared* SdlRenderBackend::PreparedFor(const std::shared_ptr<const Raster>& raster,
                                                          const SDL_Rect& src, float w, float h, double angle, int flip,
                                                          bool onSurface) {
    SDL_Surface* from = raster->surface();
    if (!from || from->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    const bool rotated = std::fabs(angle) >= 0.01;
    const int iw = std::max(1, static_cast<int>(std::lround(w))), ih = std::max(1, static_cast<int>(std::lround(h)));
    PreparedKey key{raster->id(),
                    src.x,
                    src.y,
                    src.w,
                    src.h,
                    iw,
                    ih,
                    rotated ? static_cast<int>(std::lround(angle * 100)) : 0,
                    flip | (onSurface ? 0x100 : 0)};
    if (auto it = prepared_.find(key); it != prepared_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    if (onSurface) {
        // A picture asked for another way within the last few frames is
        // moving (a tween): it is not prepared, the caller samples it as it
        // draws. One asked for the same way a few frames running is still,
        // even when copies of it at other sizes keep the picture "moving".
        const auto before = missedBefore_.find(key);
        const int run = (before == missedBefore_.end() ? 0 : before->second) + 1;
        missedNow_[key] = run;
        auto [last, fresh] = lastMiss_.try_emplace(raster->id(), LastMiss{key, frame_});
        const bool moving = !fresh && last->second.frame + kMovingFrames >= frame_ && !(last->second.key == key);
        last->second = LastMiss{key, frame_};
        if (moving && run < kStillFrames) return nullptr;
    }
    if (static_cast<long long>(iw) * ih > 4096LL * 4096LL) return nullptr;
    const double rad = angle * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    const int bw = rotated ? static_cast<int>(std::ceil(std::fabs(w * cs) + std::fabs(h * sn))) + 2 : iw;
    const int bh = rotated ? static_cast<int>(std::ceil(std::fabs(w * sn) + std::fabs(h * cs))) + 2 : ih;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!to) return nullptr;
    ++preparations_;
    const bool plainStretch = !rotated && flip == SDL_FLIP_NONE;
    if (!(plainStretch && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0)) {
        // Each target pixel looks back into the source through the inverse rotation.
        const float sx = src.w / w, sy = src.h / h;
        for (int py = 0; py < bh; ++py) {
            Uint8* row = static_cast<Uint8*>(to->pixels) + py * to->pitch;
            for (int px = 0; px < bw; ++px) {
                const float dx = px + 0.5f - bw / 2.0f, dy = py + 0.5f - bh / 2.0f;
                float lx = dx * cs + dy * sn + w / 2, ly = -dx * sn + dy * cs + h / 2;
                if (flip & SDL_FLIP_HORIZONTAL) lx = w - lx;
                if (flip & SDL_FLIP_VERTICAL) ly = h - ly;
                if (lx < -1 || ly < -1 || lx > w + 1 || ly > h + 1) {
                    std::memset(row + px * 4, 0, 4);
                    continue;
                }
                Sample(from, src, lx * sx, ly * sy, row + px * 4);
            }
        }
    }
    if (onSurface) return &prepared_.emplace(key, Prepared{raster, nullptr, to, bw, bh, frame_}).first->second;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, to);
    SDL_FreeSurface(to);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &prepared_.emplace(key, Prepared{raster, texture, nullptr, bw, bh, frame_}).first->second;
}

std::uint64_t SdlRenderBackend::preparations() const {
    std::uint64_t n = preparations_;
    for (const auto& [id, t] : targetBackends_) n += t.backend->preparations();
    return n;
}

std::uint64_t SdlRenderBackend::sampledDraws() const {
    std::uint64_t n = sampledDraws_;
    for (const auto& [id, t] : targetBackends_) n += t.backend->sampledDraws();
    return n;
}

std::size_t SdlRenderBackend::textureCount() const {
    std::size_t n = rasterTextures_.size() + targetTextures_.size();
    for (const auto& [id, t] : targetBackends_) n += 1 + t.backend->textureCount();
    return n;
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

void SdlRenderBackend::Present() {
    // An offscreen backend has no window to show; its result is fetched with ReadPixels.
    if (window_) SDL_RenderPresent(renderer_);
}

// Reads the output itself, not a render texture, by switching targets for the duration. The
// surface returned belongs to the caller; null means that making it or reading failed.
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
    // Put back after a failed read too, so drawing can carry on where it was.
    SDL_SetRenderTarget(renderer_, previous);
    return out;
}

void SdlRenderBackend::CollectGarbage() {
    // A prepared picture not drawn this frame or the one before is dropped.
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        if (it->second.raster.expired() || it->second.lastFrame + 1 < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.surface) SDL_FreeSurface(it->second.surface);
            it = prepared_.erase(it);
        } else {
            ++it;
        }
    }
    std::swap(missedBefore_, missedNow_);
    missedNow_.clear();
    std::erase_if(lastMiss_, [this](const auto& e) { return e.second.frame + kMovingFrames < frame_; });
    ++frame_;
    std::erase_if(plain_, [](const auto& e) { return e.second.raster.expired(); });
    std::erase_if(targetBackends_, [](const auto& e) { return e.second.owner.expired(); });
    for (auto& [id, t] : targetBackends_) t.backend->CollectGarbage();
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
