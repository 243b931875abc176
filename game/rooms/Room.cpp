/*
 * Runs one room: whether it is open, where its character stands, walks or sleeps, which item is
 * selected, and the coins that gather while the player is away. Start checks the level first and
 * sets up the items, the character and the waiting coins only in an open room. All walks go
 * through PlayerMoveTo, which keeps a single routine running, and riding_ records which vehicle
 * animation a vehicle change has to replace. Coins are counted from the time of the last claim,
 * spawned as objects, and claimed when the character touches them.
 */
#include "game/rooms/Room.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "game/foundation/EventDispacher.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/Utility.h"
#include "game/level/Interactions.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/rooms/Isometric2D.h"
#include "game/rooms/RoomItem.h"
#include "game/rooms/RoomPopup.h"
#include "game/rooms/care/TakecareItem.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(Room);
ENGINE_COMPONENT(RoomCoinCollision);
ENGINE_COMPONENT(MovingZone);

void Room::Describe(engine::TypeInfo<Room>& t) {
    t.Field("ID", &Room::ID)
        .Field("container", &Room::container)
        .Field("items", &Room::items)
        .Field("inputManager", &Room::inputManager)
        .Field("coinIcon", &Room::coinIcon)
        .Field("Player", &Room::Player)
        .Field("coinRandomTrans", &Room::coinRandomTrans)
        .Field("idlePos", &Room::idlePos)
        .Field("sleepAnim", &Room::sleepAnim)
        .Field("sleepSounds", &Room::sleepSounds)
        .Field("sleepPos", &Room::sleepPos)
        .Field("_takecareItem", &Room::_takecareItem)
        .Method("PlayerMoveToNext", &Room::PlayerMoveToNext)
        .Method("GenerateCoinIcon", &Room::GenerateCoinIcon);
}

// Walks the mover in a straight line, one step per frame, and ends quietly without the callback if
// the mover is destroyed. With dx 3, dy 4 and a step of 1 it moves 0.6 across and 0.8 up. Only x
// and y count for the distance; z is 0 on the way and takes the target's value on arrival.
engine::Routine MoveTowards(engine::Ref<engine::Transform> mover, engine::Vec3 target, float speed,
                            Callback<> onCompleted) {
    while (engine::Transform* t = mover.get()) {
        const engine::Vec3 p = t->position();
        const float dx = target.x - p.x, dy = target.y - p.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance <= 0.01f) {
            t->setPosition(target);
            // Last action of the routine, because the callback may start the next walk.
            onCompleted();
            co_return;
        }
        // Capped at the remaining distance, so a long frame lands on the target instead of passing
        // it and turning back.
        const float step = std::min(distance, speed * engine::Time::deltaTime());
        t->setPosition({p.x + dx / distance * step, p.y + dy / distance * step, 0});
        co_await engine::NextFrame();
    }
}

namespace {
// Null when there is no UI controller or it holds no room popup; every caller checks for it.
RoomPopup* Screen() {
    UIController* ui = UIController::Existing();
    return ui ? ui->RoomPopup.get() : nullptr;
}
}  // namespace

void Room::Awake() {
    EventDispacher<>::AddListener(EventName::On_Vehicle_Changed, Callback<>(this, &Room::OnVehicleChanged));
}

void Room::OnDestroy() {
    // Names the same object and method as Awake, so the dispatcher can find the listener; left
    // registered, it would call into a destroyed room.
    EventDispacher<>::RemoveListener(EventName::On_Vehicle_Changed, Callback<>(this, &Room::OnVehicleChanged));
}

// Swaps the animation in place and leaves the walk itself alone. While riding_ is No, as when the
// character sleeps, the new vehicle must not replace the animation that is playing.
void Room::OnVehicleChanged() {
    const ShopData* vehicle = VehicleWardrobe::Current().CurrentVehicle();
    engine::SkeletonAnimation* player = Player.get();
    if (!vehicle || !player || riding_ == Riding::No) return;
    player->SetAnimation(0, riding_ == Riding::Moving ? vehicle->MoveAnim : vehicle->IdleAnim, true);
}

void Room::Start() {
    const int threshold = rooms::OpensAtLevel(ID);
    RoomPopup* screen = Screen();
    // A room that opens at level 10 is still closed at 9 and open at 10. A closed room hides its
    // container and passes the level to the screen; an open one passes 0.
    if (SectionSettings::LastLevel() < threshold) {
        if (engine::SceneObject* c = container.get()) c->SetActive(false);
        if (screen) screen->ShowHideUnlockContainer(threshold);
        return;
    }
    open_ = true;
    if (screen) screen->ShowHideUnlockContainer(0);
    for (auto& item : items)
        if (RoomItem* i = item.get()) i->Initialize(this);

    // The upper bound is excluded, so the draw is 0, 1 or 2: wander between the idle spots, wait
    // on the vehicle at one of them, or sleep.
    switch (engine::Random::Range(0, 3)) {
        case 0:
            PlaceOn(idlePos.empty() ? nullptr
                                    : idlePos[engine::Random::Range(0, static_cast<int>(idlePos.size()))].get());
            PlayerMoveToNext();
            break;
        case 1:
            PlaceOn(idlePos.empty() ? nullptr
                                    : idlePos[engine::Random::Range(0, static_cast<int>(idlePos.size()))].get());
            PlayVehicleIdle();
            break;
        default:
            PlaceOn(sleepPos.get());
            PlayPlayerAnimation(sleepAnim, true);
            if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sleepSounds);
            break;
    }
    GenerateCoinIcon();
}

// Remembers the spot as well as moving there, so that PlayerMoveToNext can leave it out of its
// draw. With no spot or no character, nothing changes.
void Room::PlaceOn(engine::Transform* spot) {
    engine::SkeletonAnimation* player = Player.get();
    if (!spot || !player) return;
    currentTrans = spot->ref();
    player->transform().setPosition(spot->position());
}

void Room::Update() {
    if (engine::Input::GetMouseButtonDown(0) && !Utility::CheckTouchUI()) HandleTap();
    // Counts frame time up to kCoinClockSeconds, then starts again from 0 and asks for coins; how
    // many appear depends on the last claim, not on this timer.
    if (timeToGenerateCoin < kCoinClockSeconds) timeToGenerateCoin += engine::Time::deltaTime();
    if (timeToGenerateCoin >= kCoinClockSeconds) {
        timeToGenerateCoin = 0;
        GenerateCoinIcon();
    }
}

// An item under the tap wins over the floor behind it. Focus items and pets become the current
// item, and the previous one returns to normal first; other items only react and leave the
// selection as it is. A tap on the current item does nothing.
void Room::HandleTap() {
    InputManager* input = inputManager.get();
    if (!input) return;
    if (RoomItem* item = input->GetTouchObject<RoomItem>()) {
        if (item == currentItem_.get()) return;
        if (item->isFocusAnim || item->isPet) {
            if (RoomItem* previous = currentItem_.get()) previous->OnNormal();
            item->OnChoose();
            currentItem_ = item->ref<RoomItem>();
        } else {
            item->OnChoose();
        }
        return;
    }
    if (input->GetTouchObject<MovingZone>()) {
        engine::Vec3 target = input->MousePosToWorld();
        target.z = 0;
        engine::Ref<Room> self = ref<Room>();
        // Replaces the walk in progress together with its callback, so a tap on the floor also
        // ends the wandering: on arrival the character idles instead of choosing another spot.
        PlayerMoveTo(kWalkSpeed, target, Callback<>([self] {
                         if (Room* r = self.get()) r->PlayVehicleIdle();
                     }));
        if (RoomItem* previous = currentItem_.get()) previous->OnNormal();
        currentItem_ = {};
    }
}

RoomItem* Room::currentItem() const { return currentItem_.get(); }
void Room::SetCurrentItem(RoomItem* item) { currentItem_ = item ? item->ref<RoomItem>() : engine::Ref<RoomItem>(); }

// Items with ItemID 0 are passed over, so they never make the room count as having something
// unlocked. Without a screen the answer is false.
bool Room::IsUnlockAnyItem() const {
    RoomPopup* screen = Screen();
    if (!screen) return false;
    for (const auto& item : items) {
        const RoomItem* i = item.get();
        if (i && i->Data.ItemID != 0 && screen->IsOwned(i->Data.GetRealID())) return true;
    }
    return false;
}

// Wanders without end: each arrival calls this again. The current spot is left out, so the
// character never walks to where it already stands; with no other spot the chain stops here.
void Room::PlayerMoveToNext() {
    std::vector<engine::Transform*> others;
    for (auto& spot : idlePos)
        if (engine::Transform* s = spot.get(); s && s != currentTrans.get()) others.push_back(s);
    if (others.empty()) return;
    engine::Transform* next =
        others[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(others.size())))];
    currentTrans = next->ref();
    engine::Ref<Room> self = ref<Room>();
    PlayerMoveTo(kWalkSpeed, next->position(), Callback<>([self] {
                     if (Room* r = self.get()) r->PlayerMoveToNext();
                 }));
}

void Room::PlayerMoveTo(float speed, engine::Vec3 target, Callback<> onCompleted) {
    // Stops the old walk first, or two routines would pull the character to different targets. The
    // stopped walk's callback does not run.
    StopRoutine(moveRoutine_);
    engine::SkeletonAnimation* player = Player.get();
    if (!player) return;
    if (const ShopData* vehicle = VehicleWardrobe::Current().CurrentVehicle())
        player->SetAnimation(0, vehicle->MoveAnim, true);
    riding_ = Riding::Moving;
    engine::Transform& t = player->transform();
    engine::Vec3 scale = t.localScale();
    // Faces the character by the sign of its x scale and keeps the size: 0.8 becomes -0.8 for a
    // target on the left and 0.8 again for one on the right.
    scale.x = target.x < t.position().x ? -std::fabs(scale.x) : std::fabs(scale.x);
    t.setLocalScale(scale);
    moveRoutine_ = StartRoutine(MoveTowards(t.ref(), target, speed, std::move(onCompleted)));
}

void Room::PlayPlayerAnimation(const std::string& name, bool loop) {
    // Marks the animation as not a vehicle's, even when the name is empty and nothing plays, so a
    // vehicle change leaves it alone.
    riding_ = Riding::No;
    if (engine::SkeletonAnimation* player = Player.get(); player && !name.empty()) player->SetAnimation(0, name, loop);
}

void Room::PlayVehicleIdle() {
    if (const ShopData* vehicle = VehicleWardrobe::Current().CurrentVehicle())
        PlayPlayerAnimation(vehicle->IdleAnim, true);
    // Has to follow PlayPlayerAnimation, which sets riding_ to No; in the other order a vehicle
    // change would be ignored while idling.
    riding_ = Riding::Idle;
}

// Shows one item of a group and hides the rest. An unknown id changes nothing, so the group keeps
// what it shows; if several items share the id, the last in the list is chosen.
void Room::ChangeItem(int realId) {
    RoomItem* chosen = nullptr;
    for (auto& item : items)
        if (RoomItem* i = item.get(); i && i->Data.GetRealID() == realId) chosen = i;
    if (!chosen) return;
    chosen->Enable();
    for (RoomItem* other : GetItemsInsizeGroup(*chosen)) other->Disable();
}

void Room::UpdateAllItem() {
    for (auto& item : items)
        if (RoomItem* i = item.get()) i->UpdateItemState();
}

std::vector<int> Room::GetItemsIDInsideGroup(RoomGroup group) const {
    std::vector<int> ids;
    for (const auto& item : items)
        if (const RoomItem* i = item.get(); i && i->Data.RoomGroup == group) ids.push_back(i->Data.GetRealID());
    return ids;
}

// Leaves out the given item itself by address, which keeps ChangeItem from disabling the item it
// has just enabled.
std::vector<RoomItem*> Room::GetItemsInsizeGroup(const RoomItem& of) const {
    std::vector<RoomItem*> out;
    for (const auto& item : items)
        if (RoomItem* i = item.get(); i && i != &of && i->Data.RoomGroup == of.Data.RoomGroup) out.push_back(i);
    return out;
}

RoomGroup Room::GetRoomGroup(int realId) const {
    for (const auto& item : items)
        if (const RoomItem* i = item.get(); i && i->Data.GetRealID() == realId) return i->Data.RoomGroup;
    // An id that no item has also answers Room1Window, so this result alone does not prove that
    // the item exists.
    return RoomGroup::Room1Window;
}

// One coin for every full 5 minutes, at most 20: 4 minutes give 0, 23 give 4, and from 100 on it
// is 20. A clock set back gives 0 or less, which GenerateCoinIcon treats as nothing due.
int Room::CoinsDue(long long minutesAway) { return minutesAway < 105 ? static_cast<int>(minutesAway / 5) : 20; }

void Room::GenerateCoinIcon() {
    const engine::DateTime last = SectionSettings::RoomCoinLastClaimed();
    const engine::DateTime now = engine::DeviceClock::Now();
    const long long minutes = (now.UtcTicks() - last.UtcTicks()) / (60 * engine::DateTime::kTicksPerSecond);
    const int n = CoinsDue(minutes);
    if (n <= 0 || coinRandomTrans.empty() || coinIcon.empty()) return;
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* coin = engine::Templates::Instantiate(scene(), coinIcon.path, &gameObject());
        if (!coin) return;
        // Numbered through the room's life, so every coin lying in it has its own name.
        coin->setName("Coin_" + std::to_string(++coinsSpawned_));
        engine::Transform* spot = coinRandomTrans[static_cast<std::size_t>(engine::Random::Range(
                                                      0, static_cast<int>(coinRandomTrans.size())))]
                                      .get();
        // A coin whose drawn spot is empty stays where it was instantiated.
        if (!spot) continue;
        const engine::Vec3 p = spot->position();
        coin->transform().setPosition(
            {p.x + engine::Random::Range(-0.5f, 0.5f), p.y + engine::Random::Range(-0.2f, 0.2f), p.z});
        // The order depends on the height, so it is worked out again after the coin has moved;
        // otherwise a coin without runOnUpdate could keep the order of its spawning place.
        if (auto* depth = coin->GetComponent<Isometric2D>()) depth->Apply();
    }
}

void Room::ClaimCoin(engine::Vec3 position) {
    if (UIController* ui = UIController::Existing()) ui->StartFlyViewCoin({position.x, position.y, 90}, 1);
    // Any claim restarts the count for the whole room, so no new coin is due until 5 minutes
    // later.
    SectionSettings::RoomCoinLastClaimed(engine::DeviceClock::Now());
}

void RoomCoinCollision::OnTriggerEnter2D(engine::Collider2D& other) {
    if (claimed_ || other.gameObject().name() != "MC") return;
    RoomPopup* screen = Screen();
    Room* room = screen ? screen->CurrentRoom() : nullptr;
    // Returns before claimed_ is set, so a contact without a current room leaves the coin
    // claimable.
    if (!room) return;
    // Two contacts in one step (the character's two colliders) must not pay twice.
    claimed_ = true;
    room->ClaimCoin(transform().position());
    scene().Destroy(&gameObject());
}

void Room::Takecare(const TakecareItemData& data) {
    if (TakecareItem* care = _takecareItem.get()) care->Takecare(data);
}
