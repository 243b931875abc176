#pragma once
// Dresses the character shown on this object whenever the worn cosmetic of its
// kind changes: the hat on the slot "hair-item", the skin as the skeleton's
// skin, the vehicle as the idle animation of the interface's preview player.
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "game/rewards/shop/ShopTypes.h"

class ShopEventListener : public engine::Component {
public:
    ShopItemType _dataType = ShopItemType::Hat;
    engine::Ref<engine::SkeletonPlayer> _skeletonGraphic;  // the vehicle preview on the interface

    void UpdateHat() { UpdateFor(ShopItemType::Hat); }
    void UpdateSkin() { UpdateFor(ShopItemType::Skin); }
    void UpdateVehicle() { UpdateFor(ShopItemType::Vehicle); }

    static constexpr const char* HatSlot = "hair-item";
    static constexpr const char* NoSkin = "skin-none";

    static void Describe(engine::TypeInfo<ShopEventListener>& t) {
        t.Field("_dataType", &ShopEventListener::_dataType)
            .Field("_skeletonGraphic", &ShopEventListener::_skeletonGraphic)
            .Method("UpdateHat", &ShopEventListener::UpdateHat)
            .Method("UpdateSkin", &ShopEventListener::UpdateSkin)
            .Method("UpdateVehicle", &ShopEventListener::UpdateVehicle);
    }

protected:
    void Awake() override;
    void OnEnable() override { UpdateFor(_dataType); }
    void OnDestroy() override;

private:
    void UpdateFor(ShopItemType kind);
    engine::Ref<engine::SkeletonPlayer> _skeltonAnimationHat;
};
