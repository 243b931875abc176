/*
 * Keeps a rewarded video loaded through the second mediation SDK and passes its reward to the
 * caller's callback. LoadAdsSettings must run before Initialize, because the app key it fills
 * decides whether the SDK is started at all. The SDK callbacks only log or queue work; the
 * adapter's Update drains that queue, so the fields here change on the main thread. Start, close
 * and a failed show each ask for a load, and a failed load asks again after a growing delay.
 */
#include "game/ads/IronSourceMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdRevenue.h"
#include "game/ads/AdsBuildSettings.h"
#include "game/ads/AdsManager.h"
#include "sdk/Services.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::IronSourceMediation);

IronSourceMediation::IronSourceMediation() : RewardedAdapter(sdk::AdSdk::Mediation2) {}

void IronSourceMediation::Describe(engine::TypeInfo<IronSourceMediation>& t) {
    t.Field("appKey", &IronSourceMediation::appKey)
        .Field("retryRewardedAttempt", &IronSourceMediation::retryRewardedAttempt);
}

void IronSourceMediation::LoadAdsSettings() {
    ironSourceSettings = IronSourceSettings::Load();
    appKey = ironSourceSettings.androidAppKey;
}

void IronSourceMediation::EnableTestSuite() {
    if (appKey.empty()) return;
    testSuiteEnabled = true;
    engine::Log::Debug("IronSource metadata is_test_suite = enable");
}

void IronSourceMediation::LaunchTestSuite() {
    if (!appKey.empty()) OpenDebugTool("IronSource test suite");
}

void IronSourceMediation::Initialize() {
    if (appKey.empty()) {
        engine::Log::Debug("IronSource is not used.");
        return;
    }
    sdk::ads::RewardedAdSdk* ads = Sdk();
    if (!ads) return;
    auto post = Poster();
    sdk::ads::RewardedAdEvents events;
    // A failed start is only logged, so it does not set off the first load; a successful one goes
    // through the queue to OnStarted.
    events.started = [post, this](bool ok, const std::string& error) {
        if (!ok) {
            engine::Log::Error("IronSource failed to start: " + error);
            return;
        }
        post([this] { OnStarted(); });
    };
    events.loaded = [post, this](const std::string&, double revenue) { post([this, revenue] { OnReady(revenue); }); };
    events.loadFailed = [post, this](const std::string&, const std::string& error) {
        post([this, error] { OnLoadFailed(error); });
    };
    events.rewardEarned = [post, this](const std::string&) {
        engine::Log::Debug("Rewarded ad received reward");
        post([this] {
            // The callback is moved out and cleared before it runs, so a second reward event pays
            // nothing, and a reward that starts another show does not have its new callback wiped.
            Callback<> reward = std::move(OnRewardEarned);
            OnRewardEarned = nullptr;
            if (reward) reward();
        });
    };
    // A shown video is used up, so its close asks for the next one, just as a failed show does.
    // The reward arrives as an event of its own and does not depend on this one.
    events.closed = [post, this](const std::string&) { post([this] { LoadRewardedAd(); }); };
    events.showFailed = [post, this](const std::string&, const std::string&) { post([this] { LoadRewardedAd(); }); };
    // The paid record is copied into the queued action, because that runs after this callback has
    // returned.
    events.revenuePaid = [post](const sdk::ads::PaidRevenue& paid) {
        post([paid] {
            ReportMediationRevenue(adsbuild::kIronSourcePlatform, adsbuild::kIronSourceAttributionSource, paid.network,
                                   paid.adUnit, paid.format, paid.placement, paid.format, paid.amount);
        });
    };
    ads->SetEvents(std::move(events));
    // Rewarded videos load only when asked (manual loading): the adapter keeps one loaded itself.
    ads->Start(appKey);
}

void IronSourceMediation::OnStarted() { LoadRewardedAd(); }

void IronSourceMediation::LoadRewardedAd() {
    if (appKey.empty()) return;
    engine::Log::Debug("Load Rewarded Ad");
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->LoadRewarded(Placement);
}

void IronSourceMediation::OnReady(double revenue) {
    engine::Log::Debug("OnRewardedAdLoaded");
    // A success ends the run of failures, so the next failure waits 2 seconds again.
    retryRewardedAttempt = 0;
    if (AdsManager* manager = AdsManager::Instance())
        manager->RewardedAdCollection.Set(Key, revenue, engine::Time::time());
}

void IronSourceMediation::OnLoadFailed(const std::string& error) {
    engine::Log::Debug("OnRewardedAdLoadFailed: " + error);
    // Counted before the delay is computed: the first failure gives attempt 1 and 2 seconds, the
    // third gives 8. The number of attempts has no limit, only the delay has.
    ++retryRewardedAttempt;
    After(RetryDelaySeconds(retryRewardedAttempt), [this] { LoadRewardedAd(); });
}

bool IronSourceMediation::IsRewardedAdReady() {
    if (appKey.empty()) return false;
    sdk::ads::RewardedAdSdk* ads = Sdk();
    return ads && ads->IsRewardedReady(Placement);
}

void IronSourceMediation::ShowRewardedAd(Callback<> onCompleted) {
    if (appKey.empty()) return;
    // Stored before the SDK is asked, so the reward event finds it. A new show replaces a callback
    // that was not paid.
    OnRewardEarned = std::move(onCompleted);
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->ShowRewarded(Placement, Placement);
}

}  // namespace KORVANE
