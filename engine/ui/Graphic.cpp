/*
 * Builds the part of a draw command that graphics share, by taking a local rectangle through the
 * element's transform and the canvas to screen pixels.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_COMPONENT(RectMask);

UiDrawCommand Graphic::MakeCommand(const GraphicDrawContext& ctx, const Rect& r) const {
    UiDrawCommand cmd;
    cmd.object = &gameObject();
    cmd.color = color;
    cmd.color.a *= ctx.alpha;
    const Transform& t = ctx.rect->transform();
    const Vec3 world[4] = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}),
                           t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.y, 0})};
    // Without a canvas, world x and y are taken as screen pixels.
    for (int i = 0; i < 4; ++i) cmd.corners[i] = ctx.canvas ? ctx.canvas->WorldToScreen(world[i]) : world[i].xy();
    const Vec2 right = cmd.corners[3] - cmd.corners[0], up = cmd.corners[1] - cmd.corners[0];
    const float w = right.Length(), h = up.Length();
    const Vec2 c = (cmd.corners[0] + cmd.corners[2]) * 0.5f;
    // The diagonal's midpoint stays the centre under rotation, so the upright rectangle is rebuilt
    // around it from the edge lengths.
    cmd.rect = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // A quad without width has no direction to measure, so it gets 0.
    cmd.rotation = w > 1e-6f ? std::atan2(right.y, right.x) * kRad2Deg : 0.0f;
    cmd.clipped = ctx.clipped;
    cmd.clip = ctx.clip;
    return cmd;
}

}  // namespace engine::ui
