#pragma once
// The drawing backends' one interface. Everything the engine draws reaches a
// backend as textured (or plain) triangles in target pixels, origin at the top
// left: sprites, lines, particles, text and skeleton attachments alike. That
// keeps the backends small: SDL2's renderer in a window, SDL2's software
// renderer on a surface (screenshots, CI, --headless) and a null backend that
// records the calls for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

class RenderTexture;

// Pixels in memory: a rasterised sprite or text, a generated particle disc.
// Immutable once made; backends upload it once and keep the texture while the
// raster lives.
class Raster {
public:
    // Takes ownership of the surface (any format; converted to RGBA32).
    Raster(SDL_Surface* surface, std::string name);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_; }
    // Unique for the process: backends key their textures on it.
    std::uint64_t id() const { return id_; }
    // What it shows ("Sprites/ball", "text:Hello"), for logs and the null backend.
    const std::string& name() const { return name_; }
    // RGBA of one pixel (x from the left, y from the top); transparent outside.
    Color PixelAt(int x, int y) const;

private:
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::uint64_t id_;
    std::string name_;
};

struct Vertex {
    Vec2 position;  // target pixels, origin top left, y down
    Color color;
    Vec2 uv;  // 0..1 across the texture
};

// The texture a batch of triangles is drawn with: a raster, a render texture, or nothing (plain colour).
struct TextureSource {
    std::shared_ptr<const Raster> raster;
    std::shared_ptr<RenderTexture> renderTexture;
    bool empty() const { return !raster && !renderTexture; }
    std::string name() const;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the output (the window's drawable pixels, the surface).
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    // Where the next calls draw: a render texture, or the output when null.
    virtual void SetTarget(const std::shared_ptr<RenderTexture>& target) = 0;
    virtual void Clear(Color color) = 0;
    // Triangles, three indices each. A texture-less batch is a plain colour fill.
    virtual void DrawTriangles(const TextureSource& texture, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices) = 0;
    // Shows the frame (a window); nothing for offscreen targets.
    virtual void Present() {}
    // The output's pixels as a new RGBA32 surface the caller frees; null when
    // the backend has none (the null backend).
    virtual SDL_Surface* ReadPixels() { return nullptr; }
    // Drops textures whose source is gone (called once per frame).
    virtual void CollectGarbage() {}
    // "window", "software", "null".
    virtual const char* kind() const = 0;
};

}  // namespace engine
