#pragma once
// An image that shows a render texture (a camera's or a video player's picture).
#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;  // templates name it by path ("CrossAds/CrossAdsView")

    // Sizes the rectangle to the texture's pixels (anchors closed onto anchorMin).
    void SetNativeSize();

    void AppendDrawCommands(const GraphicDrawContext& ctx, std::vector<UiDrawCommand>& out) const override;

    static void Describe(TypeInfo<RawImage>& t);
};

}  // namespace engine::ui
