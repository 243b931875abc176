/*
 * Runs the in-level HUD: opening it puts the game in the GamePlay state, closing it goes back to
 * UI, and the level-list and replay buttons test that state before they leave or reload the level.
 * Hint and skip spend a stored counter when it is above 0; otherwise they hand the same action to
 * Bridge as the reward of a video. Fades and videos finish later, so their callbacks look the
 * controllers up again rather than keep pointers. Counters are read from SectionSettings, and
 * changes to them go through UIController.
 */
#include "game/ui/GamePlay.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/offers/ShopUnlockItem.h"
#include "game/rewards/shop/ShopPopup.h"
#include "game/services/Bridge.h"
#include "game/ui/ListLevel.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(GamePlay);

void GamePlay::Describe(engine::TypeInfo<GamePlay>& t) {
    t.Field("LevelName", &GamePlay::LevelName)
        .Field("BtnHint", &GamePlay::BtnHint)
        .Field("_hintVideo", &GamePlay::_hintVideo)
        .Field("_hintNumberText", &GamePlay::_hintNumberText)
        .Field("_skipLvVideo", &GamePlay::_skipLvVideo)
        .Field("_skipNumberText", &GamePlay::_skipNumberText)
        .Field("panelResult", &GamePlay::panelResult)
        .Field("panelResultBG", &GamePlay::panelResultBG)
        .Field("resultItem", &GamePlay::resultItem)
        .Field("title", &GamePlay::title)
        .Field("_btnCoinFree", &GamePlay::_btnCoinFree)
        .Field("_shopUnlockItem", &GamePlay::_shopUnlockItem)
        .Method("OnClickSelectLevel", &GamePlay::OnClickSelectLevel)
        .Method("OnClickReplayLevel", &GamePlay::OnClickReplayLevel)
        .Method("OnClickShopBtn", &GamePlay::OnClickShopBtn)
        .Method("OnClickFreeCoin", &GamePlay::OnClickFreeCoin)
        .Method("OnClickHint", &GamePlay::OnClickHint)
        .Method("OnClickSkip", &GamePlay::OnClickSkip);
}

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* obj = o.get()) obj->SetActive(on);
}

// A counter on a button: the number while there is one, else the video badge.
void ShowCounter(int count, const engine::Ref<engine::ui::TextLabel>& number, const engine::Ref<engine::SceneObject>& video) {
    // Count 2 shows "2" and hides the badge; at 0 the number is hidden with its old text and the
    // badge shows.
    if (engine::ui::TextLabel* label = number.get()) {
        if (count > 0) label->SetText(std::to_string(count));
        label->gameObject().SetActive(count > 0);
    }
    SetActive(video, count <= 0);
}

}  // namespace

// Counters are refreshed before the HUD is activated, so it appears with current numbers.
void GamePlay::OnOpen() {
    UpdateUIButtonHint();
    UpdateUIButtonSkip();
    UpdateUIButtonPowerUp();
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayBackgroundSound(sound->listMusicGamePlay);
    // The exits depend on this: OnClickSelectLevel and the replay callback both give up while the
    // state is UI.
    if (GameController* gc = GameController::Instance()) gc->ChangeState(GameState::GamePlay);
    gameObject().SetActive(true);
    if (ShopUnlockItem* suggestion = _shopUnlockItem.get()) suggestion->TryGetRandomItem();
    if (UIController* ui = UIController::Instance())
        if (CoinContainer* coins = ui->CoinContainer.get()) coins->Hide();
}

void GamePlay::OnClose() {
    if (SoundManager* sound = SoundManager::Existing()) sound->StopBackgroundSound();
    if (GameController* gc = GameController::Instance()) gc->ChangeState(GameState::UI);
    gameObject().SetActive(false);
}

void GamePlay::UpdateUIButtonHint() { ShowCounter(SectionSettings::Hint(), _hintNumberText, _hintVideo); }
void GamePlay::UpdateUIButtonSkip() { ShowCounter(SectionSettings::Skip(), _skipNumberText, _skipLvVideo); }
void GamePlay::UpdateUIButtonPowerUp() { (void)SectionSettings::PowerUp(); }  // stored, never shown

// True once the current level is won or lost, so a late press can't spend a hint or skip on a
// finished level. With no controller or no level it is false and the press goes on.
bool GamePlay::BlockClick() const {
    GameController* gc = GameController::Instance();
    Level* level = gc ? gc->CurrentLevel() : nullptr;
    return level && (level->IsWin() || level->IsLose());
}

void GamePlay::OnClickHint() {
    if (BlockClick()) return;
    if (SectionSettings::Hint() > 0) {
        UIController::Instance()->OnHintChanged(-1);
        GameController::Instance()->UseHint();
        return;
    }
    // The video pays for this hint, so the callback uses it without touching the counter.
    // OnClickSkip works the same way.
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowRewardedAd(Callback<>([] {
            if (GameController* gc = GameController::Instance()) gc->UseHint();
        }));
}

void GamePlay::OnClickSkip() {
    if (BlockClick()) return;
    if (SectionSettings::Skip() > 0) {
        UIController::Instance()->OnSkipChanged(-1);
        GameController::Instance()->SkipLevel();
        return;
    }
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowRewardedAd(Callback<>([] {
            if (GameController* gc = GameController::Instance()) gc->SkipLevel();
        }));
}

void GamePlay::OnClickSelectLevel() {
    GameController* gc = GameController::Instance();
    // Also swallows a second press: the first one sets the state to UI, so only one fade is
    // started.
    if (!gc || gc->IsState(GameState::UI)) return;
    // From now on a win reached during the fade is ignored.
    gc->ChangeState(GameState::UI);
    UIController::Instance()->StartFadeScreen(Callback<>([] {
        UIController* ui = UIController::Instance();
        if (ListLevel* list = ui->SelectLevel.get()) list->OnOpen(false, false);
        if (GameController* g = GameController::Instance()) g->DestroyLevel();
    }));
}

void GamePlay::OnClickReplayLevel() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    gc->IsReplayLevel(true);
    UIController::Instance()->StartFadeScreen(Callback<>([] {
        GameController* g = GameController::Instance();
        // Tested here and not at the press, because the player can leave while the fade runs; once
        // OnClickSelectLevel has set UI, a reload would bring a level back behind the list.
        if (!g || g->IsState(GameState::UI)) return;
        g->LoadLevel(g->CurrentLevelID(), false);
    }));
}

void GamePlay::OnClickShopBtn() {
    if (ShopPopup* shop = UIController::Instance()->ShopPopup.get()) shop->OnOpen();
}

// Timeline from the press: the item reaches full size at 0.5 s, the video is requested at 0.625 s,
// the backdrop starts to fade at 1.7 s and the panel closes at 1.95 s. The closing has its own
// timer and does not wait for the reward.
void GamePlay::OnClickFreeCoin() {
    SetActive(panelResult, true);
    SetActive(resultItem, true);
    UIController* ui = UIController::Instance();
    if (CoinContainer* coins = ui->CoinContainer.get()) coins->Show();
    if (engine::ui::Image* bg = panelResultBG.get()) engine::Tweens::Fade(*bg, 0.8f, 0.5f).SetEase(engine::Ease::OutExpo);
    engine::SceneObject* item = resultItem.get();
    if (!item) return;
    // The steps below outlast this call, so they hold a Ref and test it instead of capturing this.
    engine::Ref<GamePlay> self = ref<GamePlay>();
    engine::Tweens::Scale(item->transform(), engine::Vec3{1, 1, 1}, 0.5f)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete([self] {
            TaskUtil::Delay(0.125f, Callback<>([self] {
                if (Bridge* bridge = Bridge::Instance()) bridge->ShowRewardedAd(Callback<>([self] {
                        GamePlay* hud = self.get();
                        UIController* u = UIController::Instance();
                        if (!hud || !u) return;
                        engine::SceneObject* button = hud->_btnCoinFree.get();
                        // Coins start from the button, or from the HUD's own position when no
                        // button is set.
                        u->StartFlyViewCoin(button ? button->transform().position() : hud->transform().position(), 50);
                    }));
            }));
            TaskUtil::Delay(1.2f, Callback<>([self] {
                GamePlay* hud = self.get();
                engine::ui::Image* bg = hud ? hud->panelResultBG.get() : nullptr;
                if (!bg) return;
                engine::Tweens::Fade(*bg, 0, 0.25f).SetEase(engine::Ease::InExpo).OnComplete([self] {
                    GamePlay* h = self.get();
                    if (!h) return;
                    if (UIController* u = UIController::Instance())
                        if (CoinContainer* coins = u->CoinContainer.get()) coins->Hide();
                    SetActive(h->panelResult, false);
                    SetActive(h->resultItem, false);
                });
            }));
        });
}
