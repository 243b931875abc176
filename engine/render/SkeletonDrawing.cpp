/*
 * Turns each item the skeleton reports into a quad with its corners mapped through the item's
 * transform and then the caller's matrix, and adds them to the draw list in the order reported.
 */
#include "engine/render/SkeletonDrawing.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace engine {

void DrawSkeleton(DrawList& list, const Skeleton& skeleton, const Mat4& localToWorld) {
    // Reused between calls: a skeleton is drawn every frame.
    thread_local std::vector<SkeletonDrawItem> items;
    items.clear();
    skeleton.CollectDrawItems(items);
    for (const SkeletonDrawItem& item : items) {
        // Skipped before Load, so an invisible or empty item costs no sprite lookup.
        if (item.color.a <= 0 || item.attachment->sprite.empty()) continue;
        auto sprite = Sprite::Load(item.attachment->sprite);
        // Corners lie around the attachment's own origin: 40 x 20 spans (-20, -10) to (20, 10).
        const float hw = item.attachment->width * 0.5f, hh = item.attachment->height * 0.5f;
        const Mat4 m = localToWorld * item.transform.ToMat4();
        const Vec3 corners[4] = {m.MultiplyPoint({-hw, -hh, 0}), m.MultiplyPoint({hw, -hh, 0}),
                                 m.MultiplyPoint({hw, hh, 0}), m.MultiplyPoint({-hw, hh, 0})};
        list.AddSpriteQuad(*sprite, corners, item.color);
    }
}

void DrawSkeleton(DrawList& list, SkeletonPlayer& player) {
    if (const Skeleton* s = player.skeleton()) DrawSkeleton(list, *s, player.transform().localToWorldMatrix());
}

}  // namespace engine
