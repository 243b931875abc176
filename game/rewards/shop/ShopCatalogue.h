#pragma once
// The cosmetic catalogue in shop order: the hat and skin items the shop shows
// (its cells) and the vehicle items of the room shop. Read once from
// "Data/Shop/Catalogue", which lists the item assets in order.
#include <memory>
#include <string>
#include <vector>

#include "game/rewards/shop/ShopData.h"

class ShopCatalogue {
public:
    static constexpr const char* Path = "Data/Shop/Catalogue";

    ShopCatalogue() = default;
    ShopCatalogue(std::vector<std::shared_ptr<const ShopData>> items,
                  std::vector<std::shared_ptr<const ShopData>> vehicles);

    // Loads the catalogue file at a resource path. An item that does not load,
    // or that sits in the wrong list, is left out with an error line.
    static std::shared_ptr<const ShopCatalogue> Load(const std::string& path = Path);
    // The shipped catalogue, loaded on first use and kept.
    static std::shared_ptr<const ShopCatalogue> Shipped();

    // Hats and skins, in shop order.
    const std::vector<std::shared_ptr<const ShopData>>& Items() const { return items_; }
    const std::vector<std::shared_ptr<const ShopData>>& Vehicles() const { return vehicles_; }

    // The first item with that id, or null.
    const ShopData* FindHat(HatType id) const;
    const ShopData* FindSkin(SkinType id) const;
    const ShopData* FindVehicle(VehicleType id) const;
    // The first item of a kind in its list, or null.
    const ShopData* FirstOf(ShopItemType type) const;

private:
    std::vector<std::shared_ptr<const ShopData>> items_, vehicles_;
};
