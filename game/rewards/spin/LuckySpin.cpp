/*
 * Runs the lucky spin from tap to prize: a rewarded video leads to Spin, the wheel's end callback
 * stores the prize in current_, and Collect hands it out and resets the wheel. Callbacks that may
 * outlive this object test alive_ first.
 */
#include "game/rewards/spin/LuckySpin.h"

#include "engine/core/Log.h"
#include "game/services/Bridge.h"

LuckySpin::LuckySpin(engine::Ref<engine::ui::PrizeWheel> wheel) : wheel_(std::move(wheel)) {}

void LuckySpin::OnClickSpin() {
    if (isSpinning_) return;
    Bridge* bridge = Bridge::Instance();
    if (!bridge) {
        engine::Log::Warning("No bridge to show the lucky spin's video through");
        return;
    }
    bridge->SendEventToFirebase("Lucky_Spin");
    std::weak_ptr<int> alive = alive_;
    bridge->ShowRewardedAd(Callback<>([this, alive] {
        if (!alive.expired()) Spin();
    }));
}

void LuckySpin::Spin() {
    engine::ui::PrizeWheel* wheel = wheel_.get();
    // The flag is set only here, so two taps before a video ends both pass OnClickSpin; this
    // second test stops a spin while another runs.
    if (!wheel || isSpinning_) return;
    isSpinning_ = true;
    std::weak_ptr<int> alive = alive_;
    wheel->SetOnSpinStart([this, alive] {
        if (!alive.expired() && onSpinStart) onSpinStart();
    });
    wheel->SetOnSpinEnd([this, alive](const engine::ui::PrizeWheelPiece& piece) {
        if (alive.expired()) return;
        RewardSpin* prize = RewardSpin::Of(piece);
        // A piece without a prize clears the earlier one, so Collect cannot hand that out again.
        current_ = prize ? prize->ref<RewardSpin>() : engine::Ref<RewardSpin>();
        if (!prize) engine::Log::Error("The lucky spin landed on a piece without a prize");
        if (prize && onResult) onResult(*prize);
        // Cleared after onResult, so a spin requested from inside that handler is refused.
        isSpinning_ = false;
    });
    if (!wheel->Spin()) isSpinning_ = false;  // no pieces: logged by the wheel, the popup stays usable
}

void LuckySpin::Collect(Callback<> closePanel) {
    RewardSpin* prize = current_.get();
    if (!prize) {
        closePanel();
        return;
    }
    // A skin prize closes the panel here, after InitNewItemSkin; other prizes pass the closing on
    // to Rewarded.
    if (prize->rewardType == RewardSpin::RewardType::Skin) {
        prize->Rewarded(nullptr);
        prize->InitNewItemSkin();
        closePanel();
    } else {
        prize->Rewarded(closePanel);
    }
    if (engine::ui::PrizeWheel* wheel = wheel_.get()) wheel->Reset();
}
