#pragma once
// The daily popup: the reward calendar on one tab, the daily quests with
// their trophy chests on the other, and the menu's badge that tells the
// player something can be claimed on either.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

class DailyQuestController;
class DailyRewardController;
class ShopUnlockItem;
class UIToggle;

class DailyPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<::DailyQuestController> DailyQuestController;
    engine::Ref<::DailyRewardController> DailyRewardController;
    std::vector<engine::Ref<UIToggle>> _toggles;  // 0 the calendar, 1 the quests
    engine::Ref<engine::SceneObject> _btnNotification;
    engine::Ref<ShopUnlockItem> _unlockRandomItem;

    void OnOpen();
    void OnClose();
    void CheckReward();
    void OnToggleChange(bool isOn);
    void ShowHideNotification();
    bool IsOpen() const { return gameObject().activeInHierarchy(); }

    static void Describe(engine::TypeInfo<DailyPopup>& t);

private:
    bool TabOn(std::size_t index) const;
};
