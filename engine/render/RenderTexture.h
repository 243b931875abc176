#pragma once
// An offscreen picture that a camera (a CameraTarget on the camera's object) or
// a video player draws into, and that sprites and interface images show.
//
//   auto rt = engine::RenderTexture::Create(512, 288, "CrossAds/Video");
//   rt->SetPixels(rgba, 512 * 4);                 // a video frame
//   spriteRenderer->texture = rt;                  // shown in the world
//
// Render textures named in templates are loaded by path: "CrossAds/VideoTexture"
// is assets/CrossAds/VideoTexture.rendertexture, a JSON {"width": W, "height": H};
// every user of one path shares the one texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, std::string name);

    static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = "RenderTexture");
    // The shared texture of a resource path; null (with a warning naming it) when missing or malformed.
    static std::shared_ptr<RenderTexture> Load(const std::string& path);
    static void ClearCache();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    std::uint64_t id() const { return id_; }

    // Replaces the whole picture with RGBA bytes (`pitch` bytes per row); the
    // backends upload it before the texture is next drawn.
    void SetPixels(const void* rgba, int pitch);
    // A picture set by SetPixels that no backend has taken yet: bumped on each SetPixels.
    std::uint64_t pixelsVersion() const { return pixelsVersion_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bumped when a camera drew into it.
    std::uint64_t drawnVersion() const { return drawnVersion_; }
    void MarkDrawn() { ++drawnVersion_; }

private:
    int width_, height_;
    std::string name_;
    std::uint64_t id_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t pixelsVersion_ = 0;
    std::uint64_t drawnVersion_ = 0;
};

// A template names a render texture by its resource path.
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
    static bool Read(const Json& j, std::shared_ptr<RenderTexture>& v, LoadContext& c);
    static Json Write(const std::shared_ptr<RenderTexture>& v) { return v ? Json(v->name()) : Json(); }
};

}  // namespace engine
