#pragma once
// A sprite: a picture from assets, SVG or PNG, named by its resource path
// ("Sprites/ball" is assets/Sprites/ball.svg, else ball.png).
//
// Its native size (pixels) is known as soon as it loads, without drawing: for
// an SVG from the root element's width/height (or viewBox), for a PNG from the
// file. One world unit shows `pixelsPerUnit` native pixels (100 by default).
//
// An SVG is rasterised at the size it is drawn, rounded up to a size bucket (a
// step of about 9 %) so that small changes of scale reuse the picture, and the
// last few sizes are cached: an unchanged frame rasterises nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Sprite {
public:
    enum class Kind { Missing, Svg, Png };

    // The shared sprite of a path. A path with no file gives a Missing sprite
    // (one warning naming it): it keeps its name and draws nothing.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // A sprite from SVG text in memory (tests, generated art).
    static std::shared_ptr<Sprite> FromSvg(const std::string& name, std::string svg, float pixelsPerUnit = 100);
    static void ClearCache();

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    bool missing() const { return kind_ == Kind::Missing; }
    // Native size in pixels.
    Vec2 nativeSize() const { return nativeSize_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100; }
    // Native size in world units.
    Vec2 worldSize() const { return nativeSize_ / pixelsPerUnit_; }

    // The picture for drawing about `pixelWidth` x `pixelHeight` pixels; null for
    // a missing or broken sprite. PNGs always give their one picture.
    std::shared_ptr<const Raster> RasterFor(float pixelWidth, float pixelHeight);

    // The size an SVG is actually rasterised at for a drawn size (the bucket).
    static int BucketFor(float pixels);
    // SVG rasterisations since the start of the process.
    static std::uint64_t rasterisations();
    // Bytes of SVG pictures cached, over all sprites. Past the budget the
    // pictures used longest ago are dropped (and made again if drawn again).
    static std::size_t cachedBytes();
    static void SetCacheBudget(std::size_t bytes);

    // Width and height of an SVG's root element (width/height attributes in
    // px, else the viewBox); false when it has neither.
    static bool ParseSvgSize(const std::string& svg, Vec2& size);

private:
    Sprite() = default;
    void Forget(std::size_t index);
    static void TrimToBudget(const Sprite* keep);
    std::string name_;
    Kind kind_ = Kind::Missing;
    Vec2 nativeSize_{0, 0};
    float pixelsPerUnit_ = 100;
    std::string svg_;  // the file's text, kept for rasterising at new sizes
    std::shared_ptr<const Raster> png_;
    bool broken_ = false;  // failed to decode once: warned, not retried
    struct Cached {
        int width, height;
        std::uint64_t lastUse;
        std::shared_ptr<const Raster> raster;
    };
    std::vector<Cached> cache_;

public:
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
};

using SpritePtr = std::shared_ptr<Sprite>;

// Templates name sprites by path: { "type": "SpriteRenderer", "sprite": "Sprites/ball" }.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Read(const Json& j, std::shared_ptr<Sprite>& v, LoadContext& c);
    static Json Write(const std::shared_ptr<Sprite>& v) { return v ? Json(v->name()) : Json(); }
};

}  // namespace engine
