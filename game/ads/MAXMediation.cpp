/*
 * Runs the cycle of loading, showing and rewarding for the first mediation SDK. LoadAdsSettings
 * has to come before Initialize, since the ad unit id it fills decides which events are wired and
 * whether loading begins. Without a unit the SDK is still started, and a successful start sets
 * isInitialized but loads nothing. SDK events are queued and handled in the adapter's per-frame
 * update; close, failed show and failed load all lead back to LoadRewardedAd.
 */
#include "game/ads/MAXMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "game/ads/AdRevenue.h"
#include "game/ads/AdsBuildSettings.h"
#include "game/ads/AdsManager.h"
#include "sdk/Services.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::MAXMediation);

MAXMediation::MAXMediation() : RewardedAdapter(sdk::AdSdk::Mediation1) {}

void MAXMediation::Describe(engine::TypeInfo<MAXMediation>& t) {
    t.Field("isInitialized", &MAXMediation::isInitialized)
        .Field("retryRewardedAttempt", &MAXMediation::retryRewardedAttempt);
}

void MAXMediation::LoadAdsSettings() {
    maxSettings = MAXSettings::Load();
    rewardedAdUnitId = maxSettings.androidRewardedAdUnitID;
}

void MAXMediation::Initialize() {
    sdk::ads::RewardedAdSdk* ads = Sdk();
    // An SDK that is already started keeps the events it has: another call neither replaces them
    // nor starts it again.
    if (!ads || ads->IsStarted()) return;
    auto post = Poster();
    sdk::ads::RewardedAdEvents events;
    events.started = [post, this](bool ok, const std::string& error) {
        if (!ok) {
            engine::Log::Error("MAX failed to start: " + error);
            return;
        }
        // Success goes through the queue because OnStarted changes the adapter's fields, which
        // belong to the main thread; the failure above touches none and is logged on the spot.
        post([this] { OnStarted(); });
    };
    // The rewarded events are wired only for a configured unit: without one the network never loads.
    if (!rewardedAdUnitId.empty()) {
        events.loaded = [post, this](const std::string&, double revenue) {
            post([this, revenue] { OnLoaded(revenue); });
        };
        events.loadFailed = [post, this](const std::string&, const std::string& error) {
            post([this, error] { OnLoadFailed(error); });
        };
        events.rewardEarned = [post, this](const std::string&) {
            engine::Log::Debug("Rewarded ad received reward");
            post([this] {
                // Taken out of the field before the call: a second reward event finds nothing to
                // pay, and a callback stored by the reward itself is not wiped afterwards.
                Callback<> reward = std::move(OnRewardEarned);
                OnRewardEarned = nullptr;
                if (reward) reward();
            });
        };
        // Close and failed show both mean the current ad is finished with; loading here brings the
        // next one without the manager having to ask.
        events.closed = [post, this](const std::string&) { post([this] { LoadRewardedAd(); }); };
        events.showFailed = [post, this](const std::string&, const std::string&) {
            post([this] { LoadRewardedAd(); });
        };
        // The paid record is copied into the action, which outlives the reference the SDK passed.
        events.revenuePaid = [post, this](const sdk::ads::PaidRevenue& paid) {
            post([this, paid] { OnRevenuePaid(paid); });
        };
    }
    ads->SetEvents(std::move(events));
    ads->Start(rewardedAdUnitId);
}

void MAXMediation::OnStarted() {
    isInitialized = true;
    if (!rewardedAdUnitId.empty()) LoadRewardedAd();
}

void MAXMediation::LoadRewardedAd() {
    if (rewardedAdUnitId.empty()) return;
    engine::Log::Debug("Load Rewarded Ad");
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->LoadRewarded(rewardedAdUnitId);
}

void MAXMediation::OnLoaded(double revenue) {
    engine::Log::Debug("OnRewardedAdLoaded");
    retryRewardedAttempt = 0;
    if (AdsManager* manager = AdsManager::Instance())
        manager->RewardedAdCollection.Set(Key, revenue, engine::Time::time());
}

void MAXMediation::OnLoadFailed(const std::string& error) {
    engine::Log::Debug("OnRewardedAdLoadFailed: " + error);
    // Two failures in a row give attempt 2 and a wait of 4 seconds; a successful load in between
    // resets the count, and the wait is 2 seconds again.
    ++retryRewardedAttempt;
    After(RetryDelaySeconds(retryRewardedAttempt), [this] { LoadRewardedAd(); });
}

bool MAXMediation::IsRewardedAdReady() {
    sdk::ads::RewardedAdSdk* ads = Sdk();
    // The SDK's answer decides, not the manager's collection, whose entry stays there after its ad
    // has been shown.
    return ads && ads->IsRewardedReady(rewardedAdUnitId);
}

void MAXMediation::ShowRewardedAd(Callback<> onCompleted) {
    // Set before the show begins, so that the reward event has a callback to take.
    OnRewardEarned = std::move(onCompleted);
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->ShowRewarded(rewardedAdUnitId, "");
}

void MAXMediation::ShowMediationDebugger() { OpenDebugTool("MAX mediation debugger"); }

void MAXMediation::OnRevenuePaid(const sdk::ads::PaidRevenue& paid) {
    ReportMediationRevenue(adsbuild::kMaxPlatform, adsbuild::kMaxAttributionSource, paid.network, paid.adUnit,
                           paid.format, paid.placement, paid.adUnit, paid.amount);
}

}  // namespace KORVANE
