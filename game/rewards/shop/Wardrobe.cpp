/*
 * Keeps the owned ids and the worn item for hats, skins and vehicles. InitData fills these from
 * SectionSettings and must run before a wardrobe is used; Current sees to that, while one built by
 * hand needs the call. After that, the Change methods are the one way in for new state, and a tap,
 * a video or a prize should go through them. LookOf works out a cell's state from the owned list
 * and worn item, and ClickOf turns that look into an action. The worn pointers point into the
 * catalogue, which each wardrobe holds for its whole life.
 */
#include "game/rewards/shop/Wardrobe.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/foundation/EventDispacher.h"
#include "game/foundation/PerRun.h"
#include "game/foundation/SectionSettings.h"
#include "game/services/Bridge.h"

namespace {

template <typename T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Swaps a null catalogue for an empty one, so the wardrobes can dereference catalogue_ without
// testing it.
std::shared_ptr<const ShopCatalogue> OrEmpty(std::shared_ptr<const ShopCatalogue> c) {
    return c ? std::move(c) : std::make_shared<ShopCatalogue>();
}

// The part of a cell's look that does not depend on its kind.
ShopCellLook Look(bool equipped, bool owned, ShopItemUnlockType unlock) {
    // Worn is tested before owned, so a worn item shows as equipped even if its id is not in the
    // owned list. Only a locked item gets a badge, and just the one for its unlock way.
    ShopCellLook look;
    if (equipped) {
        look.state = ShopCellState::Equipped;
        look.tick = true;
    } else if (owned) {
        look.state = ShopCellState::Owned;
    } else {
        look.ads = unlock == ShopItemUnlockType::Video;
        look.spin = unlock == ShopItemUnlockType::Spin;
        look.bonus = unlock == ShopItemUnlockType::Bonus;
    }
    return look;
}

// Without a bridge the reward is dropped, so nothing gets unlocked.
void ShowVideo(Callback<> reward) {
    if (Bridge* bridge = Bridge::Instance())
        bridge->ShowRewardedAd(std::move(reward));
    else
        engine::Log::Warning("No bridge to show a rewarded video through");
}

// Builds a wardrobe and fills it in one step, so Current hands out one that is ready. No screen
// can have set onCellsChanged yet, so this first InitData redraws nothing.
template <typename W>
struct Initialised {
    W wardrobe;
    Initialised() { wardrobe.InitData(); }
};

}  // namespace

// ------------------------------------------------------------ hats and skins

ShopWardrobe::ShopWardrobe(std::shared_ptr<const ShopCatalogue> catalogue) : catalogue_(OrEmpty(std::move(catalogue))) {}

ShopWardrobe& ShopWardrobe::Current() {
    static PerRun<Initialised<ShopWardrobe>> current;
    return current.Get().wardrobe;
}

void ShopWardrobe::InitData() {
    engine::Log::Debug("InitDataShop");
    // A stored id without an item leaves the pointer null, and the store is not corrected.
    currentHat_ = catalogue_->FindHat(SectionSettings::CurrentHatActive());
    currentSkin_ = catalogue_->FindSkin(SectionSettings::CurrentSkinActive());
    hats_ = SectionSettings::GetListHatActives();
    skins_ = SectionSettings::GetListSkinActives();
    // The first hat and skin are everyone's from the start, at the front of the lists.
    if (const ShopData* first = catalogue_->FirstOf(ShopItemType::Hat); first && !Contains(hats_, first->HatID)) {
        // If the catalogue starts with Normal and the store holds {Hat3}, the list becomes
        // {Normal, Hat3}.
        hats_.insert(hats_.begin(), first->HatID);
        SectionSettings::SetListHatActives(hats_);
    }
    if (const ShopData* first = catalogue_->FirstOf(ShopItemType::Skin); first && !Contains(skins_, first->SkinID)) {
        skins_.insert(skins_.begin(), first->SkinID);
        SectionSettings::SetListSkinActives(skins_);
    }
    // The flags let each list be saved at most once, after the loop, and only when it gained
    // something.
    bool hatsGrew = false, skinsGrew = false;
    for (const auto& item : catalogue_->Items()) {
        if (item->UnlockType != ShopItemUnlockType::Bonus) continue;
        if (item->Type == ShopItemType::Hat && !Contains(hats_, item->HatID)) {
            hats_.push_back(item->HatID);
            hatsGrew = true;
        } else if (item->Type == ShopItemType::Skin && !Contains(skins_, item->SkinID)) {
            skins_.push_back(item->SkinID);
            skinsGrew = true;
        }
    }
    if (hatsGrew) SectionSettings::SetListHatActives(hats_);
    if (skinsGrew) SectionSettings::SetListSkinActives(skins_);
    // Cells redraw only after both lists and worn items are complete. No change event goes out
    // from here, so listeners have to read the worn item themselves, as ShopEventListener does in
    // OnEnable.
    if (onCellsChanged) {
        onCellsChanged(ShopItemType::Hat);
        onCellsChanged(ShopItemType::Skin);
    }
}

bool ShopWardrobe::ChangeHat(HatType hat) {
    const ShopData* item = catalogue_->FindHat(hat);
    // The id is checked before anything is touched, so a failed change leaves lists, store and
    // screen alone.
    if (!item) {
        engine::Log::Error(std::string("ChangeHat: the catalogue has no hat ") + (engine::EnumName(hat) ? engine::EnumName(hat) : "?"));
        return false;
    }
    // Wearing grants ownership whatever the unlock way is; a caller that should respect locks has
    // to ask ClickOf or Owns first.
    if (!Contains(hats_, hat)) {
        hats_.push_back(hat);
        SectionSettings::SetListHatActives(hats_);
    }
    currentHat_ = item;
    SectionSettings::CurrentHatActive(item->HatID);
    // Member and store are already updated here, because the handlers read the wardrobe back:
    // ShopEventListener calls CurrentHat as soon as the event arrives.
    if (onCellsChanged) onCellsChanged(ShopItemType::Hat);
    EventDispacher<>::Dispatch(EventName::On_Hat_Changed);
    return true;
}

// Follows the same steps as ChangeHat, in the same order: check the id, own, wear, store, redraw,
// announce.
bool ShopWardrobe::ChangeSkin(SkinType skin) {
    const ShopData* item = catalogue_->FindSkin(skin);
    if (!item) {
        engine::Log::Error(std::string("ChangeSkin: the catalogue has no skin ") + (engine::EnumName(skin) ? engine::EnumName(skin) : "?"));
        return false;
    }
    if (!Contains(skins_, skin)) {
        skins_.push_back(skin);
        SectionSettings::SetListSkinActives(skins_);
    }
    currentSkin_ = item;
    SectionSettings::CurrentSkinActive(item->SkinID);
    if (onCellsChanged) onCellsChanged(ShopItemType::Skin);
    EventDispacher<>::Dispatch(EventName::On_Skin_Changed);
    return true;
}

bool ShopWardrobe::Equip(const ShopData& item) {
    switch (item.Type) {
        case ShopItemType::Hat: return ChangeHat(item.HatID);
        case ShopItemType::Skin: return ChangeSkin(item.SkinID);
        case ShopItemType::Vehicle: break;
    }
    engine::Log::Error("The shop does not dress vehicles: " + item.path);
    return false;
}

bool ShopWardrobe::Owns(const ShopData& item) const {
    if (item.Type == ShopItemType::Hat) return Contains(hats_, item.HatID);
    if (item.Type == ShopItemType::Skin) return Contains(skins_, item.SkinID);
    return false;
}

ShopCellLook ShopWardrobe::LookOf(const ShopData& item) const {
    const ShopData* worn = item.Type == ShopItemType::Hat ? currentHat_ : item.Type == ShopItemType::Skin ? currentSkin_ : nullptr;
    if (item.Type == ShopItemType::Vehicle) return {};
    // Ids are compared, not pointers, so an item from another loaded catalogue still matches the
    // worn one.
    const bool equipped = worn && (item.Type == ShopItemType::Hat ? worn->HatID == item.HatID : worn->SkinID == item.SkinID);
    return Look(equipped, Owns(item), item.UnlockType);
}

// Works from LookOf, so picture and tap cannot disagree. A locked Video hat gives WatchVideo, the
// same hat once owned gives Equip, and once worn gives Nothing.
ShopClick ShopWardrobe::ClickOf(const ShopData& item) const {
    if (item.Type == ShopItemType::Vehicle) return ShopClick::Nothing;
    const ShopCellLook look = LookOf(item);
    if (look.state == ShopCellState::Equipped) return ShopClick::Nothing;
    if (look.state == ShopCellState::Owned) return ShopClick::Equip;
    switch (item.UnlockType) {
        case ShopItemUnlockType::Spin: return ShopClick::OpenSpin;
        case ShopItemUnlockType::Video: return ShopClick::WatchVideo;
        case ShopItemUnlockType::Bonus: break;
    }
    return ShopClick::Nothing;
}

void ShopWardrobe::UnlockByVideo(const ShopData& item, Callback<> onRewarded) {
    if (item.Type == ShopItemType::Vehicle) return;
    // The reward comes later, when the item reference may no longer be valid, so kind and ids are
    // copied into the callback.
    const ShopItemType type = item.Type;
    const HatType hat = item.HatID;
    const SkinType skin = item.SkinID;
    std::weak_ptr<int> alive = alive_;
    ShowVideo(Callback<>([this, alive, type, hat, skin, onRewarded] {
        // The weak pointer expires together with the wardrobe, so this test has to come before any
        // use of the captured this.
        if (alive.expired()) return;
        const bool equipped = type == ShopItemType::Hat ? ChangeHat(hat) : ChangeSkin(skin);
        if (equipped) onRewarded();
    }));
}

// The pointers belong to the catalogue. A won item drops out on the next call, and the list is
// empty once every Spin item is owned.
std::vector<const ShopData*> ShopWardrobe::GetAllItemAvailableForRandom() const {
    std::vector<const ShopData*> out;
    for (const auto& item : catalogue_->Items())
        if (item->UnlockType == ShopItemUnlockType::Spin && IsLock(*item)) out.push_back(item.get());
    return out;
}

bool ShopWardrobe::IsHatTypeCoinOrBonus(HatType hat) const {
    const ShopData* item = catalogue_->FindHat(hat);
    // Spin and Bonus items give true, Video items false, and an unknown id true.
    return !item || item->UnlockType != ShopItemUnlockType::Video;
}

bool ShopWardrobe::IsSkinTypeCoinOrBonus(SkinType skin) const {
    const ShopData* item = catalogue_->FindSkin(skin);
    return !item || item->UnlockType != ShopItemUnlockType::Video;
}

// ------------------------------------------------------------ vehicles

VehicleWardrobe::VehicleWardrobe(std::shared_ptr<const ShopCatalogue> catalogue)
    : catalogue_(OrEmpty(std::move(catalogue))) {}

VehicleWardrobe& VehicleWardrobe::Current() {
    static PerRun<Initialised<VehicleWardrobe>> current;
    return current.Get().wardrobe;
}

// Unlike the shop's version, this grants only the first vehicle; a later Bonus vehicle is not
// added to the owned list here.
void VehicleWardrobe::InitData() {
    current_ = catalogue_->FindVehicle(SectionSettings::CurrentVehicleActive());
    vehicles_ = SectionSettings::GetListVehicleActives();
    if (const ShopData* first = catalogue_->FirstOf(ShopItemType::Vehicle);
        first && !Contains(vehicles_, first->VehicleID)) {
        vehicles_.insert(vehicles_.begin(), first->VehicleID);
        SectionSettings::SetListVehicleActives(vehicles_);
    }
    if (onCellsChanged) onCellsChanged();
}

bool VehicleWardrobe::ChangeVehicle(VehicleType vehicle) {
    const ShopData* item = catalogue_->FindVehicle(vehicle);
    if (!item) {
        engine::Log::Error(std::string("ChangeVehicle: the catalogue has no vehicle ") +
                           (engine::EnumName(vehicle) ? engine::EnumName(vehicle) : "?"));
        return false;
    }
    if (!Contains(vehicles_, vehicle)) {
        vehicles_.push_back(vehicle);
        SectionSettings::SetListVehicleActives(vehicles_);
    }
    // Worn item and store are set before the redraw and the event, as listeners read
    // CurrentVehicle in their handler.
    current_ = item;
    SectionSettings::CurrentVehicleActive(item->VehicleID);
    if (onCellsChanged) onCellsChanged();
    EventDispacher<>::Dispatch(EventName::On_Vehicle_Changed);
    return true;
}

bool VehicleWardrobe::Owns(const ShopData& item) const {
    return item.Type == ShopItemType::Vehicle && Contains(vehicles_, item.VehicleID);
}

ShopCellLook VehicleWardrobe::LookOf(const ShopData& item) const {
    if (item.Type != ShopItemType::Vehicle) return {};
    // The worn vehicle may be null when the stored id has no item, hence the test before its id is
    // read.
    return Look(current_ && current_->VehicleID == item.VehicleID, Owns(item), item.UnlockType);
}

ShopClick VehicleWardrobe::ClickOf(const ShopData& item) const {
    if (item.Type != ShopItemType::Vehicle) return ShopClick::Nothing;
    const ShopCellLook look = LookOf(item);
    if (look.state == ShopCellState::Equipped) return ShopClick::Nothing;
    if (look.state == ShopCellState::Owned) return ShopClick::Equip;
    // A locked vehicle reacts only to Video; with Spin its cell shows the spin badge, but a tap
    // does nothing.
    return item.UnlockType == ShopItemUnlockType::Video ? ShopClick::WatchVideo : ShopClick::Nothing;
}

void VehicleWardrobe::UnlockByVideo(const ShopData& item, Callback<> onRewarded) {
    if (item.Type != ShopItemType::Vehicle) return;
    // Only the id goes into the callback, since the item may be gone by the time the video ends.
    const VehicleType vehicle = item.VehicleID;
    std::weak_ptr<int> alive = alive_;
    ShowVideo(Callback<>([this, alive, vehicle, onRewarded] {
        if (alive.expired()) return;
        if (ChangeVehicle(vehicle)) onRewarded();
    }));
}
