/*
 * Fades the popup in, pops its buttons in, and leads out through a skip or a replay. Both ways out
 * do their level change inside a fade callback and close the popup last. OnOpen records in
 * _checkoutSelect whether the lost level is the final one, and the skip uses that to choose
 * between the next level and the list.
 */
#include "game/ui/LosePopup.h"

#include "engine/tween/Tweens.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/GameController.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/services/Bridge.h"
#include "game/ui/GamePlay.h"
#include "game/ui/ListLevel.h"
#include "game/ui/PopupButtons.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(LosePopup);

void LosePopup::Describe(engine::TypeInfo<LosePopup>& t) {
    t.Field("_container", &LosePopup::_container)
        .Field("_levelArea", &LosePopup::_levelArea)
        .Field("_scaleButtons", &LosePopup::_scaleButtons)
        .Field("_checkoutSelect", &LosePopup::_checkoutSelect)
        .Method("OnOpen", &LosePopup::OnOpen)
        .Method("OnClose", &LosePopup::OnClose)
        .Method("OnClickSkipLevel", &LosePopup::OnClickSkipLevel)
        .Method("OnClickReplayLevel", &LosePopup::OnClickReplayLevel);
}

void LosePopup::OnOpen() {
    gameObject().SetActive(true);
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    // Taken on opening, so the answer cannot be affected by the NextLevelData call that the skip
    // makes before its fade.
    _checkoutSelect = GameController::Instance()->CurrentLevelID() == SectionSettings::TotalLevel;
    // The delay equals the length of the fade above, so the buttons start popping in as the popup
    // reaches full opacity.
    TaskUtil::Delay(this, [this] { StartRoutine(popup::PopInButtons(_scaleButtons)); }, 0.5f);
    if (CoinContainer* coins = UIController::Instance()->CoinContainer.get()) coins->Hide();
}

void LosePopup::OnClose() { popup::ResetOnClose(gameObject(), _container.get(), _levelArea, _scaleButtons); }

void LosePopup::OnClickSkipLevel() {
    engine::Ref<LosePopup> self = ref<LosePopup>();
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowRewardedAd(Callback<>([self] {
            // Runs as soon as the ad pays out, ahead of the fade; the screens change only in the
            // inner callback.
            GameController::Instance()->NextLevelData();
            UIController::Instance()->StartFadeScreen(Callback<>([self] {
                LosePopup* p = self.get();
                GameController* gc = GameController::Instance();
                if (!p || !gc) return;
                UIController* ui = UIController::Instance();
                if (p->_checkoutSelect) {
                    // No level follows the last one, so the id returns to 1, the level is removed
                    // and the list opens at its first row.
                    gc->CurrentLevelID(1);
                    gc->DestroyLevel();
                    if (ListLevel* list = ui->SelectLevel.get()) list->OnOpen(true, false);
                } else {
                    if (GamePlay* hud = ui->GamePlay.get()) hud->OnOpen();
                    gc->NextLevel();
                }
                p->OnClose();
            }));
        }));
}

void LosePopup::OnClickReplayLevel() {
    GameController::Instance()->IsReplayLevel(true);
    engine::Ref<LosePopup> self = ref<LosePopup>();
    UIController::Instance()->StartFadeScreen(Callback<>([self] {
        GameController* gc = GameController::Instance();
        if (GamePlay* hud = UIController::Instance()->GamePlay.get()) hud->OnOpen();
        // Passes the current ads flag on, so a level opened by video is reloaded as one. The HUD
        // has been opened just before, which puts the controller in the GamePlay state.
        gc->LoadLevel(gc->CurrentLevelID(), gc->IsPlayLevelAds());
        if (LosePopup* p = self.get()) p->OnClose();
    }));
}
