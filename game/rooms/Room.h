#pragma once
// One room of the house, the root of its template ("Room/Room_3"): the
// furniture, the character riding the worn vehicle between resting spots, and
// the coins that gather on the floor while the player is away. A room lives
// while the room screen shows it and starts afresh each time.
#include <string>
#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"
#include "game/foundation/Callback.h"
#include "game/rooms/RoomTypes.h"

class InputManager;
class TakecareItem;
struct TakecareItemData;
class RoomItem;

class Room : public engine::Component {
public:
    int ID = 1;
    engine::Ref<engine::SceneObject> container;  // hidden while the room is locked
    std::vector<engine::Ref<RoomItem>> items;    // every piece of furniture, placed or not
    engine::Ref<InputManager> inputManager;
    engine::TemplateRef coinIcon;  // a floor coin
    engine::Ref<engine::SkeletonAnimation> Player;
    std::vector<engine::Ref<engine::Transform>> coinRandomTrans;
    std::vector<engine::Ref<engine::Transform>> idlePos;  // at least two
    std::string sleepAnim;
    engine::AudioClipPtr sleepSounds;
    engine::Ref<engine::Transform> sleepPos;
    engine::Ref<TakecareItem> _takecareItem;  // the pet-care animation object; rooms without care have none

    static constexpr float kWalkSpeed = 1.2f;
    static constexpr float kCoinClockSeconds = 10.0f;

    bool IsUnlockAnyItem() const;
    RoomItem* currentItem() const;
    // Whether the room is open at the current progress (its content shows).
    bool IsOpen() const { return open_; }

    void PlayerMoveToNext();
    void PlayerMoveTo(float speed, engine::Vec3 target, Callback<> onCompleted = nullptr);
    void ChangeItem(int ID);
    void UpdateAllItem();
    std::vector<int> GetItemsIDInsideGroup(RoomGroup group) const;
    std::vector<RoomItem*> GetItemsInsizeGroup(const RoomItem& item) const;
    RoomGroup GetRoomGroup(int ID) const;
    // How many coins a spawn lays now: one per 5 whole minutes since the last pick-up, at most 20.
    static int CoinsDue(long long minutesAway);
    void GenerateCoinIcon();
    void ClaimCoin(engine::Vec3 position);
    // A care item used in the pet-care view plays in the room.
    void Takecare(const TakecareItemData& data);

    // For the item that takes the focus and for the tap handling.
    void SetCurrentItem(RoomItem* item);
    void PlayPlayerAnimation(const std::string& name, bool loop);
    void PlayVehicleIdle();

    static void Describe(engine::TypeInfo<Room>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What Pip is doing on his vehicle, so a vehicle changed in the room shop shows at once.
    enum class Riding { No, Idle, Moving };
    void OnVehicleChanged();
    void HandleTap();
    void PlaceOn(engine::Transform* spot);
    engine::Routine MoveRoutine(engine::Vec3 target, float speed, Callback<> onCompleted);

    engine::Ref<RoomItem> currentItem_;
    engine::Ref<engine::Transform> currentTrans;
    engine::RoutineHandle moveRoutine_;
    float timeToGenerateCoin = 0;
    int coinsSpawned_ = 0;
    Riding riding_ = Riding::No;
    bool open_ = false;
};

// The floor coin: the character walking over it picks it up.
class RoomCoinCollision : public engine::Component {
public:
    static void Describe(engine::TypeInfo<RoomCoinCollision>&) {}

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool claimed_ = false;
};

// Marks the walkable floor's collider: a tap on it walks the character there.
class MovingZone : public engine::Component {
public:
    static void Describe(engine::TypeInfo<MovingZone>&) {}
};

// Steps an object towards a point each frame, at most `speed` per second in
// (x, y), with z held at 0 on the way; on arrival it lands on the point
// (with its z) and runs the completion. Shared by the character and the pets.
engine::Routine MoveTowards(engine::Ref<engine::Transform> mover, engine::Vec3 target, float speed,
                            Callback<> onCompleted);
