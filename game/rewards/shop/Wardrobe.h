#pragma once
// What the player owns and wears, over the catalogue: the hats and skins of
// the shop (ShopWardrobe) and the vehicles of the room shop (VehicleWardrobe).
// Every change is stored at once; the shop screens draw their cells from
// LookOf and send taps through ClickOf. One of each lives per run (Current()),
// made and initialised from the store on first use.
#include <functional>
#include <memory>
#include <vector>

#include "game/foundation/Callback.h"
#include "game/rewards/shop/ShopCatalogue.h"

enum class ShopCellState { Locked, Owned, Equipped };

// How a cell shows: its picture and which badges are up.
struct ShopCellLook {
    ShopCellState state = ShopCellState::Locked;
    bool tick = false;   // the equipped one
    bool ads = false;    // locked, won by a video
    bool spin = false;   // locked, won on the lucky spin
    bool bonus = false;  // locked bonus item (they are owned from the start, so rarely seen)
};

// What a tap on a cell does (after its click sound).
enum class ShopClick { Nothing, Equip, OpenSpin, WatchVideo };

class ShopWardrobe {
public:
    ShopWardrobe(const ShopWardrobe&) = delete;
    ShopWardrobe& operator=(const ShopWardrobe&) = delete;
    explicit ShopWardrobe(std::shared_ptr<const ShopCatalogue> catalogue = ShopCatalogue::Shipped());
    static ShopWardrobe& Current();

    // Reads the owned and worn items; the first hat and skin and every bonus item become owned.
    void InitData();

    const ShopCatalogue& Catalogue() const { return *catalogue_; }
    const std::vector<HatType>& ListHatActives() const { return hats_; }
    const std::vector<SkinType>& ListSkinActives() const { return skins_; }
    // The worn items (null when the stored id has no item in the catalogue).
    const ShopData* CurrentHat() const { return currentHat_; }
    const ShopData* CurrentSkin() const { return currentSkin_; }

    // Owns (if not yet) and wears; then the cells of that kind redraw and
    // "On_Hat_Changed" / "On_Skin_Changed" goes out. An id with no item in the
    // catalogue changes nothing (error line) and answers false.
    bool ChangeHat(HatType hat);
    bool ChangeSkin(SkinType skin);
    // ChangeHat or ChangeSkin for the item's kind.
    bool Equip(const ShopData& item);

    bool Owns(const ShopData& item) const;
    bool IsLock(const ShopData& item) const { return !Owns(item); }
    ShopCellLook LookOf(const ShopData& item) const;
    ShopClick ClickOf(const ShopData& item) const;
    // Shows a rewarded video; only when it is earned, the item is equipped and `onRewarded` runs.
    void UnlockByVideo(const ShopData& item, Callback<> onRewarded = nullptr);

    // The locked items that a random prize may give (won only on the spin), in shop order.
    std::vector<const ShopData*> GetAllItemAvailableForRandom() const;
    // True when the item with that id is not won by video (or there is no such item).
    bool IsHatTypeCoinOrBonus(HatType hat) const;
    bool IsSkinTypeCoinOrBonus(SkinType skin) const;

    // The screen's "redraw every cell of this kind".
    std::function<void(ShopItemType)> onCellsChanged;

private:
    std::shared_ptr<const ShopCatalogue> catalogue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a video's reward checks the wardrobe is still there
    std::vector<HatType> hats_;
    std::vector<SkinType> skins_;
    const ShopData* currentHat_ = nullptr;
    const ShopData* currentSkin_ = nullptr;
};

class VehicleWardrobe {
public:
    VehicleWardrobe(const VehicleWardrobe&) = delete;
    VehicleWardrobe& operator=(const VehicleWardrobe&) = delete;
    explicit VehicleWardrobe(std::shared_ptr<const ShopCatalogue> catalogue = ShopCatalogue::Shipped());
    static VehicleWardrobe& Current();

    void InitData();

    const ShopCatalogue& Catalogue() const { return *catalogue_; }
    const std::vector<VehicleType>& ListVehicleActives() const { return vehicles_; }
    const ShopData* CurrentVehicle() const { return current_; }

    bool ChangeVehicle(VehicleType vehicle);

    bool Owns(const ShopData& item) const;
    // A vehicle cell never counts as locked for the random prizes.
    bool IsLock(const ShopData&) const { return false; }
    ShopCellLook LookOf(const ShopData& item) const;
    ShopClick ClickOf(const ShopData& item) const;
    void UnlockByVideo(const ShopData& item, Callback<> onRewarded = nullptr);

    std::function<void()> onCellsChanged;

private:
    std::shared_ptr<const ShopCatalogue> catalogue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<VehicleType> vehicles_;
    const ShopData* current_ = nullptr;
};
