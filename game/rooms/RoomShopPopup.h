#pragma once
// The room shop: its one tab lists the vehicles the character rides in the
// rooms, beside a preview of the character on the worn one. Owning and
// wearing them is the vehicle wardrobe's (VehicleWardrobe).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/rewards/shop/ShopItem.h"
#include "game/rewards/shop/ShopTypes.h"

class RoomShopPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::ui::Toggle> _vehicleToggle;
    engine::Ref<engine::SceneObject> _vehivleTab, _vehiclePreview;
    std::vector<engine::Ref<ShopItem>> ShopVehicleItems;  // in catalogue order

    void InitData();
    void ChangeVehicle(VehicleType vehicleType);
    void UpdateCells();
    void OnOpen();
    void OnClose();
    void OnToggleChange(bool isOn);

    static void Describe(engine::TypeInfo<RoomShopPopup>& t);
};
