/*
 * Turns the pose of the SkeletonGraphic on the same object into sprite commands. Draw items are
 * taken in the order collected, and each one's corners pass from the sprite's box through skeleton
 * space and the object's transform to the screen.
 */
#include "engine/anim/CanvasSkeletonRenderer.h"

#include <cmath>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(CanvasSkeletonRenderer);

void CanvasSkeletonRenderer::AppendDrawCommands(const ui::GraphicDrawContext& ctx,
                                                std::vector<ui::UiDrawCommand>& out) const {
    if (color.a * ctx.alpha <= 0) return;
    auto* player = const_cast<SceneObject&>(gameObject()).GetComponent<SkeletonGraphic>();
    if (!player || !player->enabled()) return;
    // Reused between calls: a skeleton is drawn every frame.
    thread_local std::vector<SkeletonDrawItem> items;
    // The list still holds the items of the last call here; clearing drops them but keeps the
    // memory.
    items.clear();
    player->CollectDrawItems(items);
    const Transform& t = ctx.rect->transform();
    for (const SkeletonDrawItem& item : items) {
        if (item.color.a <= 0 || item.attachment->sprite.empty()) continue;
        const float hw = item.attachment->width * 0.5f, hh = item.attachment->height * 0.5f;
        // Order matters: bottom-left, top-left, top-right, bottom-right. The edges below are read
        // from corners 0, 1 and 3.
        const Vec2 local[4] = {item.transform.Apply({-hw, -hh}), item.transform.Apply({-hw, hh}),
                               item.transform.Apply({hw, hh}), item.transform.Apply({hw, -hh})};
        // The common fields (clip, object) from the element; the corners are the attachment's own.
        ui::UiDrawCommand cmd = MakeCommand(ctx, ctx.local);
        cmd.kind = ui::UiDrawCommand::Kind::Image;
        cmd.sprite = item.attachment->sprite;
        cmd.color = {color.r * item.color.r, color.g * item.color.g, color.b * item.color.b,
                     color.a * item.color.a * ctx.alpha};
        for (int i = 0; i < 4; ++i) {
            const Vec3 world = t.TransformPoint({local[i].x, local[i].y, 0});
            cmd.corners[i] = ctx.canvas ? ctx.canvas->WorldToScreen(world) : world.xy();
        }
        // The rectangle is the quad turned upright about its centre: corners (0,0), (0,2), (4,2),
        // (4,0) give size 4 × 2 and rotation 0. Without width the right edge has no direction, so
        // the rotation stays 0.
        const Vec2 right = cmd.corners[3] - cmd.corners[0], up = cmd.corners[1] - cmd.corners[0];
        const float w = right.Length(), h = up.Length();
        const Vec2 c = (cmd.corners[0] + cmd.corners[2]) * 0.5f;
        cmd.rect = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        cmd.rotation = w > 1e-6f ? std::atan2(right.y, right.x) * kRad2Deg : 0.0f;
        out.push_back(std::move(cmd));
    }
}

}  // namespace engine
