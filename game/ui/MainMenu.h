#pragma once
// The main menu: play, the shop, the daily rewards, the rooms, the lucky spin,
// free coins for a video, and a settings group (sound, music, notifications,
// privacy) that expands and collapses.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/ads/crossads/CrossAdsEvent.h"

class MainMenu : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _btnCoinFree;
    std::vector<engine::Ref<engine::Transform>> _listSettingButton;
    engine::Ref<engine::ui::Image> _soundImage;
    std::string _soundEnableSprite, _soundDisableSprite;
    engine::Ref<engine::ui::Image> _musicImage;
    std::string _musicEnableSprite, _musicDisableSprite;
    engine::Ref<engine::ui::Image> _notiImage;
    std::string _notiEnableSprite, _notiDisableSprite;
    engine::Ref<engine::SceneObject> DailyButton;
    engine::Ref<KORVANE::CrossAdsEvent> _crossAds;
    bool settingGroupShowing = false;
    bool isPlaySettingAnim = false;

    void OnOpen();
    void OnClose();
    void ResetZoomSetting();
    void UpdateSoundState();
    void UpdateMusicState();

    void OnSoundButtonClick();
    void OnMusicButtonClick();
    void OnSettingButtonClick();
    void OnClickPlay();
    void GoToLevel();
    void OnClickShopBtn();
    void OnClickBtnDaily();
    void OnClickBtnRoom();
    void OnClickBtnCoinFree();
    void OnClickPrivacy();
    void OnClickSpinBtn();
    void OnClickNotiBtn();

    static void Describe(engine::TypeInfo<MainMenu>& t);

protected:
    void Awake() override;

private:
    void ZoomOutSetting();
    void ZoomInSetting();
};
