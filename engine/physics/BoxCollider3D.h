#pragma once
// A box in 3D for the few decorative objects that react to depth: an
// axis-aligned box (the transform's rotation is not used) around `center`,
// `size` scaled by the transform. Two boxes that overlap, at least one of them
// a trigger, send OnTriggerEnter3D / OnTriggerExit3D to both objects.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class PhysicsWorld;

class Collider3D : public Component {
public:
    bool isTrigger = false;
    struct Bounds {
        Vec3 min, max;
        bool Overlaps(const Bounds& o) const {
            return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
                   o.min.z <= max.z;
        }
    };
    virtual Bounds WorldBounds() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider3D : public Collider3D {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    Bounds WorldBounds() const override;

    static void Describe(TypeInfo<BoxCollider3D>& t) {
        t.Field("center", &BoxCollider3D::center)
            .Field("size", &BoxCollider3D::size)
            .Field("isTrigger", &BoxCollider3D::isTrigger);
    }
};

}  // namespace engine
