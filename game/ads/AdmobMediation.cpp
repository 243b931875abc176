/*
 * Runs a rewarded ad through one SDK: load, show, pay the reward, load the next. LoadAdsSettings
 * has to come before Initialize, which passes the unit id to the SDK and installs the event
 * handlers. From then on those handlers drive the cycle: a successful start makes the first load,
 * a closed or failed show makes another, and a failed load tries again after a delay. The
 * `rewardedAd` text is the shared record of whether an ad is held.
 */
#include "game/ads/AdmobMediation.h"

#include "engine/core/Log.h"
#include "game/ads/AdRevenue.h"
#include "sdk/Services.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::AdmobMediation);

AdmobMediation::AdmobMediation() : RewardedAdapter(sdk::AdSdk::AdNetwork) {}

void AdmobMediation::Describe(engine::TypeInfo<AdmobMediation>& t) {
    t.Field("isInitialized", &AdmobMediation::isInitialized)
        .Field("retryRewardedAttempt", &AdmobMediation::retryRewardedAttempt)
        .Field("bannerRefreshTime", &AdmobMediation::bannerRefreshTime);
}

void AdmobMediation::LoadAdsSettings() {
    admobSettings = AdmobSettings::Load();
    rewardedAdUnitId = admobSettings.androidRewardedAdUnitID;
    testDeviceId = admobSettings.testDeviceId;
}

void AdmobMediation::Initialize() {
    sdk::ads::RewardedAdSdk* ads = Sdk();
    // A repeated call after the SDK has started leaves the installed handlers and the device list
    // as they are.
    if (!ads || ads->IsStarted()) return;
    testDeviceIds = {"SIMULATOR"};
    if (!testDeviceId.empty()) testDeviceIds.push_back(testDeviceId);
    // Child-directed treatment stays unspecified; events come on the main thread.
    ads->SetEventsOnMainThread(true);
    sdk::ads::RewardedAdEvents events;
    events.started = Guarded([this](bool ok, const std::string& error) { OnStarted(ok, error); });
    events.loaded = Guarded([this](const std::string& unit, double) {
        rewardedAd = "rewarded ad for " + unit;
        // Ends the run of failures: after three in a row the delay is asked for attempt 3, but the
        // first failure after a success asks for attempt 1 again.
        retryRewardedAttempt = 0;
        engine::Log::Debug("Rewarded ad loaded with response : " + *rewardedAd);
    });
    events.loadFailed = Guarded([this](const std::string&, const std::string& error) {
        engine::Log::Error("Rewarded ad failed to load an ad with error : " + error);
        ++retryRewardedAttempt;
        After(RetryDelaySeconds(retryRewardedAttempt), [this] { LoadRewardedAd(); });
    });
    events.displayed = Guarded([](const std::string&) {
        engine::Log::Debug("Rewarded ad full screen content opened.");
        engine::Log::Debug("Rewarded ad recorded an impression.");
    });
    events.rewardEarned = Guarded([this](const std::string&) {
        engine::Log::Debug("Rewarded ad received reward");
        // Cleared as it runs, like the other adapters: a reward reported twice pays once.
        Callback<> reward = std::move(OnRewardEarned);
        // A moved-from callback has no guaranteed state, so it is emptied explicitly. This comes
        // before the call so that a reward handler which shows another ad keeps the callback it
        // sets.
        OnRewardEarned = nullptr;
        if (reward) reward();
    });
    events.closed = Guarded([this](const std::string&) {
        engine::Log::Debug("Rewarded ad full screen content closed.");
        LoadRewardedAd();
    });
    events.showFailed = Guarded([this](const std::string&, const std::string& error) {
        engine::Log::Error("Rewarded ad failed to open full screen content with error : " + error);
        LoadRewardedAd();
    });
    events.revenuePaid = Guarded([](const sdk::ads::PaidRevenue& paid) {
        engine::Log::Debug(engine::Str("Rewarded ad paid ", paid.micros, " ", paid.currency, "."));
        ReportNetworkRevenue(paid.micros, paid.currency, paid.network, "Track Rewarded Ad Revenue: ");
    });
    // Handlers go in before Start, so the start result has somewhere to arrive.
    ads->SetEvents(std::move(events));
    ads->Start(rewardedAdUnitId);
}

void AdmobMediation::OnStarted(bool ok, const std::string& error) {
    if (!ok) {
        engine::Log::Error("Admob start status is missing: " + error);
        return;
    }
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) engine::Log::Debug("Adapter " + ads->Name() + " is Ready");
    isInitialized = true;
    // The first load happens once, even if a successful start is reported again.
    if (!isLoadAdmobAds) {
        isLoadAdmobAds = true;
        LoadRewardedAd();
    }
}

void AdmobMediation::LoadRewardedAd() {
    if (rewardedAdUnitId.empty()) return;
    // Forgets the previous ad at once, so IsRewardedAdReady answers false until the loaded event
    // fills this in again.
    rewardedAd.reset();
    engine::Log::Debug("Loading the rewarded ad.");
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->LoadRewarded(rewardedAdUnitId);
}

bool AdmobMediation::IsRewardedAdReady() {
    // Both views must agree: this adapter has seen a load finish, and the SDK still says the unit
    // can be shown.
    if (rewardedAdUnitId.empty() || !rewardedAd) return false;
    sdk::ads::RewardedAdSdk* ads = Sdk();
    return ads && ads->IsRewardedReady(rewardedAdUnitId);
}

void AdmobMediation::ShowRewardedAd(Callback<> onCompleted) {
    // Stored before the show call, because the rewardEarned handler takes the callback from here.
    // A new show replaces a callback that was never paid.
    OnRewardEarned = std::move(onCompleted);
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->ShowRewarded(rewardedAdUnitId, "");
}

void AdmobMediation::OpenAdInspector() {
    engine::Log::Debug("Opening ad Inspector.");
    OpenDebugTool([](const std::string& error) {
        if (error.empty())
            engine::Log::Debug("Ad Inspector opened successfully.");
        else
            engine::Log::Debug("Ad Inspector failed to open with error: " + error);
    });
}

}  // namespace KORVANE
