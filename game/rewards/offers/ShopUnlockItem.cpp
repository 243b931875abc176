#include "game/rewards/offers/ShopUnlockItem.h"

#include "engine/core/SceneObject.h"
#include "game/rewards/offers/ItemOffers.h"
#include "game/services/Bridge.h"
#include "game/ui/GamePlay.h"
#include "game/ui/UIController.h"
#include "game/ui/WinPopup.h"

ENGINE_COMPONENT(ShopUnlockItem);

namespace {

bool ShownAndEnabled(const engine::Component* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

void ShopUnlockItem::TryGetRandomItem() {
    _currentItem = PickRandomOffer(ShopWardrobe::Current());
    if (!_currentItem) {
        gameObject().SetActive(false);
        return;
    }
    if (engine::ui::Image* icon = _icon.get()) icon->SetSprite(_currentItem->IconUnlockPath);
    gameObject().SetActive(true);
}

void ShopUnlockItem::OnItemClick() {
    const ShopData* item = _currentItem;
    if (!item) return;
    // Where the offer was taken; the daily popup's suggestion is not counted.
    UIController* ui = UIController::Existing();
    if (Bridge* bridge = Bridge::Instance()) {
        if (ui && ShownAndEnabled(ui->GamePlay.get()))
            bridge->SendEventToFirebase("Item_Reward_GamePlay");
        else if (ui && ShownAndEnabled(ui->WinPopup.get()))
            bridge->SendEventToFirebase("Item_Reward_Win");
    }
    engine::Ref<ShopUnlockItem> self = ref<ShopUnlockItem>();
    ShopWardrobe::Current().UnlockByVideo(*item, Callback<>([self] {
        if (ShopUnlockItem* suggestion = self.get()) suggestion->gameObject().SetActive(false);
    }));
}

void ShopUnlockItem::RefreshHudSuggestion() {
    UIController* ui = UIController::Existing();
    GamePlay* hud = ui ? ui->GamePlay.get() : nullptr;
    if (ShopUnlockItem* suggestion = hud ? hud->_shopUnlockItem.get() : nullptr) suggestion->TryGetRandomItem();
}
