#pragma once
// Skeleton players: a skeleton file shown on a scene object and animated on
// tracks. `SkeletonAnimation` lives in the world and sorts by its drawing
// order; `SkeletonGraphic` is the same player on the interface canvas.
//
//   { "type": "SkeletonAnimation", "skeletonData": "Skeletons/Hero",
//     "initialSkin": "blue", "animationName": "idle", "loop": true, "order": 3 }
//
// Drawing reads `skeleton()` (bones, slots, CollectDrawItems) after the frame's
// Update; the skeleton's space is this object's local space.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

// A fade tween reaches the skeleton's colour alpha through AlphaTarget.
class SkeletonPlayer : public Component, public AlphaTarget {
public:
    std::string skeletonData;   // resource path of the skeleton file
    std::string initialSkin;    // empty: the default skin only
    std::string animationName;  // played on track 0 when the player starts; empty: none
    bool loop = true;           // for animationName
    float timeScale = 1;        // on top of the game's time scale

    // Loads the skeleton named by the fields (again, if it was loaded), applies
    // the initial skin and animation. False when there is no skeleton to show.
    // Called when the component is created, or by the first call below.
    bool Initialize();
    bool valid();
    Skeleton* skeleton();
    AnimationState* state();

    // A missing animation, skin, slot or attachment logs a warning and changes nothing.
    TrackEntryPtr SetAnimation(int track, const std::string& name, bool loop);
    TrackEntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track);
    bool SetSkin(const std::string& name);
    const std::string& skinName();
    // An empty attachment name clears the slot.
    bool SetAttachment(const std::string& slot, const std::string& attachment);
    Slot* FindSlot(const std::string& name);
    Bone* FindBone(const std::string& name);
    // A bone's origin in world coordinates; none for a missing bone.
    std::optional<Vec3> BoneWorldPosition(const std::string& bone);

    // The skeleton's colour; its alpha fades the whole skeleton (0 transparent, 1 opaque).
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    float GetAlpha() const override { return color_.a; }
    void SetAlpha(float alpha) override;

    // Poses the skeleton from its tracks now, without advancing time.
    void UpdatePose();
    // The visible attachments in draw order, in the skeleton's space.
    void CollectDrawItems(std::vector<SkeletonDrawItem>& out);

    // For event lists: plays on track 0 with `loop`.
    void PlayAnimation(const std::string& name) { SetAnimation(0, name, loop); }

    static void Describe(TypeInfo<SkeletonPlayer>& t) {
        t.Field("skeletonData", &SkeletonPlayer::skeletonData)
            .Field("initialSkin", &SkeletonPlayer::initialSkin)
            .Field("animationName", &SkeletonPlayer::animationName)
            .Field("loop", &SkeletonPlayer::loop)
            .Field("timeScale", &SkeletonPlayer::timeScale)
            .Field("color", &SkeletonPlayer::color_)
            .Method("PlayAnimation", &SkeletonPlayer::PlayAnimation)
            .Method("ClearTracks", &SkeletonPlayer::ClearTracks)
            .Method("SetAlpha", &SkeletonPlayer::SetAlpha);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    bool Ready();
    Color color_;
    bool tried_ = false;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

class SkeletonAnimation : public SkeletonPlayer {
public:
    int order = 0;  // drawing order among the world's sprites, lines and particles

    static void Describe(TypeInfo<SkeletonAnimation>& t) {
        t.Inherit<SkeletonPlayer>().Field("order", &SkeletonAnimation::order);
    }
};

class SkeletonGraphic : public SkeletonPlayer {
public:
    static void Describe(TypeInfo<SkeletonGraphic>& t) { t.Inherit<SkeletonPlayer>(); }
};

}  // namespace engine
