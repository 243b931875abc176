/*
 * Builds shop items and a small catalogue by hand, so the logic tests know every id, unlock type
 * and position without reading the game's own catalogue. Each factory sets the fields its kind
 * needs, leaves the rest at their defaults and returns a pointer to const, so a test cannot alter
 * an item that wardrobes share. Hats and skins go into one list and vehicles into another. The
 * order inside the lists is part of what the tests expect, for example in the list of random
 * prizes.
 */
#pragma once
// Small catalogues made in code for the shop's logic tests.
#include <memory>
#include <vector>

#include "game/rewards/shop/ShopCatalogue.h"

namespace testsupport {

inline std::shared_ptr<const ShopData> Hat(HatType id, ShopItemUnlockType unlock, std::string attachment = "hair/shop/x") {
    auto d = std::make_shared<ShopData>();
    d->Type = ShopItemType::Hat;
    d->UnlockType = unlock;
    d->HatID = id;
    d->AttachmentHatName = std::move(attachment);
    // Built after Type and HatID are set, because IdName() gives the name of the item's own id,
    // such as Hat2.
    d->IconUnlockPath = "Shop/HatReward/" + d->IdName();
    return d;
}
inline std::shared_ptr<const ShopData> Skin(SkinType id, ShopItemUnlockType unlock, std::string skin = "") {
    auto d = std::make_shared<ShopData>();
    d->Type = ShopItemType::Skin;
    d->UnlockType = unlock;
    d->SkinID = id;
    d->AttachmentSkinName = std::move(skin);
    d->IconUnlockPath = "Shop/HatReward/" + d->IdName();
    return d;
}
inline std::shared_ptr<const ShopData> Vehicle(VehicleType id, ShopItemUnlockType unlock) {
    auto d = std::make_shared<ShopData>();
    d->Type = ShopItemType::Vehicle;
    d->UnlockType = unlock;
    d->VehicleID = id;
    // For Vehicle1 this gives idle-Vehicle1; MoveAnim keeps its default.
    d->IdleAnim = std::string("idle-") + d->IdName();
    return d;
}

// Hats: Normal, Hat1 (video), Hat2 (spin), Hat3 (bonus), Hat4 (video), Hat5 (spin);
// skins: Normal, Skin1 (video), Skin2 (bonus), Skin3 (spin); vehicles: Normal, Vehicle1, Vehicle2 (video).
inline std::shared_ptr<const ShopCatalogue> SmallCatalogue() {
    using U = ShopItemUnlockType;
    // The Normal hat and skin are marked Video, yet a first run owns them because they come first,
    // not because of their unlock type. Vehicle1 is won by video and Vehicle2 by spin.
    return std::make_shared<ShopCatalogue>(
        std::vector<std::shared_ptr<const ShopData>>{
            Hat(HatType::Normal, U::Video, ""), Hat(HatType::Hat1, U::Video), Hat(HatType::Hat2, U::Spin),
            Hat(HatType::Hat3, U::Bonus), Hat(HatType::Hat4, U::Video), Hat(HatType::Hat5, U::Spin),
            Skin(SkinType::Normal, U::Video), Skin(SkinType::Skin1, U::Video, "skin-blue"),
            Skin(SkinType::Skin2, U::Bonus), Skin(SkinType::Skin3, U::Spin)},
        std::vector<std::shared_ptr<const ShopData>>{Vehicle(VehicleType::Normal, U::Bonus),
                                                     Vehicle(VehicleType::Vehicle1, U::Video),
                                                     Vehicle(VehicleType::Vehicle2, U::Spin)});
}

}  // namespace testsupport
