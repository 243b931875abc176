#pragma once
// SDL2's renderer: either in a window (accelerated where the machine has it,
// else SDL's software one), or SDL's software renderer on a surface of its own,
// which needs no display at all (screenshots, CI, --headless).
#include <memory>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;

namespace engine::blit {
struct Picture;
}

namespace engine {

class SdlRenderBackend : public RenderBackend {
public:
    // Draws into the window; null (with `error`) when SDL cannot make a renderer for it.
    static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, std::string* error = nullptr);
    // Draws on a fresh surface of this size.
    static std::unique_ptr<SdlRenderBackend> Offscreen(int width, int height, std::string* error = nullptr);
    ~SdlRenderBackend() override;

    int outputWidth() const override;
    int outputHeight() const override;
    void SetTarget(const std::shared_ptr<RenderTexture>& target) override;
    void Clear(Color color) override;
    void DrawTriangles(const TextureSource& texture, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices) override;
    void Present() override;
    SDL_Surface* ReadPixels() override;
    void CollectGarbage() override;
    const char* kind() const override { return window_ ? "window" : "software"; }

    // Pictures scaled or rotated for the software renderer so far (a cache miss each).
    std::uint64_t preparations() const;
    // Pictures drawn moving (scaled or rotated while copied, nothing prepared) so far.
    std::uint64_t sampledDraws() const;
    // SDL's name for the renderer ("opengl", "software", ...).
    std::string rendererName() const;
    // The software surface (offscreen only).
    SDL_Surface* surface() const { return surface_; }
    // Textures currently uploaded (tests and benchmarks watch it).
    std::size_t textureCount() const;

private:
    SdlRenderBackend() = default;
    SDL_Texture* TextureFor(const TextureSource& source);
    bool DrawRectangle(const TextureSource& source, SDL_Texture* tex, const std::vector<Vertex>& v,
                       const std::vector<int>& idx);
    // Whether the next draw lands on our own surface, where the routines of
    // SurfaceBlit.h draw straight into the pixels.
    bool DrawsOnSurface() const { return surface_ && !currentTarget_; }
    // Offscreen, a render texture whose surface could not be made (logged): its draws go nowhere.
    bool TargetLost() const { return surface_ && currentTarget_ && !targetBackend_; }
    // The pixels of a raster or render texture, where this backend can read them.
    bool SourcePixels(const TextureSource& source, blit::Picture& out);
    bool FillOnSurface(const std::vector<Vertex>& v, const std::vector<int>& idx);
    struct Prepared {
        std::weak_ptr<const Raster> raster;
        SDL_Texture* texture;  // drawn by SDL
        SDL_Surface* surface;  // or copied straight onto ours
        int width, height;
        std::uint64_t lastFrame;
    };
    Prepared* PreparedFor(const std::shared_ptr<const Raster>& raster, const SDL_Rect& src, float w, float h,
                          double angle, int flip, bool onSurface);
    SDL_Texture* TargetTextureFor(const std::shared_ptr<RenderTexture>& rt);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    struct RasterEntry {
        std::weak_ptr<const Raster> raster;
        SDL_Texture* texture;
    };
    std::unordered_map<std::uint64_t, RasterEntry> rasterTextures_;
    struct TargetEntry {
        std::weak_ptr<RenderTexture> owner;
        SDL_Texture* texture;
        std::uint64_t pixelsVersion;
    };
    std::unordered_map<std::uint64_t, TargetEntry> targetTextures_;
    // Rasters scaled, flipped or rotated as drawn (software renderers only).
    struct PreparedKey {
        std::uint64_t raster;
        int sx, sy, sw, sh, w, h, angle, flip;
        bool operator==(const PreparedKey&) const = default;
    };
    struct PreparedHash {
        std::size_t operator()(const PreparedKey& k) const {
            std::size_t h = std::hash<std::uint64_t>()(k.raster);
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.angle, k.flip}) h = h * 1000003u ^ std::hash<int>()(v);
            return h;
        }
    };
    std::unordered_map<PreparedKey, Prepared, PreparedHash> prepared_;
    // Drawings not prepared yet, in this frame and the one before, with the
    // number of frames running each was asked for.
    std::unordered_map<PreparedKey, int, PreparedHash> missedNow_, missedBefore_;
    // Per raster, how it was last asked for when not prepared.
    struct LastMiss {
        PreparedKey key;
        std::uint64_t frame;
    };
    std::unordered_map<std::uint64_t, LastMiss> lastMiss_;
    // Rasters of one colour (a dimmer, a plain panel) are drawn as fills, once found out.
    struct Plain {
        std::weak_ptr<const Raster> raster;
        bool single;
        std::uint8_t r, g, b, a;
    };
    std::unordered_map<std::uint64_t, Plain> plain_;
    // Offscreen, each render texture a camera draws into has a backend of its own on its own surface.
    struct TargetBackend {
        std::weak_ptr<RenderTexture> owner;
        std::unique_ptr<SdlRenderBackend> backend;
    };
    std::unordered_map<std::uint64_t, TargetBackend> targetBackends_;
    SdlRenderBackend* TargetBackendFor(const std::shared_ptr<RenderTexture>& target);
    SdlRenderBackend* targetBackend_ = nullptr;  // where draws go now, when a render texture
    SdlRenderBackend* root_ = nullptr;           // a render texture's backend: the one that made it
    const Plain& PlainOf(const std::shared_ptr<const Raster>& raster);
    std::uint64_t frame_ = 0;
    std::uint64_t preparations_ = 0;
    std::uint64_t sampledDraws_ = 0;
    bool software_ = false;
    RenderTexture* currentTarget_ = nullptr;
    std::vector<float> xy_, uv_;
    std::vector<std::uint32_t> colors_;  // SDL_Color, four bytes
};

}  // namespace engine
