#pragma once
// Draws the SkeletonGraphic of its object on the interface canvas: each
// visible attachment becomes a sprite quad, placed by the skeleton's pose in
// the object's own space (canvas pixels), so it moves, scales and fades with
// the rectangle transform and the canvas groups above it.
//
//   { "type": "SkeletonGraphic", "skeletonData": "Skeletons/AngerGift", "animationName": "off" },
//   { "type": "CanvasSkeletonRenderer" }
#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

class CanvasSkeletonRenderer : public ui::Graphic {
public:
    CanvasSkeletonRenderer() { raycastTarget = false; }

    void AppendDrawCommands(const ui::GraphicDrawContext& ctx, std::vector<ui::UiDrawCommand>& out) const override;

    static void Describe(TypeInfo<CanvasSkeletonRenderer>& t) {
        t.Field("color", &CanvasSkeletonRenderer::color).Field("raycastTarget", &CanvasSkeletonRenderer::raycastTarget);
    }
};

}  // namespace engine
