#pragma once
// The anger bar's reward popup: when the bar fills it offers one hat or skin
// for a rewarded video. Taking or declining it empties the bar for the next
// cycle of four wins.
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/rewards/shop/ShopData.h"

class RewardWinPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::SceneObject> _btnNothanks;
    // Points into the shipped catalogue, which lives for the whole run.
    const ShopData* _currentItem = nullptr;

    // Picks the offer; false when the player already owns every video item.
    bool CanOpen();
    // Shows the offer picked by CanOpen.
    void OnOpen();
    void OnClose();
    void TryGetRandomItem();
    void OnGetNow();
    void OnNoThanks();

    static void Describe(engine::TypeInfo<RewardWinPopup>& t) {
        t.Field("_container", &RewardWinPopup::_container)
            .Field("_icon", &RewardWinPopup::_icon)
            .Field("_btnNothanks", &RewardWinPopup::_btnNothanks)
            .Method("OnOpen", &RewardWinPopup::OnOpen)
            .Method("OnClose", &RewardWinPopup::OnClose)
            .Method("OnGetNow", &RewardWinPopup::OnGetNow)
            .Method("OnNoThanks", &RewardWinPopup::OnNoThanks);
    }

private:
    void ResetAngerBar();
};
