/*
 * Runs the vehicle page of the room shop on top of the shared vehicle wardrobe. InitData ties the
 * wardrobe's change callback to UpdateCells, so a change of vehicle goes out through ChangeVehicle
 * and redraws come back by that callback. OnOpen and OnClose work as a pair: the first hides the
 * coin container, the second shows it again.
 */
#include "game/rooms/RoomShopPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(RoomShopPopup);

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* obj = o.get()) obj->SetActive(on);
}
}  // namespace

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
    // The callback holds a reference and resolves it on each call, so nothing is redrawn once the
    // popup no longer resolves. It is set before the wardrobe's InitData, so it is already in
    // place while that runs.
    wardrobe.onCellsChanged = [self] {
        if (RoomShopPopup* p = self.get()) p->UpdateCells();
    };
    wardrobe.InitData();
    // Each cell shows its vehicle's picture.
    for (auto& c : ShopVehicleItems)
        if (ShopItem* cell = c.get()) cell->SetData(cell->Data);
}

void RoomShopPopup::ChangeVehicle(VehicleType vehicleType) { VehicleWardrobe::Current().ChangeVehicle(vehicleType); }

void RoomShopPopup::UpdateCells() {
    for (auto& c : ShopVehicleItems)
        if (ShopItem* cell = c.get()) cell->UpdateUI();
}

void RoomShopPopup::OnOpen() {
    gameObject().SetActive(true);
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    if (CoinContainer* coins = UIController::Instance()->CoinContainer.get()) coins->Hide();
    OnToggleChange(true);
}

void RoomShopPopup::OnClose() {
    // Alpha goes back to 0 so that the next OnOpen fades in from transparent, not from the 1 the
    // last fade reached.
    if (engine::ui::CanvasGroup* group = _container.get()) group->alpha = 0;
    gameObject().SetActive(false);
    if (CoinContainer* coins = UIController::Instance()->CoinContainer.get()) coins->Show();
}

// The argument is ignored and the toggle itself is read, so the call from OnOpen cannot force the
// page on. With no toggle set, tab and preview both hide.
void RoomShopPopup::OnToggleChange(bool) {
    const bool on = _vehicleToggle && _vehicleToggle->isOn();
    Show(_vehivleTab, on);
    Show(_vehiclePreview, on);
}
