/*
 * Shows a render texture over the element's whole rectangle as a single image command, and can
 * size the element to that texture.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_COMPONENT(RawImage);

void RawImage::Describe(TypeInfo<RawImage>& t) {
    t.Field("texture", &RawImage::texture)
        .Field("color", &RawImage::color)
        .Field("raycastTarget", &RawImage::raycastTarget)
        .Method("SetNativeSize", &RawImage::SetNativeSize)
        .Method("SetAlpha", &RawImage::SetAlpha);
}

void RawImage::SetNativeSize() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || !texture) {
        Log::Warning(Str("Raw image '", gameObject().name(), "' has no texture to take its size from"));
        return;
    }
    // Closing the anchors makes the size delta below the full size, so one texture pixel becomes
    // one canvas unit.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

void RawImage::AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const {
    if (color.a * ctx.alpha <= 0) return;
    UiDrawCommand cmd = MakeCommand(ctx, ctx.local);
    cmd.kind = UiDrawCommand::Kind::Image;
    // The sprite path stays empty, which leaves the texture as the picture; the command shares
    // ownership of it.
    cmd.texture = texture;
    out.push_back(std::move(cmd));
}

}  // namespace engine::ui
