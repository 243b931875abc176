/*
 * Offers one random item for a video once the anger bar is full. CanOpen picks the item and must
 * run before OnOpen, which shows its icon. Accepting starts the unlock, whose callback closes the
 * popup; refusing closes it directly. Both ways empty the anger bar on the win popup.
 */
#include "game/rewards/offers/RewardWinPopup.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/TaskUtil.h"
#include "game/rewards/anger/AngryProgression.h"
#include "game/rewards/offers/ItemOffers.h"
#include "game/rewards/offers/ShopUnlockItem.h"
#include "game/rewards/shop/Wardrobe.h"
#include "game/services/Bridge.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WinPopup.h"

ENGINE_COMPONENT(RewardWinPopup);

// Each call draws again and replaces the stored offer, so calling it while the popup is open could
// make OnGetNow unlock another item than the icon shows.
bool RewardWinPopup::CanOpen() {
    _currentItem = PickRandomOffer(ShopWardrobe::Current());
    return _currentItem != nullptr;
}

void RewardWinPopup::OnOpen() {
    gameObject().SetActive(true);
    TaskUtil::Delay(this, [] {
        if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->ShopGiftShow);
    }, 0.5f);
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    // The refusal comes a little later, so the offer is seen first.
    if (engine::SceneObject* refuse = _btnNothanks.get()) {
        // Growth starts at 3 s and lasts 0.5 s, so full size comes at 3.5 s.
        refuse->transform().setLocalScale({0, 0, 0});
        engine::Ref<engine::SceneObject> button = _btnNothanks;
        TaskUtil::Delay(this, [button] {
            if (engine::SceneObject* b = button.get()) engine::Tweens::Scale(b->transform(), 1, 0.5f).SetLink(b->ref());
        }, 3.0f);
    }
    TryGetRandomItem();
}

void RewardWinPopup::TryGetRandomItem() {
    if (engine::ui::Image* icon = _icon.get()) icon->SetSprite(_currentItem ? _currentItem->IconUnlockPath : std::string());
}

void RewardWinPopup::OnClose() {
    if (engine::ui::CanvasGroup* group = _container.get()) {
        // A fade still running would raise the alpha again after it is set to 0.
        engine::Tweens::KillTweensOf(group);
        group->alpha = 0;
    }
    gameObject().SetActive(false);
}

void RewardWinPopup::OnGetNow() {
    const ShopData* item = _currentItem;
    if (!item) {
        engine::Log::Warning("The reward popup has no offer to give");
        OnNoThanks();
        return;
    }
    engine::Ref<RewardWinPopup> self = ref<RewardWinPopup>();
    ShopWardrobe::Current().UnlockByVideo(*item, Callback<>([self] {
        if (RewardWinPopup* p = self.get()) p->OnClose();
        ShopUnlockItem::RefreshHudSuggestion();
    }));
    if (Bridge* bridge = Bridge::Instance()) bridge->SendEventToFirebase("Item_Reward_Popup");
    ResetAngerBar();
}

void RewardWinPopup::OnNoThanks() {
    OnClose();
    ResetAngerBar();
}

// ResetSprite leaves hasShow set, so at 4 points (4 % 4 = 0) a further UpdateAngry returns early
// and keeps the bar empty.
void RewardWinPopup::ResetAngerBar() {
    if (::WinPopup* win = UIController::Instance()->WinPopup.get())
        if (AngryProgression* bar = win->_angryProgression.get()) bar->ResetSprite();
}
