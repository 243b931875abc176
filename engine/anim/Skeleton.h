#pragma once
// One posed instance of a skeleton: the bones' current local values and their
// transforms in the skeleton's space, the slots' attachments and colours, the
// active skin. The skeleton's space is the local space of the scene object
// that shows it; drawing maps it on with that object's transform.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    // Translate, then rotate (degrees, counter-clockwise), then scale.
    static Affine2 TRS(float x, float y, float degrees, float sx, float sy);
    // As a 3D matrix in the plane z = 0, to combine with a transform's
    // localToWorldMatrix() (world = object matrix * ToMat4()).
    Mat4 ToMat4() const {
        Mat4 o;
        o.m[0][0] = a;
        o.m[1][0] = b;
        o.m[3][0] = tx;
        o.m[0][1] = c;
        o.m[1][1] = d;
        o.m[3][1] = ty;
        return o;
    }
};

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local values of the current pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // In the skeleton's space, after UpdateWorldTransform.
    Affine2 world;

    const std::string& name() const { return data->name; }
    Vec2 worldPosition() const { return {world.tx, world.ty}; }
    float worldRotation() const;  // degrees
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color;
    std::string attachmentName;                  // empty: nothing
    const AttachmentData* attachment = nullptr;  // the name resolved in the active skin (null: nothing shown)

    const std::string& name() const { return data->name; }
};

// What drawing needs for one visible attachment, back to front.
struct SkeletonDrawItem {
    const Slot* slot = nullptr;
    const AttachmentData* attachment = nullptr;  // sprite, width, height
    // Maps the sprite's own box, centred on (0, 0) and width × height in size,
    // into the skeleton's space.
    Affine2 transform;
    Color color;  // skeleton colour × slot colour
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    Color color;  // multiplies every slot's colour; its alpha fades the whole skeleton

    // The active skin (null: the default skin only). Attachment names are
    // looked up in the active skin first, then in the skin named "default".
    const SkinData* skin() const { return skin_; }
    const std::string& skinName() const;
    // False (nothing changed) when the data has no skin of that name; "" is the default skin only.
    bool SetSkin(std::string_view name);
    // Shows the named attachment in the slot; "" clears it. False (nothing
    // changed) when the slot or, for a name, the attachment does not exist.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    const AttachmentData* FindAttachment(int slot, std::string_view name) const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Poses the skeleton with an animation at `time` (seconds, already inside
    // the animation's span).
    void Apply(const AnimationData& animation, float time);
    void UpdateWorldTransform();

    // The visible attachments in draw order, for drawing.
    void CollectDrawItems(std::vector<SkeletonDrawItem>& out) const;
    const std::vector<int>& drawOrder() const { return drawOrder_; }

private:
    void SetSlotAttachment(Slot& slot, const std::string& name);
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const SkinData* skin_ = nullptr;
};

}  // namespace engine
