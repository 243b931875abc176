#pragma once
// The room shop: its one tab lists the vehicles the character rides in the
// rooms, beside a preview of the character on the worn one. Owning and
// wearing them is the vehicle wardrobe's (VehicleWardrobe).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/rewards/shop/ShopTypes.h"

// One vehicle cell: locked (with the video badge), owned, or worn (ticked).
class VehicleShopItem : public engine::Component {
public:
    VehicleType VehicleID = VehicleType::Normal;
    engine::Ref<engine::ui::Image> _image;
    std::string _spriteLock, _spriteActive, _spriteUse;
    engine::Ref<engine::SceneObject> _adsIcon, _tickIcon, _bonusIcon;

    void UpdateUI();
    void OnItemClick();

    static void Describe(engine::TypeInfo<VehicleShopItem>& t);
};

class RoomShopPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::ui::Toggle> _vehicleToggle;
    engine::Ref<engine::SceneObject> _vehivleTab, _vehiclePreview;
    std::vector<engine::Ref<VehicleShopItem>> ShopVehicleItems;  // in catalogue order

    void InitData();
    void ChangeVehicle(VehicleType vehicleType);
    void UpdateCells();
    void OnOpen();
    void OnClose();
    void OnToggleChange(bool isOn);

    static void Describe(engine::TypeInfo<RoomShopPopup>& t);
};
