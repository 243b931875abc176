/*
 * Draws a sprite or plain quad, whole or partly filled, as one draw command. AppendDrawCommands
 * first fits the rectangle to the sprite's aspect through DrawnRect, then has MakeCommand place it
 * on the screen, and finally maps the fill's unit-square triangles onto the resulting quad. Sprite
 * sizes come from the current UiSystem's provider, and both DrawnRect and SetNativeSize cope with
 * having none.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

ENGINE_COMPONENT(Image);

void Image::Describe(TypeInfo<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("imageType", &Image::type)  // "type" names the component in templates
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetAlpha", &Image::SetAlpha)
        .Method("SetColor", &Image::SetColor)
        .Method("SetSprite", &Image::SetSprite);
}

// Gives nothing for an empty sprite path, or when there is no current UiSystem or it has no size
// provider.
std::optional<Vec2> Image::NativeSize() const {
    if (sprite.empty()) return std::nullopt;
    const UiSystem* ui = UiSystem::Current();
    const SpriteSizeProvider* sizes = ui ? ui->spriteSizes() : nullptr;
    return sizes ? sizes->NativeSize(sprite) : std::nullopt;
}

void Image::SetNativeSize() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    const auto native = NativeSize();
    if (!rt || !native) {
        Log::Warning(Str("Image '", gameObject().name(), "': no native size for sprite '", sprite, "'"));
        return;
    }
    // With both anchors on one point, the size delta is the whole size instead of an addition to
    // the anchors' span.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(*native);
}

Rect Image::DrawnRect(const Rect& r) const {
    if (!preserveAspect || r.width <= 0 || r.height <= 0) return r;
    const auto native = NativeSize();
    // An unknown or empty sprite size keeps the full rectangle and avoids dividing by zero below.
    if (!native || native->x <= 0 || native->y <= 0) return r;
    const float spriteRatio = native->x / native->y, rectRatio = r.width / r.height;
    // Narrowed about the pivot, so a pivot at the bottom keeps the picture standing there.
    const auto* rt = gameObject().GetComponent<RectTransform>();
    const Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    Rect out = r;
    // A 200 × 100 rectangle with a square sprite has ratio 2 against 1: the width becomes 100, and
    // a pivot x of 0.5 moves the left edge by 50.
    if (rectRatio > spriteRatio) {
        out.width = r.height * spriteRatio;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / spriteRatio;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

void Image::AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const {
    if (color.a * ctx.alpha <= 0) return;
    const bool filled = type == ImageType::Filled;
    if (filled && fillAmount <= 0) return;
    UiDrawCommand cmd = MakeCommand(ctx, DrawnRect(ctx.local));
    cmd.kind = UiDrawCommand::Kind::Image;
    cmd.sprite = sprite;
    if (filled) {
        cmd.filled = true;
        cmd.fillMethod = fillMethod;
        cmd.fillOrigin = fillOrigin;
        // The field can be set without SetFillAmount, so its range is enforced again here.
        cmd.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
        cmd.fillClockwise = fillClockwise;
        const Vec2 o = cmd.corners[0], u = cmd.corners[3] - o, v = cmd.corners[1] - o;
        cmd.triangles = FillTriangles(fillMethod, fillOrigin, cmd.fillAmount, fillClockwise);
        // u and v are the quad's bottom and left edges in pixels, so the fill follows rotation and
        // the narrowed rectangle. With o (100, 100), u (200, 0) and v (0, 50), uv (0.5, 1) lands
        // on (200, 150).
        for (UiVertex& t : cmd.triangles) t.position = o + u * t.uv.x + v * t.uv.y;
    }
    out.push_back(std::move(cmd));
}

}  // namespace engine::ui
