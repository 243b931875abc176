/*
 * Opens and closes the daily popup and keeps its two tabs and the menu badge in step. Opening
 * activates the object, picks a tab, then refreshes quests and calendar through CheckReward, which
 * ends by setting the badge. Closing may claim the calendar's day before the object is switched
 * off. A reference left unset makes its step a no-op and the rest still runs.
 */
#include "game/daily/DailyPopup.h"

#include "engine/tween/Tweens.h"
#include "game/daily/DailyQuestController.h"
#include "game/daily/DailyRewardController.h"
#include "game/rewards/offers/ShopUnlockItem.h"
#include "game/ui/UIToggle.h"

ENGINE_COMPONENT(DailyPopup);

void DailyPopup::Describe(engine::TypeInfo<DailyPopup>& t) {
    t.Field("_container", &DailyPopup::_container)
        .Field("DailyQuestController", &DailyPopup::DailyQuestController)
        .Field("DailyRewardController", &DailyPopup::DailyRewardController)
        .Field("_toggles", &DailyPopup::_toggles)
        .Field("_btnNotification", &DailyPopup::_btnNotification)
        .Field("_unlockRandomItem", &DailyPopup::_unlockRandomItem)
        .Method("OnOpen", &DailyPopup::OnOpen)
        .Method("OnClose", &DailyPopup::OnClose)
        .Method("OnToggleChange", &DailyPopup::OnToggleChange);
}

// False also for an index past the list, an unset tab or a tab without a toggle, so OnClose claims
// nothing when the calendar tab can't be read.
bool DailyPopup::TabOn(std::size_t index) const {
    if (index >= _toggles.size()) return false;
    const UIToggle* tab = _toggles[index].get();
    const engine::ui::Toggle* toggle = tab ? tab->Toggle() : nullptr;
    return toggle && toggle->isOn();
}

void DailyPopup::OnOpen() {
    // Active first, so the tab toggles belong to their group when they are set.
    gameObject().SetActive(true);
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    // The quest tab opens when something waits there, the calendar otherwise.
    // The tabs are an exclusive pair, so the one switched on leaves the other off.
    const ::DailyQuestController* quests = DailyQuestController.get();
    const bool questTab = quests && quests->IsClaimAvailable();
    if (_toggles.size() > 1) {
        UIToggle* tab = _toggles[questTab ? 1 : 0].get();
        if (tab) tab->IsOn(true);
    }
    OnToggleChange(false);
    CheckReward();
    if (ShopUnlockItem* suggestion = _unlockRandomItem.get()) suggestion->TryGetRandomItem();
}

void DailyPopup::OnClose() {
    if (engine::ui::CanvasGroup* group = _container.get()) group->SetAlpha(0);
    // Closing on the calendar claims the day waiting there.
    if (TabOn(0))
        if (::DailyRewardController* calendar = DailyRewardController.get()) calendar->ClaimWhenClose();
    gameObject().SetActive(false);
}

// Both controllers refresh before the badge is decided, since a quest answers CanClaim from the
// progress its last refresh stored.
void DailyPopup::CheckReward() {
    if (::DailyQuestController* quests = DailyQuestController.get()) quests->CheckReward();
    if (::DailyRewardController* calendar = DailyRewardController.get()) calendar->CheckReward(false);
    ShowHideNotification();
}

// The argument is ignored: the call is passed on to each tab that is set, so the value OnOpen
// hands in makes no difference.
void DailyPopup::OnToggleChange(bool) {
    for (const auto& t : _toggles)
        if (UIToggle* tab = t.get()) tab->OnToggleChange();
}

void DailyPopup::ShowHideNotification() {
    const ::DailyRewardController* calendar = DailyRewardController.get();
    const ::DailyQuestController* quests = DailyQuestController.get();
    // An unset controller counts as nothing waiting, and the quests are not asked once the
    // calendar says yes.
    const bool waiting = (calendar && calendar->ShowHideNotification()) || (quests && quests->ShowHideNotification());
    if (engine::SceneObject* badge = _btnNotification.get()) badge->SetActive(waiting);
}
