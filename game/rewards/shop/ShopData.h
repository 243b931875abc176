#pragma once
// The cosmetic catalogue's kinds and one catalogue item. Each item is a JSON
// asset under "Data/Shop/"; "Data/Shop/Catalogue" lists them in shop order.
#include <memory>
#include <string>

#include "engine/core/TypeInfo.h"
#include "game/rewards/shop/ShopTypes.h"

// One catalogue item. The id fields of the other kinds hold None.
struct ShopData {
    ShopItemType Type = ShopItemType::Hat;
    ShopItemUnlockType UnlockType = ShopItemUnlockType::Video;
    std::string IconUnlockPath = "Shop/HatReward/";
    HatType HatID = HatType::None;
    std::string AttachmentHatName = "hair/shop/";  // the attachment on the slot "hair-item"; empty: no hat drawn
    SkinType SkinID = SkinType::None;
    std::string AttachmentSkinName;  // the skeleton skin; empty: "skin-none"
    VehicleType VehicleID = VehicleType::None;
    std::string IdleAnim, MoveAnim;

    // The asset it was read from ("Data/Shop/Hat_Hat3"), for log lines.
    std::string path;

    // The member name of its own id ("Hat3", "Normal"), or "" for a kind without one.
    std::string IdName() const;

    // Reads the asset at a resource path; a missing or malformed asset logs an
    // error naming the file and the place, and gives null.
    static std::shared_ptr<const ShopData> Load(const std::string& resourcePath);

    static void Describe(engine::TypeInfo<ShopData>& t) {
        t.Field("Type", &ShopData::Type)
            .Field("UnlockType", &ShopData::UnlockType)
            .Field("IconUnlockPath", &ShopData::IconUnlockPath)
            .Field("HatID", &ShopData::HatID)
            .Field("AttachmentHatName", &ShopData::AttachmentHatName)
            .Field("SkinID", &ShopData::SkinID)
            .Field("AttachmentSkinName", &ShopData::AttachmentSkinName)
            .Field("VehicleID", &ShopData::VehicleID)
            .Field("IdleAnim", &ShopData::IdleAnim)
            .Field("MoveAnim", &ShopData::MoveAnim);
    }
};
