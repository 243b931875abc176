/*
 * Connects the screens with the player's stored counts and runs the effects that lie over the
 * screens. OnStart picks the first screen; the On...Changed methods store a new count and then
 * tell the views that show it. StartFlyViewCoin credits coins through OnCoinChanged and animates
 * them afterwards. The full-screen fade is driven by tweens, while the popup panel is driven by
 * routines that share the handle panelFade_, so one panel fade replaces another. Screens are
 * looked up through Refs at each use, and most calls skip one that is not set.
 */
#include "game/ui/UIController.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/daily/DailyPopup.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/GameController.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/coins/FlyViewManager.h"
#include "game/rewards/coins/ShopCoinPopup.h"
#include "game/rewards/offers/RewardWinPopup.h"
#include "game/rewards/offers/ShopUnlockPopup.h"
#include "game/rewards/shop/ShopPopup.h"
#include "game/rewards/spin/SpinPopup.h"
#include "game/rooms/RoomPopup.h"
#include "game/rooms/RoomShopPopup.h"
#include "game/rooms/care/BrushteethPopup.h"
#include "game/ui/GamePlay.h"
#include "game/ui/ListLevel.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LosePopup.h"
#include "game/ui/MainMenu.h"
#include "game/ui/NoInternetPopup.h"
#include "game/ui/SoundManager.h"
#include "game/ui/WinPopup.h"

ENGINE_COMPONENT(UIController);

void UIController::Describe(engine::TypeInfo<UIController>& t) {
    t.Field("GamePlay", &UIController::GamePlay)
        .Field("MainMenu", &UIController::MainMenu)
        .Field("SelectLevel", &UIController::SelectLevel)
        .Field("WinPopup", &UIController::WinPopup)
        .Field("LosePopup", &UIController::LosePopup)
        .Field("CoinContainer", &UIController::CoinContainer)
        .Field("LoadingPopup", &UIController::LoadingPopup)
        .Field("noInternetPopup", &UIController::noInternetPopup)
        .Field("FlyViewManager", &UIController::FlyViewManager)
        .Field("RoomPopup", &UIController::RoomPopup)
        .Field("RoomShopPopup", &UIController::RoomShopPopup)
        .Field("BrushteethPopup", &UIController::BrushteethPopup)
        .Field("SpinPopup", &UIController::SpinPopup)
        .Field("DailyPopup", &UIController::DailyPopup)
        .Field("PopupRewardWin", &UIController::PopupRewardWin)
        .Field("_panelPopup", &UIController::_panelPopup)
        .Field("_fadeScreen", &UIController::_fadeScreen)
        .Field("ShopPopup", &UIController::ShopPopup)
        .Field("ShopUnlockPopup", &UIController::ShopUnlockPopup)
        .Field("ShopCoinPopup", &UIController::ShopCoinPopup)
        .Method("FadeInPanel", &UIController::FadeInPanel)
        .Method("FadeOutPanel", &UIController::FadeOutPanel);
}

// The catalogues exist before any screen opens: the shop first, then the rooms and the room shop.
void UIController::Awake() {
    if (::ShopPopup* shop = ShopPopup.get()) shop->InitData();
    if (::RoomPopup* rooms = RoomPopup.get()) rooms->InitializeData();
    if (::RoomShopPopup* roomShop = RoomShopPopup.get()) roomShop->InitData();
}

void UIController::OnStart() {
    GameController* gc = GameController::Instance();
    ::MainMenu* menu = MainMenu.get();
    // The menu is opened and its switch pictures are drawn on every start, even when one of the
    // branches below closes it again at once.
    if (menu) {
        menu->OnOpen();
        menu->UpdateSoundState();
        menu->UpdateMusicState();
    }
    // The flag is cleared before the level loads, so this branch is taken on one start only.
    if (SectionSettings::FirstOpen()) {
        // A new player goes straight into level 1.
        SectionSettings::FirstOpen(false);
        if (menu) menu->OnClose();
        if (::GamePlay* hud = GamePlay.get()) hud->OnOpen();
        gc->LoadLevel(gc->CurrentLevelID(), false);
    } else if (gc->CurrentLevelID() == SectionSettings::TotalLevel) {
        // A player who stands at the last level starts in the level list instead of the menu.
        if (ListLevel* list = SelectLevel.get()) list->OnOpen(true, false);
        if (menu) menu->OnClose();
    } else if (SoundManager* sound = SoundManager::Existing()) {
        sound->PlayBackgroundSound(sound->listMusicMainMenu);
    }
    // Runs after the first screen has been chosen, whichever branch that was.
    if (::DailyPopup* daily = DailyPopup.get()) daily->CheckReward();
}

void UIController::OnCoinChanged(int value, bool isUpdateCoinText) {
    // The new balance is stored first, because the counter and the room check below read it back
    // from the settings. `value` may be negative, for spending.
    SectionSettings::Coin(SectionSettings::AddCount(SectionSettings::Coin(), value));
    // Coins earned since the room screen last opened by itself; spending never lowers it.
    if (value > 0)
        if (GameController* gc = GameController::Instance())
            gc->TotalCoinEarned(SectionSettings::AddCount(gc->TotalCoinEarned(), value));
    if (isUpdateCoinText)
        if (::CoinContainer* coins = CoinContainer.get()) coins->UpdateCoinText(SectionSettings::Coin());
    if (::RoomPopup* rooms = RoomPopup.get()) rooms->CheckNotifitaion(SectionSettings::Coin());
}

void UIController::OnHintChanged(int value) {
    // Stored before the HUD is told, since the update call passes no number along; skips and
    // power-ups follow the same order.
    SectionSettings::Hint(SectionSettings::AddCount(SectionSettings::Hint(), value));
    if (::GamePlay* hud = GamePlay.get()) hud->UpdateUIButtonHint();
}

void UIController::OnSkipChanged(int value) {
    SectionSettings::Skip(SectionSettings::AddCount(SectionSettings::Skip(), value));
    if (::GamePlay* hud = GamePlay.get()) hud->UpdateUIButtonSkip();
}

void UIController::OnPowerUpChanged(int value) {
    SectionSettings::PowerUp(SectionSettings::AddCount(SectionSettings::PowerUp(), value));
    if (::GamePlay* hud = GamePlay.get()) hud->UpdateUIButtonPowerUp();
}

// The wallet is credited before any coin moves, so it is right even if the
// flight is cut short; the counter's text catches up when the last one lands.
void UIController::StartFlyViewCoin(engine::Vec3 startPosition, int coinEarned, Callback<> onCompleteFly,
                                    engine::Camera* targetCamera) {
    // Stays true through the flight and for half a second after the last coin has landed.
    isFlyingCoin_ = true;
    ::FlyViewManager* fly = FlyViewManager.get();
    ::CoinContainer* coins = CoinContainer.get();
    if (fly) {
        // The flight's text, target, camera and parent are all set before Collect starts it. They
        // are set anew for each flight, as the camera can differ from one call to the next.
        fly->StoreSth(coins ? coins->CoinText() : nullptr);
        fly->SetTargetTran(coins ? coins->CoinIcon() : nullptr);
        fly->TargetCamera(targetCamera ? targetCamera : engine::Camera::main());
        fly->FlyObjParent(&fly->transform());
    }
    // `false` leaves the counter's text alone for now; `landed` updates it.
    OnCoinChanged(coinEarned, false);
    engine::Ref<UIController> self = ref<UIController>();
    // The controller is held by Ref because the coins may land after it is gone; in that case
    // neither the text update nor onCompleteFly happens.
    Callback<> landed([self, onCompleteFly] {
        UIController* ui = self.get();
        if (!ui) return;
        if (::CoinContainer* c = ui->CoinContainer.get()) c->UpdateCoinText(SectionSettings::Coin());
        TaskUtil::Delay(ui,
                        [ui, onCompleteFly] {
                            // Cleared before the callback, so a callback that starts another
                            // flight does not have its new flag wiped.
                            ui->isFlyingCoin_ = false;
                            onCompleteFly();
                        },
                        0.5f);
    });
    // At most 25 coins fly, while the wallet gets the full amount: 100 earned sends 25 coins, 10
    // earned sends 10. Without a fly manager `landed` is called directly, so the caller still gets
    // its callback.
    if (fly)
        fly->Collect(std::min(coinEarned, 25), startPosition, landed);
    else
        landed();
}

void UIController::StartFadeScreen(Callback<> callback) {
    engine::ui::Image* fade = _fadeScreen.get();
    // With no fade image the callback runs at once, so whatever waits for the covered screen still
    // goes ahead.
    if (!fade) {
        callback();
        return;
    }
    fade->gameObject().SetActive(true);
    engine::Ref<UIController> self = ref<UIController>();
    engine::Tweens::Fade(*fade, 1, 0.45f).SetEase(engine::Ease::InBack).OnComplete([self, callback] {
        // EndFadeScreen only starts the fade back, so the callback right after it runs while the
        // image still covers the screen and can swap what lies beneath.
        if (UIController* ui = self.get()) ui->EndFadeScreen();
        callback();
    });
}

void UIController::EndFadeScreen() {
    engine::ui::Image* fade = _fadeScreen.get();
    if (!fade) return;
    engine::Ref<engine::ui::Image> image = _fadeScreen;
    engine::Tweens::Fade(*fade, 0, 0.45f).SetEase(engine::Ease::OutBack).OnComplete([image] {
        // Hidden only when the fade has finished; StartFadeScreen activates the object again.
        if (engine::ui::Image* i = image.get()) i->gameObject().SetActive(false);
    });
}

void UIController::FadeInPanel() {
    engine::ui::Image* panel = _panelPopup.get();
    if (!panel) return;
    panel->gameObject().SetActive(true);
    // The old fade has to stop first: a fade-out left running would reach its end and hide the
    // panel that was just shown.
    StopRoutine(panelFade_);
    panelFade_ = StartRoutine(FadeIn(190.0f / 255.0f, _panelPopup, 0.2f, nullptr));
}

void UIController::FadeInPanelForLoading() {
    engine::ui::Image* panel = _panelPopup.get();
    if (!panel) return;
    panel->gameObject().SetActive(true);
    StopRoutine(panelFade_);
    // Lighter and quicker than the popup version: alpha 150/255, about 0.59, in 0.1 s, against
    // 190/255, about 0.75, in 0.2 s.
    panelFade_ = StartRoutine(FadeIn(150.0f / 255.0f, _panelPopup, 0.1f, nullptr));
}

void UIController::FadeOutPanel() {
    if (!_panelPopup) return;
    engine::Ref<engine::ui::Image> image = _panelPopup;
    StopRoutine(panelFade_);
    // The object is hidden in the completion callback. If a fade-in replaces this routine first,
    // the callback does not run and the panel stays active.
    panelFade_ = StartRoutine(FadeOut(_panelPopup, 0.2f, Callback<>([image] {
        if (engine::ui::Image* i = image.get()) i->gameObject().SetActive(false);
    })));
}

// Always from alpha 0, whatever the image showed before.
engine::Routine UIController::FadeIn(float target, engine::Ref<engine::ui::Image> image, float time,
                                     Callback<> callback) {
    for (float elapsed = 0; elapsed < time; elapsed += engine::Time::deltaTime()) {
        // The image may be destroyed during a wait, so it is tested on each pass; leaving here
        // skips the callback.
        if (!image) co_return;
        image->SetAlpha(target * std::clamp(elapsed / time, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    if (!image) co_return;
    // The loop ends before `elapsed / time` is written as 1, so the exact target is set here.
    image->SetAlpha(target);
    callback();
}

// The last alpha written is that of the last frame before the end; the caller hides the object.
engine::Routine UIController::FadeOut(engine::Ref<engine::ui::Image> image, float time, Callback<> onComplete) {
    if (!image) co_return;
    // Starts from the alpha on show, so a fade-out that cuts into a fade-in does not jump. From
    // 0.4, the halfway point writes 0.2.
    const float a0 = image->GetAlpha();
    // `t` is the share of the time that has passed, not seconds: with a time of 0.2 s, a frame of
    // 0.02 s adds 0.1.
    for (float t = 0; t < 1; t += engine::Time::deltaTime() / time) {
        if (!image) co_return;
        image->SetAlpha(a0 * (1 - std::clamp(t, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    onComplete();
}
