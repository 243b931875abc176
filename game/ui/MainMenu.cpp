/*
 * Drives the main menu: its settings group, its sound and music switches, and the buttons that
 * lead to levels, popups and rooms. OnOpen restores a known look with the settings group folded
 * and sets the UI state; OnClickPlay and GoToLevel close the menu and hand over to the HUD. Two
 * flags steer the settings group: one says whether it is open, the other blocks presses while it
 * moves. Awake gives the sound manager two callbacks, so changes made there show on the switches
 * here.
 */
#include "game/ui/MainMenu.h"

#include "engine/tween/TweenAnimation.h"
#include "game/daily/DailyPopup.h"
#include "game/foundation/TaskUtil.h"
#include "game/level/GameController.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rewards/shop/ShopPopup.h"
#include "game/rewards/spin/SpinPopup.h"
#include "game/rooms/RoomPopup.h"
#include "game/services/Bridge.h"
#include "game/ui/GamePlay.h"
#include "game/ui/ListLevel.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(MainMenu);

void MainMenu::Describe(engine::TypeInfo<MainMenu>& t) {
    t.Field("_btnCoinFree", &MainMenu::_btnCoinFree)
        .Field("_listSettingButton", &MainMenu::_listSettingButton)
        .Field("_soundImage", &MainMenu::_soundImage)
        .Field("_soundEnableSprite", &MainMenu::_soundEnableSprite)
        .Field("_soundDisableSprite", &MainMenu::_soundDisableSprite)
        .Field("_musicImage", &MainMenu::_musicImage)
        .Field("_musicEnableSprite", &MainMenu::_musicEnableSprite)
        .Field("_musicDisableSprite", &MainMenu::_musicDisableSprite)
        .Field("_notiImage", &MainMenu::_notiImage)
        .Field("_notiEnableSprite", &MainMenu::_notiEnableSprite)
        .Field("_notiDisableSprite", &MainMenu::_notiDisableSprite)
        .Field("DailyButton", &MainMenu::DailyButton)
        .Field("_crossAds", &MainMenu::_crossAds)
        .Method("OnSoundButtonClick", &MainMenu::OnSoundButtonClick)
        .Method("OnMusicButtonClick", &MainMenu::OnMusicButtonClick)
        .Method("OnSettingButtonClick", &MainMenu::OnSettingButtonClick)
        .Method("OnClickPlay", &MainMenu::OnClickPlay)
        .Method("GoToLevel", &MainMenu::GoToLevel)
        .Method("OnClickShopBtn", &MainMenu::OnClickShopBtn)
        .Method("OnClickBtnDaily", &MainMenu::OnClickBtnDaily)
        .Method("OnClickBtnRoom", &MainMenu::OnClickBtnRoom)
        .Method("OnClickBtnCoinFree", &MainMenu::OnClickBtnCoinFree)
        .Method("OnClickPrivacy", &MainMenu::OnClickPrivacy)
        .Method("OnClickSpinBtn", &MainMenu::OnClickSpinBtn)
        .Method("OnClickNotiBtn", &MainMenu::OnClickNotiBtn);
}

void MainMenu::Awake() {
    // The sound manager's silencing entry points refresh the two switches here
    // and ask which screen's music to play.
    if (SoundManager* sound = SoundManager::Existing()) {
        // The sound manager keeps these callbacks after Awake returns, so they test a Ref rather
        // than capture this.
        engine::Ref<MainMenu> self = ref<MainMenu>();
        sound->onSwitchesChanged = [self] {
            if (MainMenu* m = self.get()) {
                m->UpdateSoundState();
                m->UpdateMusicState();
            }
        };
        sound->screenOnShow = [self] {
            // The order decides: an active menu wins, then a level list that is showing, and
            // everything else counts as a running level.
            MainMenu* m = self.get();
            if (m && m->gameObject().activeInHierarchy()) return SoundManager::MusicPool::MainMenu;
            ListLevel* list = UIController::Instance() ? UIController::Instance()->SelectLevel.get() : nullptr;
            if (list && list->showing) return SoundManager::MusicPool::SelectLevel;
            return SoundManager::MusicPool::GamePlay;
        };
    }
}

void MainMenu::OnOpen() {
    gameObject().SetActive(true);
    // The menu can be closed with the group open or moving; flags and scales would otherwise carry
    // over.
    ResetZoomSetting();
    if (GameController* gc = GameController::Instance()) gc->ChangeState(GameState::UI);
    if (CoinContainer* coins = UIController::Instance()->CoinContainer.get()) coins->Show();
    TaskUtil::Delay(
        this,
        [this] {
            if (KORVANE::CrossAdsEvent* ads = _crossAds.get()) ads->ShowCrossAds();
        },
        0.5f);
    // ZoomOutSetting hides this button and ZoomInSetting brings it back, so a menu closed with the
    // group open needs it restored here.
    if (engine::SceneObject* daily = DailyButton.get()) daily->SetActive(true);
    if (DailyPopup* popup = UIController::Instance()->DailyPopup.get()) popup->CheckReward();
}

void MainMenu::OnClose() { gameObject().SetActive(false); }

// Folds the group at once, without animation, so the next settings press opens it.
void MainMenu::ResetZoomSetting() {
    settingGroupShowing = false;
    isPlaySettingAnim = false;
    for (const auto& button : _listSettingButton)
        if (engine::Transform* t = button.get()) t->setLocalScale({0, 0, 0});
}

// Without a sound manager the switch shows the disabled sprite; UpdateMusicState does the same.
void MainMenu::UpdateSoundState() {
    SoundManager* sound = SoundManager::Existing();
    if (engine::ui::Image* image = _soundImage.get())
        image->SetSprite(sound && sound->SoundEnable() ? _soundEnableSprite : _soundDisableSprite);
}

void MainMenu::UpdateMusicState() {
    SoundManager* sound = SoundManager::Existing();
    if (engine::ui::Image* image = _musicImage.get())
        image->SetSprite(sound && sound->MusicEnable() ? _musicEnableSprite : _musicDisableSprite);
}

void MainMenu::OnSoundButtonClick() {
    if (SoundManager* sound = SoundManager::Existing()) sound->SoundEnable(!sound->SoundEnable());
    UpdateSoundState();
}

void MainMenu::OnMusicButtonClick() {
    SoundManager* sound = SoundManager::Existing();
    if (sound) sound->MusicEnable(!sound->MusicEnable());
    UpdateMusicState();
    // Comes after the flip, so the background music is updated under the new setting.
    if (sound) sound->UpdateSoundBG();
}

void MainMenu::OnSettingButtonClick() {
    // Presses are dropped for 0.5 s after each opening or closing, which keeps "In" from starting
    // over a running "Out".
    if (isPlaySettingAnim) return;
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->settingButton);
    // Zooming out opens the group and zooming in folds it.
    if (settingGroupShowing)
        ZoomInSetting();
    else
        ZoomOutSetting();
}

namespace {
// Buttons that are gone or carry no TweenAnimation are skipped.
void RestartAnimations(const std::vector<engine::Ref<engine::Transform>>& buttons, const std::string& id) {
    for (const auto& button : buttons) {
        engine::Transform* t = button.get();
        if (!t) continue;
        if (auto* anim = t->gameObject().GetComponent<engine::TweenAnimation>()) anim->RestartById(id);
    }
}
}  // namespace

void MainMenu::ZoomOutSetting() {
    settingGroupShowing = true;
    isPlaySettingAnim = true;
    if (engine::SceneObject* daily = DailyButton.get()) daily->SetActive(false);
    RestartAnimations(_listSettingButton, "Out");
    // This timer releases the lock, not the animation's end, so an "Out" animation longer than 0.5
    // s needs a longer delay here.
    TaskUtil::Delay(this, [this] { isPlaySettingAnim = false; }, 0.5f);
}

// The daily button returns only after the delay, whereas ZoomOutSetting hides it at once, so it
// stays away while the setting buttons fold.
void MainMenu::ZoomInSetting() {
    settingGroupShowing = false;
    isPlaySettingAnim = true;
    RestartAnimations(_listSettingButton, "In");
    TaskUtil::Delay(
        this,
        [this] {
            isPlaySettingAnim = false;
            if (engine::SceneObject* daily = DailyButton.get()) daily->SetActive(true);
        },
        0.5f);
}

void MainMenu::OnClickNotiBtn() {
    engine::ui::Image* image = _notiImage.get();
    if (!image) return;
    // The image's sprite serves as the state: enabled turns to disabled, and any other sprite
    // turns to enabled.
    image->SetSprite(image->sprite == _notiEnableSprite ? _notiDisableSprite : _notiEnableSprite);
}

void MainMenu::OnClickPlay() {
    OnClose();
    GameController* gc = GameController::Instance();
    // The level is loaded before the HUD opens; the HUD's OnOpen then sets the state to GamePlay.
    gc->LoadLevel(gc->CurrentLevelID(), false);
    if (GamePlay* hud = UIController::Instance()->GamePlay.get()) hud->OnOpen();
}

// Unlike OnClickPlay it loads nothing and leaves the current level as it is.
void MainMenu::GoToLevel() {
    OnClose();
    if (GamePlay* hud = UIController::Instance()->GamePlay.get()) hud->OnOpen();
}

void MainMenu::OnClickShopBtn() {
    if (ShopPopup* shop = UIController::Instance()->ShopPopup.get()) shop->OnOpen();
}

void MainMenu::OnClickBtnDaily() {
    if (DailyPopup* popup = UIController::Instance()->DailyPopup.get()) popup->OnOpen();
}

void MainMenu::OnClickSpinBtn() {
    if (::SpinPopup* spin = UIController::Instance()->SpinPopup.get()) spin->OnOpen(true);
}

void MainMenu::OnClickBtnRoom() {
    UIController::Instance()->StartFadeScreen(Callback<>([] {
        if (RoomPopup* rooms = UIController::Instance()->RoomPopup.get()) rooms->OnOpen();
    }));
}

void MainMenu::OnClickPrivacy() {
    if (Bridge* bridge = Bridge::Instance()) bridge->PrivacyPolicy();
}

// Passes the same 50 as the HUD's free-coin button, but asks for the video at once, with no panel
// shown first.
void MainMenu::OnClickBtnCoinFree() {
    engine::Ref<MainMenu> self = ref<MainMenu>();
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowRewardedAd(Callback<>([self] {
            MainMenu* m = self.get();
            if (!m) return;
            engine::SceneObject* button = m->_btnCoinFree.get();
            UIController::Instance()->StartFlyViewCoin(
                button ? button->transform().position() : m->transform().position(), 50);
        }));
}
