#include "game/rewards/offers/ShopUnlockPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/TaskUtil.h"
#include "game/rewards/offers/ItemOffers.h"
#include "game/rewards/offers/ShopUnlockItem.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/services/Bridge.h"
#include "game/ui/SoundManager.h"

ENGINE_COMPONENT(ShopUnlockPopup);

bool ShopUnlockPopup::CanOpen() {
    _currentItem = PickRandomOffer(ShopWardrobe::Current());
    return _currentItem != nullptr;
}

void ShopUnlockPopup::OnOpen() {
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->ShopGiftShow);
    gameObject().SetActive(true);
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    // A refusal is only offered after a moment with the gift.
    if (engine::SceneObject* loseIt = _btnLoseIt.get()) {
        loseIt->transform().setLocalScale({0, 0, 0});
        engine::Ref<engine::SceneObject> button = _btnLoseIt;
        TaskUtil::Delay(
            this,
            [button] {
                if (engine::SceneObject* b = button.get())
                    engine::Tweens::Scale(b->transform(), engine::Vec3{1, 1, 1}, 0.5f);
            },
            3.0f);
    }
    TryGetRandomItem();
}

void ShopUnlockPopup::OnClose() {
    if (engine::ui::CanvasGroup* group = _container.get()) group->alpha = 0;
    gameObject().SetActive(false);
}

void ShopUnlockPopup::TryGetRandomItem() {
    if (engine::ui::Image* icon = _icon.get()) icon->SetSprite(_currentItem ? _currentItem->IconUnlockPath : std::string());
}

void ShopUnlockPopup::OnGetIt() {
    const ShopData* item = _currentItem;
    Bridge* bridge = Bridge::Instance();
    if (!item || !bridge) return;
    engine::Ref<ShopUnlockPopup> self = ref<ShopUnlockPopup>();
    ShopWardrobe::Current().UnlockByVideo(*item, Callback<>([self] {
        if (ShopUnlockPopup* popup = self.get()) popup->OnClose();
        ShopUnlockItem::RefreshHudSuggestion();
    }));
    // Counted as soon as the player asks, whatever the video does.
    bridge->SendEventToFirebase("Item_Reward_Popup");
}
