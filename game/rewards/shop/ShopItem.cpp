#include "game/rewards/shop/ShopItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/rewards/offers/ShopUnlockItem.h"
#include "game/rewards/shop/ShopCatalogue.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/rewards/spin/SpinPopup.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(ShopItem);

bool engine::FieldCodec<std::shared_ptr<const ShopData>>::Read(const Json& j, std::shared_ptr<const ShopData>& v,
                                                               LoadContext& c) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (!j.is_string()) return c.Fail("expected the path of a shop item");
    const std::string path = j.get<std::string>();
    // The catalogue's own record, so that the cell and the wardrobe speak of one item.
    const auto catalogue = ShopCatalogue::Shipped();
    for (const auto* list : {&catalogue->Items(), &catalogue->Vehicles()})
        for (const auto& item : *list)
            if (item->path == path) {
                v = item;
                return true;
            }
    v = ShopData::Load(path);
    if (!v) return c.Fail("no shop item at " + path);
    return true;
}

void ShopItem::Describe(engine::TypeInfo<ShopItem>& t) {
    t.Field("Data", &ShopItem::Data)
        .Field("_image", &ShopItem::_image)
        .Field("_icon", &ShopItem::_icon)
        .Field("_spriteLock", &ShopItem::_spriteLock)
        .Field("_spriteActive", &ShopItem::_spriteActive)
        .Field("_spriteUse", &ShopItem::_spriteUse)
        .Field("_adsIcon", &ShopItem::_adsIcon)
        .Field("_tickIcon", &ShopItem::_tickIcon)
        .Field("_SpinIcon", &ShopItem::_SpinIcon)
        .Field("_bonusIcon", &ShopItem::_bonusIcon)
        .Method("UpdateUI", &ShopItem::UpdateUI)
        .Method("OnItemClick", &ShopItem::OnItemClick);
}

namespace {

void Show(const engine::Ref<engine::SceneObject>& badge, bool on) {
    if (engine::SceneObject* o = badge.get()) o->SetActive(on);
}

bool IsVehicle(const ShopData& d) { return d.Type == ShopItemType::Vehicle; }

}  // namespace

void ShopItem::SetData(std::shared_ptr<const ShopData> data) {
    Data = std::move(data);
    if (engine::ui::Image* icon = _icon.get()) icon->SetSprite(Data ? Data->IconUnlockPath : std::string());
    UpdateUI();
}

void ShopItem::UpdateUI() {
    Show(_adsIcon, false);
    Show(_tickIcon, false);
    Show(_SpinIcon, false);
    Show(_bonusIcon, false);
    if (!Data) return;
    const ShopCellLook look =
        IsVehicle(*Data) ? VehicleWardrobe::Current().LookOf(*Data) : ShopWardrobe::Current().LookOf(*Data);
    const std::string& picture = look.state == ShopCellState::Equipped ? _spriteUse
                                 : look.state == ShopCellState::Owned  ? _spriteActive
                                                                       : _spriteLock;
    if (engine::ui::Image* image = _image.get()) image->SetSprite(picture);
    Show(_tickIcon, look.tick);
    Show(_adsIcon, look.ads);
    Show(_SpinIcon, look.spin);
    Show(_bonusIcon, look.bonus);
}

bool ShopItem::IsLock() const {
    if (!Data) return false;
    return IsVehicle(*Data) ? VehicleWardrobe::Current().IsLock(*Data) : ShopWardrobe::Current().IsLock(*Data);
}

void ShopItem::OnItemClick() {
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->SellectItemOnShop);
    if (!Data) return;
    if (IsVehicle(*Data)) {
        VehicleWardrobe& vehicles = VehicleWardrobe::Current();
        switch (vehicles.ClickOf(*Data)) {
            case ShopClick::Equip: vehicles.ChangeVehicle(Data->VehicleID); break;
            case ShopClick::WatchVideo: vehicles.UnlockByVideo(*Data); break;
            default: break;
        }
        return;
    }
    ShopWardrobe& shop = ShopWardrobe::Current();
    switch (shop.ClickOf(*Data)) {
        case ShopClick::Nothing: break;
        case ShopClick::Equip: shop.Equip(*Data); break;
        case ShopClick::OpenSpin:
            if (UIController* ui = UIController::Instance())
                if (SpinPopup* spin = ui->SpinPopup.get()) spin->OnOpen(false);
            break;
        case ShopClick::WatchVideo: shop.UnlockByVideo(*Data, Callback<>(&ShopUnlockItem::RefreshHudSuggestion)); break;
    }
}
