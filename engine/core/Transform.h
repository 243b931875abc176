#pragma once
// Position, rotation and scale of a scene object, local to its parent. The
// hierarchy itself (parent, children, sibling order) lives on SceneObject; the
// transform offers it under the names game code expects.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }
    Ref<Transform> ref() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::Euler(degrees)); }
    // The product of the scales up the chain (exact for unrotated chains).
    Vec3 lossyScale() const;

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return rotation().Rotate(local); }

    // Hierarchy, forwarded to the owner.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A direct child by name, or a descendant by "A/B" path.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Bumped on every change of this transform or an ancestor: lets a cache
    // (a collider, a canvas layout) tell whether it needs to recompute.
    unsigned version() const { return version_; }

    // True when this transform, or one below it, changed since the last
    // ClearSubtreeChanged: lets a cache over a whole tree (a canvas's layout)
    // skip its pass when nothing in the tree moved. Changes mark upwards and
    // stop at the first transform already marked, so a tree nobody clears
    // costs one step per change.
    bool subtreeChanged() const { return subtreeChanged_; }
    void ClearSubtreeChanged() { subtreeChanged_ = false; }
    // Marks this transform and those above it as changed without moving it
    // (a rectangle resized in place, say).
    void MarkChanged();

private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    // What a move writes (the position and the marks) first, on one cache line
    // with the owner's own hierarchy fields: a frame of many tweened objects
    // touches as few lines as can be.
    SceneObject* owner_;
    unsigned version_ = 0;
    mutable bool worldDirty_ = true;
    bool subtreeChanged_ = true;
    Vec3 localPosition_{0, 0, 0};
    Vec3 localEuler_{0, 0, 0};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{};
};

}  // namespace engine
