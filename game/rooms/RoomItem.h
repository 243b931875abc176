#pragma once
// One piece of furniture in a room: shown when it is the placed piece of its
// slot, hidden otherwise, and reacting to a tap the ways its template turns
// on (objects shown, a picture swapped, an animation, the character walking
// over to pose with it, a pet that wanders and wants a cuddle).
#include <string>
#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "game/foundation/Callback.h"
#include "game/rooms/RoomTypes.h"

class Room;

class RoomItem : public engine::Component {
public:
    RoomItemData Data;
    engine::Ref<Room> room;

    bool isShowHide = false;
    std::vector<engine::Ref<engine::SceneObject>> objsShowHideTap;
    bool isSwapSprite = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> onSprite, offSprite;
    bool isChangeAnim = false;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string idleAnim, clickAnim;
    bool isFocusAnim = false;
    std::string focusAnim;
    engine::Ref<engine::Transform> focusPos;
    bool isChangeOrder = false;  // while focused, drawn just behind the character
    bool isPet = false;
    std::vector<engine::Ref<engine::Transform>> petIdlePos;  // at least two
    engine::Ref<engine::SkeletonAnimation> petSkeleton;
    std::string petMoveAnim, playerLovePetAnim, petLoveAnim;
    engine::AudioClipPtr soundChoose;

    static constexpr float kPetSpeed = 1.0f;

    void Initialize(Room* room);
    void UpdateItemState();
    void Enable();
    void Disable();
    void OnChoose();
    void OnNormal();
    void PetMoveTo(engine::Vec3 target, Callback<> onCompleted = nullptr);

    static void Describe(engine::TypeInfo<RoomItem>& t);

private:
    void PlaySound();
    void PetWander();
    bool ShowsOnSprite() const;
    int RendererOrder() const;
    void SetRendererOrder(int order);

    engine::RoutineHandle petMove_;
    engine::Ref<engine::Transform> currentTrans;  // the pet's spot
    int originalOrder = 0;
};
