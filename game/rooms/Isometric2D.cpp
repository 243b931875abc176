/*
 * Turns a world height into a sorting order and writes it to one target: the assigned renderer,
 * else this object's drawable, else its skeleton.
 */
#include "game/rooms/Isometric2D.h"

#include <cmath>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

ENGINE_COMPONENT(Isometric2D);

// Height 120 with offset 5 gives 4885; the fraction is cut off.
int Isometric2D::OrderFor(float worldY, float offset) { return static_cast<int>(5000.0f - worldY + offset); }

void Isometric2D::Apply() {
    const int order = OrderFor(transform().position().y, offset);
    if (engine::Drawable* d = thisRenderer.get()) {
        d->sortingOrder = order;
        return;
    }
    if (auto* d = gameObject().GetComponent<engine::Drawable>())
        d->sortingOrder = order;
    else if (auto* s = gameObject().GetComponent<engine::SkeletonAnimation>())
        s->order = order;
}
