#pragma once
// The anger bar on the win popup. Every level passed for the first time adds
// a point; the bar shows the points of the current cycle of four as quarters,
// and the fourth point fills it, lights every gift marker and offers the
// anger reward popup, once per cycle in a run.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/rewards/anger/TrophyAngry.h"

class AngryProgression : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _angryFillImage;
    std::vector<engine::Ref<TrophyAngry>> Angries;
    static constexpr float duration = 1.5f;  // seconds of every fill tween
    int AmountFill = 0;                      // the points modulo 4 at the last update
    bool hasShow = false;                    // the full bar of this cycle was shown in this run

    // After the win popup added its first-pass point.
    void UpdateAngry();
    // Every marker off and the bar emptied: the reward was taken or declined.
    void ResetSprite();
    void UpdateUI(float fillAmount);

    static void Describe(engine::TypeInfo<AngryProgression>& t) {
        t.Field("_angryFillImage", &AngryProgression::_angryFillImage)
            .Field("Angries", &AngryProgression::Angries)
            .Field("AmountFill", &AngryProgression::AmountFill)
            .Field("hasShow", &AngryProgression::hasShow)
            .Method("UpdateAngry", &AngryProgression::UpdateAngry)
            .Method("ResetSprite", &AngryProgression::ResetSprite);
    }

private:
    void OfferReward();
};
