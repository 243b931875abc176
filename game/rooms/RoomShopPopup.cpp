#include "game/rooms/RoomShopPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(VehicleShopItem);
ENGINE_COMPONENT(RoomShopPopup);

void VehicleShopItem::Describe(engine::TypeInfo<VehicleShopItem>& t) {
    t.Field("VehicleID", &VehicleShopItem::VehicleID)
        .Field("_image", &VehicleShopItem::_image)
        .Field("_spriteLock", &VehicleShopItem::_spriteLock)
        .Field("_spriteActive", &VehicleShopItem::_spriteActive)
        .Field("_spriteUse", &VehicleShopItem::_spriteUse)
        .Field("_adsIcon", &VehicleShopItem::_adsIcon)
        .Field("_tickIcon", &VehicleShopItem::_tickIcon)
        .Field("_bonusIcon", &VehicleShopItem::_bonusIcon)
        .Method("OnItemClick", &VehicleShopItem::OnItemClick);
}

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* obj = o.get()) obj->SetActive(on);
}
}  // namespace

void VehicleShopItem::UpdateUI() {
    Show(_adsIcon, false);
    Show(_tickIcon, false);
    Show(_bonusIcon, false);
    VehicleWardrobe& wardrobe = VehicleWardrobe::Current();
    const ShopData* data = wardrobe.Catalogue().FindVehicle(VehicleID);
    if (!data) return;
    const ShopCellLook look = wardrobe.LookOf(*data);
    engine::ui::Image* picture = _image.get();
    switch (look.state) {
        case ShopCellState::Equipped:
            if (picture) picture->SetSprite(_spriteUse);
            break;
        case ShopCellState::Owned:
            if (picture) picture->SetSprite(_spriteActive);
            break;
        case ShopCellState::Locked:
            if (picture) picture->SetSprite(_spriteLock);
            break;
    }
    Show(_tickIcon, look.tick);
    Show(_adsIcon, look.ads);
    Show(_bonusIcon, look.bonus);
}

void VehicleShopItem::OnItemClick() {
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->SellectItemOnShop);
    VehicleWardrobe& wardrobe = VehicleWardrobe::Current();
    const ShopData* data = wardrobe.Catalogue().FindVehicle(VehicleID);
    if (!data) return;
    switch (wardrobe.ClickOf(*data)) {
        case ShopClick::Equip: wardrobe.ChangeVehicle(VehicleID); break;
        case ShopClick::WatchVideo: wardrobe.UnlockByVideo(*data); break;
        default: break;
    }
}

void RoomShopPopup::Describe(engine::TypeInfo<RoomShopPopup>& t) {
    t.Field("_container", &RoomShopPopup::_container)
        .Field("_vehicleToggle", &RoomShopPopup::_vehicleToggle)
        .Field("_vehivleTab", &RoomShopPopup::_vehivleTab)
        .Field("_vehiclePreview", &RoomShopPopup::_vehiclePreview)
        .Field("ShopVehicleItems", &RoomShopPopup::ShopVehicleItems)
        .Method("OnOpen", &RoomShopPopup::OnOpen)
        .Method("OnClose", &RoomShopPopup::OnClose)
        .Method("OnToggleChange", &RoomShopPopup::OnToggleChange);
}

void RoomShopPopup::InitData() {
    VehicleWardrobe& wardrobe = VehicleWardrobe::Current();
    engine::Ref<RoomShopPopup> self = ref<RoomShopPopup>();
    wardrobe.onCellsChanged = [self] {
        if (RoomShopPopup* p = self.get()) p->UpdateCells();
    };
    wardrobe.InitData();
    UpdateCells();
}

void RoomShopPopup::ChangeVehicle(VehicleType vehicleType) { VehicleWardrobe::Current().ChangeVehicle(vehicleType); }

void RoomShopPopup::UpdateCells() {
    for (auto& c : ShopVehicleItems)
        if (VehicleShopItem* cell = c.get()) cell->UpdateUI();
}

void RoomShopPopup::OnOpen() {
    gameObject().SetActive(true);
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    if (CoinContainer* coins = UIController::Instance()->CoinContainer.get()) coins->Hide();
    OnToggleChange(true);
}

void RoomShopPopup::OnClose() {
    if (engine::ui::CanvasGroup* group = _container.get()) group->alpha = 0;
    gameObject().SetActive(false);
    if (CoinContainer* coins = UIController::Instance()->CoinContainer.get()) coins->Show();
}

void RoomShopPopup::OnToggleChange(bool) {
    const bool on = _vehicleToggle && _vehicleToggle->isOn();
    Show(_vehivleTab, on);
    Show(_vehiclePreview, on);
}
