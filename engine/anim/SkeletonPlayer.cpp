/*
 * Loads a skeleton for a scene object on first need, advances its animation tracks with the frame
 * time and writes the resulting pose into it. Most calls go through Ready, which runs Initialize
 * at most once by itself; after a failed load they do nothing or return an empty result. The
 * shared SkeletonData comes from the loader's cache, while the Skeleton and AnimationState built
 * from it belong to this player and exist or are missing together.
 */
#include "engine/anim/SkeletonPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_COMPONENT(SkeletonAnimation);
ENGINE_COMPONENT(SkeletonGraphic);

bool SkeletonPlayer::Initialize() {
    // Set before anything can fail, so a failed load is not repeated by each later call. It also
    // keeps SetSkin below, which calls Ready, from starting Initialize again.
    tried_ = true;
    state_.reset();
    skeleton_.reset();
    if (skeletonData.empty()) {
        Log::Warning("The skeleton player on '" + gameObject().Path() + "' names no skeleton");
        return false;
    }
    auto data = SkeletonData::Load(skeletonData);
    if (!data) return false;  // the loader said why
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    skeleton_->color = color_;
    // Needs skeleton_ to be set already. An unknown skin is warned about and the start goes on.
    if (!initialSkin.empty()) SetSkin(initialSkin);
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    // Poses the skeleton right away, so it can be drawn before the first Update.
    state_->Apply(*skeleton_);
    return true;
}

bool SkeletonPlayer::Ready() {
    if (!tried_) Initialize();
    return skeleton_ != nullptr;
}

bool SkeletonPlayer::valid() { return Ready(); }
// The pointer is owned by the player and dies when Initialize runs again, so fetch it anew instead
// of keeping it.
Skeleton* SkeletonPlayer::skeleton() { return Ready() ? skeleton_.get() : nullptr; }
AnimationState* SkeletonPlayer::state() { return Ready() ? state_.get() : nullptr; }

void SkeletonPlayer::Awake() {
    // A player made in code gets its fields after it is created: it loads on first use.
    if (!tried_ && !skeletonData.empty()) Initialize();
}

void SkeletonPlayer::Update() {
    // Tests state_ and not Ready, so a frame passing does not start a load.
    if (!state_) return;
    state_->Update(Time::deltaTime() * timeScale);
    // Apply comes after the time step, so that drawing later in the frame sees the new pose.
    state_->Apply(*skeleton_);
}

void SkeletonPlayer::UpdatePose() {
    if (Ready()) state_->Apply(*skeleton_);
}

TrackEntryPtr SkeletonPlayer::SetAnimation(int track, const std::string& name, bool loopIt) {
    return Ready() ? state_->SetAnimation(track, name, loopIt) : nullptr;
}

TrackEntryPtr SkeletonPlayer::AddAnimation(int track, const std::string& name, bool loopIt, float delay) {
    return Ready() ? state_->AddAnimation(track, name, loopIt, delay) : nullptr;
}

void SkeletonPlayer::ClearTrack(int track) {
    if (Ready()) state_->ClearTrack(track);
}

void SkeletonPlayer::ClearTracks() {
    if (Ready()) state_->ClearTracks();
}

TrackEntry* SkeletonPlayer::GetCurrent(int track) { return Ready() ? state_->GetCurrent(track) : nullptr; }

bool SkeletonPlayer::SetSkin(const std::string& name) {
    if (!Ready()) return false;
    if (skeleton_->SetSkin(name)) return true;
    Log::Warning("Skeleton '" + skeleton_->data().path + "' has no skin '" + name + "'");
    return false;
}

const std::string& SkeletonPlayer::skinName() {
    // The function returns a reference, so the empty name needs an object that outlives the call.
    static const std::string none;
    return Ready() ? skeleton_->skinName() : none;
}

bool SkeletonPlayer::SetAttachment(const std::string& slot, const std::string& attachment) {
    if (!Ready()) return false;
    const int index = skeleton_->data().FindSlot(slot);
    if (index < 0) {
        Log::Warning("Skeleton '" + skeleton_->data().path + "' has no slot '" + slot + "'");
        return false;
    }
    // An empty name skips the check because it clears the slot.
    if (!attachment.empty() && !skeleton_->FindAttachment(index, attachment)) {
        Log::Warning("Skeleton '" + skeleton_->data().path + "': slot '" + slot + "' has no attachment '" + attachment +
                     "' in skin '" + (skeleton_->skinName().empty() ? "default" : skeleton_->skinName()) +
                     "' or the default skin");
        return false;
    }
    return skeleton_->SetAttachment(slot, attachment);
}

Slot* SkeletonPlayer::FindSlot(const std::string& name) {
    if (!Ready()) return nullptr;
    Slot* s = skeleton_->FindSlot(name);
    if (!s) Log::Warning("Skeleton '" + skeleton_->data().path + "' has no slot '" + name + "'");
    return s;
}

Bone* SkeletonPlayer::FindBone(const std::string& name) {
    if (!Ready()) return nullptr;
    Bone* b = skeleton_->FindBone(name);
    if (!b) Log::Warning("Skeleton '" + skeleton_->data().path + "' has no bone '" + name + "'");
    return b;
}

std::optional<Vec3> SkeletonPlayer::BoneWorldPosition(const std::string& bone) {
    Bone* b = FindBone(bone);
    if (!b) return std::nullopt;
    // The bone's position is in the skeleton's space, which is this object's local space, so the
    // object's transform takes it to the world with z at 0.
    const Vec2 p = b->worldPosition();
    return transform().TransformPoint({p.x, p.y, 0});
}

void SkeletonPlayer::SetColor(Color c) {
    // Kept here as well, so a colour set before loading is not lost: Initialize copies it to the
    // new skeleton.
    color_ = c;
    if (skeleton_) skeleton_->color = c;
}

void SkeletonPlayer::SetAlpha(float alpha) {
    // NaN or infinity is dropped and the old alpha stays. Finite values are stored without
    // clamping.
    if (!std::isfinite(alpha)) return;
    color_.a = alpha;
    if (skeleton_) skeleton_->color.a = alpha;
}

void SkeletonPlayer::CollectDrawItems(std::vector<SkeletonDrawItem>& out) {
    if (Ready()) skeleton_->CollectDrawItems(out);
}

}  // namespace engine
