/*
 * Runs the popup that gives coins for a rewarded video. Opening it switches the game to the UI
 * state and shows the coin counter; closing it undoes each of these only under its own condition.
 * The video's callback starts the coin flight, and while coins fly the close button does nothing.
 */
#include "game/rewards/coins/ShopCoinPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/level/GameController.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/shop/ShopPopup.h"
#include "game/services/Bridge.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(ShopCoinPopup);

void ShopCoinPopup::OnOpen() {
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    gameObject().SetActive(true);
    if (GameController* gc = GameController::Existing()) gc->ChangeState(GameState::UI);
    if (UIController* ui = UIController::Existing())
        if (CoinContainer* coins = ui->CoinContainer.get()) coins->Show();
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->shopPopup);
}

void ShopCoinPopup::OnClickFreeAds() {
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->ShopCoin);
    Bridge* bridge = Bridge::Instance();
    if (!bridge) return;
    // The callback runs later, when the popup may be gone, so it captures a Ref and not this.
    engine::Ref<ShopCoinPopup> self = ref<ShopCoinPopup>();
    bridge->ShowRewardedAd(Callback<>([self] {
        UIController* ui = UIController::Existing();
        ShopCoinPopup* popup = self.get();
        if (!ui || !popup) return;
        engine::SceneObject* entry = popup->_coinAdsObj.get();
        ui->StartFlyViewCoin(entry ? entry->transform().position() : popup->transform().position(), FreeCoins);
    }));
}

void ShopCoinPopup::OnClickClose() {
    UIController* ui = UIController::Existing();
    // Only the button waits for the flight; a direct call to OnClose shuts the popup at once.
    if (ui && ui->IsFlyingCoin()) return;
    OnClose();
}

void ShopCoinPopup::OnClose() {
    if (engine::ui::CanvasGroup* group = _container.get()) group->alpha = 0;
    gameObject().SetActive(false);
    UIController* ui = UIController::Existing();
    if (ui) {
        ShopPopup* shop = ui->ShopPopup.get();
        if (shop && shop->gameObject().activeInHierarchy())
            if (CoinContainer* coins = ui->CoinContainer.get()) coins->Hide();
    }
    GameController* gc = GameController::Existing();
    // Play resumes only if there is a level object; with none, the state is left as it is.
    if (gc && gc->CurrentLevelObject()) gc->ChangeState(GameState::GamePlay);
}
