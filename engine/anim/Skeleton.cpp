/*
 * Poses one skeleton from keyed animations laid over its setup pose and lists what to draw. A
 * frame resets the bones, applies one or more animations, updates the world transforms and then
 * collects the draw items; collecting reads those transforms, so skipping the update draws the
 * previous pose. Each slot holds an attachment name and the attachment it resolves to, which are
 * resolved again when the skin changes. Bones, slots and skin point into the shared data that the
 * skeleton keeps alive.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At 90 degrees with sx 2, the point (1, 0) is scaled to (2, 0), turned to (0, 2) and then moved
// by (x, y).
Affine2 Affine2::TRS(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * sx, -s * sy, s * sx, c * sy, x, y};
}

// The direction in which the bone's x axis points, between -180 and 180: a root bone rotated by
// 270 reads as -90.
float Bone::worldRotation() const { return std::atan2(world.c, world.a) * kRad2Deg; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    // Bones and slots keep the data's indices, which parents, timelines and the draw order use to
    // refer to them.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = data_->slots[i].bone;
    }
    drawOrder_ = data_->drawOrder;
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

const std::string& Skeleton::skinName() const {
    // Static, so that a reference can be returned when no skin is active.
    static const std::string none;
    return skin_ ? skin_->name : none;
}

const AttachmentData* Skeleton::FindAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const AttachmentData* a = skin_->Find(slot, name)) return a;
    // Falls back to the default skin, unless that is the active one and has just been searched.
    if (const SkinData* d = data_->defaultSkin(); d && d != skin_) return d->Find(slot, name);
    return nullptr;
}

void Skeleton::SetSlotAttachment(Slot& slot, const std::string& name) {
    slot.attachmentName = name;
    // The index comes from the slot's address, so the slot must be an element of slots_. A name
    // that does not resolve is kept with a null attachment, and a later skin may still supply it.
    slot.attachment = FindAttachment(static_cast<int>(&slot - slots_.data()), name);
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* s = nullptr;
    if (!name.empty()) {
        s = data_->FindSkin(name);
        if (!s) return false;
    }
    // Assigned before the slots are resolved again, because FindAttachment reads it.
    skin_ = s;
    // Slots keep their attachment names; the new skin decides what they show.
    for (Slot& slot : slots_)
        slot.attachment = FindAttachment(static_cast<int>(&slot - slots_.data()), slot.attachmentName);
    return true;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachment) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    if (attachment.empty()) {
        slot->attachmentName.clear();
        slot->attachment = nullptr;
        return true;
    }
    const AttachmentData* a = FindAttachment(static_cast<int>(slot - slots_.data()), attachment);
    // Here an unknown name is refused, so the slot goes on showing what it had.
    if (!a) return false;
    slot->attachmentName = std::string(attachment);
    slot->attachment = a;
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Touches local values only; the world transforms stay as they were until UpdateWorldTransform.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_) {
        s.color = s.data->color;
        // Resolved in the active skin, which a reset does not change.
        SetSlotAttachment(s, s.data->attachment);
    }
    drawOrder_ = data_->drawOrder;
}

namespace {

// The last key at or before `time`; the first key when `time` is before it.
template <typename Key>
std::size_t KeyAt(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. With keys at 0, 1 and 2, time 1.5 gives index 1 and time -1 gives
    // 0. Callers rule out an empty list, for which 0 would not be a valid index.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

// How far between key i and the next one `time` is (0 when stepped, or past the last key).
template <typename Key>
float Between(const std::vector<Key>& keys, std::size_t i, float time) {
    if (i + 1 >= keys.size() || keys[i].curve == CurveType::Stepped || time <= keys[i].time) return 0;
    const float span = keys[i + 1].time - keys[i].time;
    // Keys at 1 and 3 with time 1.5 give 0.25. The span test avoids dividing by zero.
    return span <= 0 ? 1 : std::clamp((time - keys[i].time) / span, 0.0f, 1.0f);
}

template <typename Key>
auto Sample(const std::vector<Key>& keys, float time) {
    const std::size_t i = KeyAt(keys, time);
    const float t = Between(keys, i, time);
    // At 0 the key is returned without reading the next one, which does not exist after the last
    // key.
    return t <= 0 ? keys[i].value : Lerp(keys[i].value, keys[i + 1].value, t);
}

}  // namespace

// Keys are relative to the setup pose: a rotation of 30 with a key of 15 gives 45, and a scale of
// 2 with a key of 0.5 gives 1. Results replace the current values rather than add up, and
// properties without keys are left alone.
void Skeleton::Apply(const AnimationData& animation, float time) {
    for (const BoneTimeline& t : animation.bones) {
        Bone& b = bones_[static_cast<std::size_t>(t.bone)];
        if (!t.translate.empty()) {
            const Vec2 v = Sample(t.translate, time);
            b.x = b.data->x + v.x;
            b.y = b.data->y + v.y;
        }
        if (!t.rotate.empty()) b.rotation = b.data->rotation + Sample(t.rotate, time);
        if (!t.scale.empty()) {
            const Vec2 v = Sample(t.scale, time);
            b.scaleX = b.data->scaleX * v.x;
            b.scaleY = b.data->scaleY * v.y;
        }
    }
    for (const SlotTimeline& t : animation.slots) {
        Slot& s = slots_[static_cast<std::size_t>(t.slot)];
        if (!t.attachment.empty()) {
            // Attachments switch rather than blend; before the first key, the first one already
            // applies.
            const std::string& name = t.attachment[KeyAt(t.attachment, time)].name;
            // An unchanged name needs no new lookup, because SetSkin has already resolved it again
            // after a skin change.
            if (name != s.attachmentName) SetSlotAttachment(s, name);
        }
        if (!t.color.empty()) s.color = Sample(t.color, time);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before their children in the data, so one pass does.
    for (Bone& b : bones_) {
        const Affine2 local = Affine2::TRS(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        // The local map acts first, then the parent's: a child at x 5 under an unrotated, unscaled
        // root at x 10 lands at 15.
        b.world = b.parent < 0 ? local : bones_[static_cast<std::size_t>(b.parent)].world * local;
    }
}

// Appends without clearing, so a caller reusing the list has to empty it. The items point into
// this skeleton's slots and must not outlive them.
void Skeleton::CollectDrawItems(std::vector<SkeletonDrawItem>& out) const {
    for (int index : drawOrder_) {
        const Slot& s = slots_[static_cast<std::size_t>(index)];
        if (!s.attachment) continue;
        const AttachmentData& a = *s.attachment;
        SkeletonDrawItem item;
        item.slot = &s;
        item.attachment = &a;
        // Takes the sprite's box through the attachment's offset into the bone, then into the
        // skeleton's space.
        item.transform =
            bones_[static_cast<std::size_t>(s.bone)].world * Affine2::TRS(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
        item.color = {color.r * s.color.r, color.g * s.color.g, color.b * s.color.b, color.a * s.color.a};
        out.push_back(item);
    }
}

}  // namespace engine
