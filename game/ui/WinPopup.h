#pragma once
// The screen after a won level: shrinks the level, pays the first-pass
// reward, records the win and offers the ways onward (next, a 200-coin bonus
// for a video, replay, the level list, the room screen). When enough coins
// were earned, or once after level 30, the way onward leads through the rooms.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/crossads/CrossAdsEvent.h"

class EffectComplete;
class ShopUnlockItem;
class AngryProgression;

class WinPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<engine::SceneObject> _levelArea;
    engine::Ref<engine::SceneObject> effectWin;
    std::vector<engine::Ref<engine::Transform>> _scaleButtons;
    engine::Ref<engine::SceneObject> _getItButton;
    engine::Ref<KORVANE::CrossAdsEvent> _crossAds;
    engine::Ref<ShopUnlockItem> _shopUnlockItem;
    // The anger bar; the reward popup resets it through this field.
    engine::Ref<AngryProgression> _angryProgression;
    bool _checkoutSelect = false;
    bool Block = false;

    void OnOpen();
    void OnClose();
    void OnClickNextLevel();
    void OnClickGetIt();
    void OnClickNextLevelOnReplay();
    void OnClickReplayLevel();
    void OnClickSelectLevel();
    void OnClickBtnRoom();
    void NextLevel();
    // The automatic opening of the room screen on the way to the next level.
    void CheckOpenRoom();

    static void Describe(engine::TypeInfo<WinPopup>& t);

private:
    void ShrinkLevel();
};
