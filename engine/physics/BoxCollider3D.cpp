/*
 * Joins 3D colliders to the current physics world while they are enabled, and works out a box's
 * world extents afresh on each call.
 */
#include "engine/physics/BoxCollider3D.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider3D);

void Collider3D::OnEnable() {
    world_ = PhysicsWorld::Current();
    if (world_) world_->Add(this);
}
void Collider3D::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

Collider3D::Bounds BoxCollider3D::WorldBounds() const {
    const Vec3 c = transform().TransformPoint(center);
    const Vec3 s = transform().lossyScale();
    // fabs keeps min below max when a mirrored scale is negative.
    const Vec3 h{std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
    return {c - h, c + h};
}

}  // namespace engine
