#pragma once
// The lucky spin's turn of play without its screen: each spin costs one
// rewarded video, the wheel turns and lands on a piece, the screen shows the
// prize, and Collect grants it. The spin popup owns one and draws around it.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/PrizeWheel.h"
#include "game/foundation/Callback.h"
#include "game/rewards/spin/RewardSpin.h"

class LuckySpin {
public:
    explicit LuckySpin(engine::Ref<engine::ui::PrizeWheel> wheel);
    LuckySpin(const LuckySpin&) = delete;
    LuckySpin& operator=(const LuckySpin&) = delete;

    // While the wheel turns the popup can neither close nor spin again.
    bool isSpinning() const { return isSpinning_; }
    // The prize of the last spin (null before the first).
    RewardSpin* currentRewardSpin() const { return current_.get(); }

    std::function<void()> onSpinStart;           // the wheel starts turning: hide the buttons
    std::function<void(RewardSpin&)> onResult;  // the wheel stopped on this prize: show it

    // Sends "Lucky_Spin" and shows a rewarded video; only a video watched to
    // the end spins the wheel. Ignored while a spin runs.
    void OnClickSpin();
    // Grants the shown prize. `closePanel` runs once the screen may close the
    // result: when the coins have flown, 1 s after skips or hints, at once for
    // an item (after the item piece has chosen its next item). The wheel is then
    // ready for the next spin.
    void Collect(Callback<> closePanel);

private:
    void Spin();
    engine::Ref<engine::ui::PrizeWheel> wheel_;
    engine::Ref<RewardSpin> current_;
    bool isSpinning_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
