/*
 * Runs one piece of furniture: whether it is visible, how it answers a tap, and how its pet
 * strolls about. Visibility follows RoomPopup's list of placed pieces, read in UpdateItemState.
 * OnChoose starts the reactions its flags turn on and OnNormal returns the piece to rest; several
 * flags may be set together. Walks are asynchronous: the room moves the character, a routine moves
 * the pet, and the pose, the sound or the next stroll follows in the completion callback.
 * PetWander and PetMoveTo form a loop through that callback until the routine is stopped or the
 * piece is inactive.
 */
#include "game/rooms/RoomItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/rooms/Room.h"
#include "game/rooms/RoomPopup.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(RoomItem);

void RoomItem::Describe(engine::TypeInfo<RoomItem>& t) {
    t.Field("Data", &RoomItem::Data)
        .Field("isShowHide", &RoomItem::isShowHide)
        .Field("objsShowHideTap", &RoomItem::objsShowHideTap)
        .Field("isSwapSprite", &RoomItem::isSwapSprite)
        .Field("spriteRenderer", &RoomItem::spriteRenderer)
        .Field("onSprite", &RoomItem::onSprite)
        .Field("offSprite", &RoomItem::offSprite)
        .Field("isChangeAnim", &RoomItem::isChangeAnim)
        .Field("skeletonAnimation", &RoomItem::skeletonAnimation)
        .Field("idleAnim", &RoomItem::idleAnim)
        .Field("clickAnim", &RoomItem::clickAnim)
        .Field("isFocusAnim", &RoomItem::isFocusAnim)
        .Field("focusAnim", &RoomItem::focusAnim)
        .Field("focusPos", &RoomItem::focusPos)
        .Field("isChangeOrder", &RoomItem::isChangeOrder)
        .Field("isPet", &RoomItem::isPet)
        .Field("petIdlePos", &RoomItem::petIdlePos)
        .Field("petSkeleton", &RoomItem::petSkeleton)
        .Field("petMoveAnim", &RoomItem::petMoveAnim)
        .Field("playerLovePetAnim", &RoomItem::playerLovePetAnim)
        .Field("petLoveAnim", &RoomItem::petLoveAnim)
        .Field("soundChoose", &RoomItem::soundChoose)
        .Method("OnChoose", &RoomItem::OnChoose)
        .Method("OnNormal", &RoomItem::OnNormal);
}

// The owner is stored before the state is applied, because Enable asks the room which piece has
// the focus.
void RoomItem::Initialize(Room* owner) {
    room = owner ? owner->ref<Room>() : engine::Ref<Room>();
    UpdateItemState();
}

// Without a UI or a room screen nothing can be confirmed as placed, so the piece is hidden.
void RoomItem::UpdateItemState() {
    UIController* ui = UIController::Existing();
    RoomPopup* screen = ui ? ui->RoomPopup.get() : nullptr;
    if (screen && screen->IsPlaced(Data.GetRealID()))
        Enable();
    else
        Disable();
}

void RoomItem::Enable() {
    // Activation comes first: PetWander starts no walk while the object is inactive in the
    // hierarchy.
    gameObject().SetActive(true);
    if (isSwapSprite)
        if (engine::SpriteRenderer* r = spriteRenderer.get()) r->sprite = onSprite;
    if (isChangeAnim)
        if (engine::SkeletonAnimation* s = skeletonAnimation.get(); s && !idleAnim.empty())
            s->SetAnimation(0, idleAnim, true);
    if (isPet) {
        // The pet starts on a random spot. Using the list size as the upper bound relies on Range
        // leaving that bound out, as the result is an index.
        if (!petIdlePos.empty())
            if (engine::SkeletonAnimation* pet = petSkeleton.get())
                if (engine::Transform* spot = petIdlePos[static_cast<std::size_t>(engine::Random::Range(
                                                             0, static_cast<int>(petIdlePos.size())))]
                                                  .get()) {
                    // Remembering the starting spot makes the PetWander call below choose a
                    // different one.
                    currentTrans = spot->ref();
                    pet->transform().setPosition(spot->position());
                }
        PetWander();
    }
    // The focused piece is being replaced by this one: the character goes back to wandering.
    if (Room* r = room.get())
        if (RoomItem* focused = r->currentItem(); focused && focused->Data.RoomGroup == Data.RoomGroup)
            r->PlayerMoveToNext();
}

void RoomItem::Disable() { gameObject().SetActive(false); }

// A piece with no renderer counts as not showing the on sprite.
bool RoomItem::ShowsOnSprite() const {
    const engine::SpriteRenderer* r = spriteRenderer.get();
    return r && r->sprite == onSprite;
}

void RoomItem::PlaySound() {
    if (!soundChoose) return;
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(soundChoose);
}

// The named sprite renderer wins, then a drawable on the piece itself, else 0. SetRendererOrder
// must pick its target in the same order, or a saved value would be written back to a different
// drawable.
int RoomItem::RendererOrder() const {
    if (const engine::SpriteRenderer* r = spriteRenderer.get()) return r->sortingOrder;
    if (const auto* d = gameObject().GetComponent<engine::Drawable>()) return d->sortingOrder;
    return 0;
}

void RoomItem::SetRendererOrder(int order) {
    if (engine::SpriteRenderer* r = spriteRenderer.get())
        r->sortingOrder = order;
    else if (auto* d = gameObject().GetComponent<engine::Drawable>())
        d->sortingOrder = order;
}

void RoomItem::OnChoose() {
    Room* r = room.get();
    if (isShowHide)
        for (auto& o : objsShowHideTap)
            if (engine::SceneObject* obj = o.get()) obj->SetActive(!obj->activeSelf());
    if (isSwapSprite) {
        // Anything other than the on sprite, the off sprite included, switches to on, so repeated
        // taps alternate between the two.
        if (engine::SpriteRenderer* s = spriteRenderer.get()) s->sprite = ShowsOnSprite() ? offSprite : onSprite;
        // A piece the character walks to plays its sound on arrival instead, in the callback
        // below.
        if (!isFocusAnim) PlaySound();
    }
    if (isChangeAnim) {
        if (engine::SkeletonAnimation* s = skeletonAnimation.get(); s && !clickAnim.empty())
            s->SetAnimation(0, clickAnim, false);
        PlaySound();
    }
    if (isFocusAnim && r) {
        // Read before the walk starts, because the arrival callback overwrites the drawing order
        // and OnNormal writes this value back.
        if (isChangeOrder && originalOrder == 0) originalOrder = RendererOrder();
        engine::Transform* spot = focusPos.get();
        engine::Ref<RoomItem> self = ref<RoomItem>();
        // Without a focus spot the character walks to the piece's own position. The callback holds
        // a Ref and checks item and room again, since either may be destroyed during the walk.
        r->PlayerMoveTo(Room::kWalkSpeed, spot ? spot->position() : transform().position(), Callback<>([self] {
                            RoomItem* item = self.get();
                            Room* owner = item ? item->room.get() : nullptr;
                            if (!owner) return;
                            owner->PlayPlayerAnimation(item->focusAnim, true);
                            item->PlaySound();
                            if (item->isChangeOrder)
                                if (engine::SkeletonAnimation* player = owner->Player.get())
                                    item->SetRendererOrder(player->order - 1);
                        }));
    }
    if (isPet && r) {
        // The pet has to stand still, because the character's target is worked out once from its
        // present position.
        StopRoutine(petMove_);
        engine::SkeletonAnimation* pet = petSkeleton.get();
        if (!pet) return;
        if (!petLoveAnim.empty()) pet->SetAnimation(0, petLoveAnim, true);
        // A negative x scale means facing left, the convention PetMoveTo sets. The character stops
        // one unit in front of the pet: for a pet at x = 3 facing left he walks to x = 2.
        const bool petFacesLeft = pet->transform().localScale().x < 0;
        engine::Vec3 target = pet->transform().position();
        target.x += petFacesLeft ? -1.0f : 1.0f;
        engine::Ref<RoomItem> self = ref<RoomItem>();
        r->PlayerMoveTo(Room::kWalkSpeed, target, Callback<>([self, petFacesLeft] {
                            RoomItem* item = self.get();
                            Room* owner = item ? item->room.get() : nullptr;
                            engine::SkeletonAnimation* player = owner ? owner->Player.get() : nullptr;
                            if (!player) return;
                            engine::Vec3 scale = player->transform().localScale();
                            // The character's x scale takes the opposite sign to the pet's, so the
                            // two face each other; fabs keeps its size whatever the sign was.
                            scale.x = petFacesLeft ? std::fabs(scale.x) : -std::fabs(scale.x);
                            player->transform().setLocalScale(scale);
                            owner->PlayPlayerAnimation(item->playerLovePetAnim, true);
                            item->PlaySound();
                        }));
    }
}

void RoomItem::OnNormal() {
    if (isShowHide)
        for (auto& o : objsShowHideTap)
            if (engine::SceneObject* obj = o.get()) obj->SetActive(false);
    if (isSwapSprite)
        if (engine::SpriteRenderer* s = spriteRenderer.get()) s->sprite = onSprite;
    if (isChangeAnim)
        if (engine::SkeletonAnimation* s = skeletonAnimation.get(); s && !idleAnim.empty())
            s->SetAnimation(0, idleAnim, true);
    if (isChangeOrder && isFocusAnim) SetRendererOrder(originalOrder);
    // Focus pieces close their tap objects too, even when isShowHide is off.
    if (isFocusAnim)
        for (auto& o : objsShowHideTap)
            if (engine::SceneObject* obj = o.get()) obj->SetActive(false);
    // Wandering again also replaces the looping love animation, since PetMoveTo sets the move
    // animation when there is one.
    if (isPet) PetWander();
}

// Picks a random spot other than the current one and walks there; arrival calls this method again.
// With no current spot yet, every valid one is a candidate.
void RoomItem::PetWander() {
    std::vector<engine::Transform*> others;
    for (auto& spot : petIdlePos)
        if (engine::Transform* s = spot.get(); s && s != currentTrans.get()) others.push_back(s);
    // With a single valid spot that the pet already occupies there is nowhere to go, so it stays
    // and the loop ends.
    if (others.empty()) return;
    engine::Transform* next =
        others[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(others.size())))];
    currentTrans = next->ref();
    // Ends the loop for a hidden piece; Enable starts it again.
    if (!gameObject().activeInHierarchy()) return;
    engine::Ref<RoomItem> self = ref<RoomItem>();
    PetMoveTo(next->position(), Callback<>([self] {
                  if (RoomItem* item = self.get()) item->PetWander();
              }));
}

// The earlier walk is stopped first so that two routines never pull the pet towards different
// targets. Without a pet skeleton the method returns and onCompleted is not run.
void RoomItem::PetMoveTo(engine::Vec3 target, Callback<> onCompleted) {
    StopRoutine(petMove_);
    engine::SkeletonAnimation* pet = petSkeleton.get();
    if (!pet) return;
    if (!petMoveAnim.empty()) pet->SetAnimation(0, petMoveAnim, true);
    engine::Transform& t = pet->transform();
    engine::Vec3 scale = t.localScale();
    // The sign gives the direction and fabs keeps the size: with scale 0.5, going from x = 4 to x
    // = 1 gives -0.5. A target straight above or below faces right.
    scale.x = target.x < t.position().x ? -std::fabs(scale.x) : std::fabs(scale.x);
    t.setLocalScale(scale);
    // The handle is kept so that a tap or the next walk can stop this one.
    petMove_ = StartRoutine(MoveTowards(t.ref(), target, kPetSpeed, std::move(onCompleted)));
}
