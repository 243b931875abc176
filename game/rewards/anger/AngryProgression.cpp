#include "game/rewards/anger/AngryProgression.h"

#include "engine/tween/Tweens.h"
#include "game/foundation/SectionSettings.h"
#include "game/foundation/TaskUtil.h"
#include "game/rewards/offers/RewardWinPopup.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(AngryProgression);

void AngryProgression::UpdateAngry() {
    const int count = SectionSettings::AmountAngryWinLevel();
    AmountFill = count % 4;
    // A full bar already shown in this cycle stays as the reward popup left
    // it, gifts included: lighting them over an emptied bar would say the
    // reward is still to come.
    if (count > 0 && AmountFill == 0 && hasShow) return;
    for (const auto& marker : Angries)
        if (TrophyAngry* m = marker.get()) m->UpdateSprite();
    // Before the first point the bar is empty: a count of 0 is no full cycle.
    if (count <= 0) {
        UpdateUI(0);
        return;
    }
    switch (AmountFill) {
        case 0:
            UpdateUI(1);
            hasShow = true;
            OfferReward();
            break;
        case 1:
            hasShow = false;
            UpdateUI(0.25f);
            break;
        case 2: UpdateUI(0.5f); break;
        default: UpdateUI(0.75f); break;
    }
}

void AngryProgression::OfferReward() {
    // The bar is filling; the popup follows 1.5 s later, as it ends.
    engine::Ref<AngryProgression> self = ref<AngryProgression>();
    TaskUtil::Delay(1.0f, Callback<>([self] {
        UIController* ui = UIController::Existing();
        RewardWinPopup* popup = ui ? ui->PopupRewardWin.get() : nullptr;
        if (!popup || !popup->CanOpen()) return;
        AngryProgression* bar = self.get();
        if (!bar || !bar->gameObject().activeInHierarchy()) return;
        engine::Ref<RewardWinPopup> reward = popup->ref<RewardWinPopup>();
        TaskUtil::Delay(bar, [reward] {
            if (RewardWinPopup* p = reward.get()) p->OnOpen();
        }, 0.5f);
    }));
}

void AngryProgression::ResetSprite() {
    for (const auto& marker : Angries)
        if (TrophyAngry* m = marker.get()) m->ResetSprite();
    UpdateUI(0);
}

void AngryProgression::UpdateUI(float fillAmount) {
    engine::ui::Image* fill = _angryFillImage.get();
    if (!fill) return;
    engine::Tweens::Fill(*fill, fillAmount, duration);
}
