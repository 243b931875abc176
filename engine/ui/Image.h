#pragma once
// An image: a sprite (or a plain coloured quad without one), drawn whole or
// filled (horizontal, vertical, radial) up to `fillAmount`.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic, public FillTarget {
public:
    std::string sprite;  // resource path ("Sprites/coin")
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetSprite(std::string path) { sprite = std::move(path); }
    float GetFillAmount() const override { return fillAmount; }
    void SetFillAmount(float amount) override { fillAmount = std::clamp(amount, 0.0f, 1.0f); }
    // The sprite's own size in pixels, when the sprite can be read.
    std::optional<Vec2> NativeSize() const;
    // Sizes the rectangle to the sprite's own size (anchors closed onto anchorMin).
    void SetNativeSize();
    // Where the sprite shows inside `rect` (narrowed to the sprite's aspect when asked).
    Rect DrawnRect(const Rect& rect) const;

    void AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const override;

    static void Describe(TypeInfo<Image>& t);
};

}  // namespace engine::ui
