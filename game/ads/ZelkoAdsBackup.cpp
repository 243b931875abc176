/*
 * Serves one rewarded placement from a video-ad SDK and tracks in a flag whether it is loaded.
 * LoadAdsSettings must supply the game identifier before Initialize, since an empty one turns
 * starting, loading and showing into no-ops. State changes are posted to the main-thread queue,
 * while plain logging happens directly in the SDK callback. The cycle runs from start to load to
 * show, and the end of a show clears the flag and requests the next ad.
 */
#include "game/ads/ZelkoAdsBackup.h"

#include "engine/core/Log.h"
#include "sdk/Services.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::ZelkoAdsBackup);

ZelkoAdsBackup::ZelkoAdsBackup() : RewardedAdapter(sdk::AdSdk::VideoAds) {}

void ZelkoAdsBackup::Describe(engine::TypeInfo<ZelkoAdsBackup>& t) {
    t.Field("isInitialized", &ZelkoAdsBackup::isInitialized)
        .Field("isRewardedAdLoaded", &ZelkoAdsBackup::isRewardedAdLoaded);
}

void ZelkoAdsBackup::LoadAdsSettings() {
    zelkoAdsSettings = ZelkoAdsSettings::Load();
    zelkoAdsGameId = zelkoAdsSettings.androidGameID;
    zelkoAdsRewardedAdUnitId = zelkoAdsSettings.androidRewardedAdUnitID;
}

void ZelkoAdsBackup::Initialize() {
    if (zelkoAdsGameId.empty()) {
        engine::Log::Debug("ZelkoAds is not used.");
        return;
    }
    sdk::ads::RewardedAdSdk* ads = Sdk();
    // isInitialized turns true only when the posted start action runs, so the SDK's own state is
    // asked as well. On an unsupported device no callbacks are registered.
    if (!ads || isInitialized || ads->IsStarted() || !ads->IsSupported()) return;
    auto post = Poster();
    sdk::ads::RewardedAdEvents events;
    events.started = [post, this](bool ok, const std::string& error) {
        if (!ok) {
            engine::Log::Debug("Zelko Ads Initialization Failed: INTERNAL_ERROR - " + error);
            return;
        }
        // The flag and the first load wait for the main thread, so the placement is requested only
        // after a successful start.
        post([this] {
            engine::Log::Debug("Zelko Ads initialization complete.");
            isInitialized = true;
            LoadRewardedPlacement();
        });
    };
    events.loaded = [post, this](const std::string& placement, double) {
        post([this, placement] {
            isRewardedAdLoaded = true;
            engine::Log::Debug("Ad Loaded: " + placement);
        });
    };
    // Only logged: the loaded flag is left alone and no new request follows from here.
    events.loadFailed = [](const std::string& placement, const std::string& error) {
        engine::Log::Debug("Error loading Ad Unit " + placement + ": NO_FILL - " + error);
    };
    events.displayed = [](const std::string& placement) { engine::Log::Debug("Start Show Ad Unit " + placement); };
    events.showCompleted = [post, this](const std::string& placement, sdk::ads::ShowCompletion completion) {
        engine::Log::Debug("Complete Show Ad Unit " + placement);
        // Only a show watched to the end pays out. A skipped one leaves the callback stored until
        // the next ShowRewardedAd replaces it.
        if (completion == sdk::ads::ShowCompletion::Completed) {
            engine::Log::Debug("Zelko Ads Rewarded Ad Completed");
            post([this] {
                // Emptying the member before the call keeps a second completion from rewarding
                // again and lets the reward handler store a new callback.
                Callback<> reward = std::move(OnRewardEarned);
                OnRewardEarned = nullptr;
                if (reward) reward();
            });
        }
        // Shown, whether watched to the end or skipped: the placement is used up.
        post([this] {
            // Cleared before the new request, so the placement counts as not ready until the next
            // loaded event sets the flag again.
            isRewardedAdLoaded = false;
            LoadRewardedPlacement();
        });
    };
    events.showFailed = [](const std::string& placement, const std::string& error) {
        engine::Log::Debug("Error showing Ad Unit " + placement + ": INTERNAL_ERROR - " + error);
    };
    ads->SetEvents(std::move(events));
    ads->Start(zelkoAdsGameId);  // test mode off
}

void ZelkoAdsBackup::LoadRewardedPlacement() {
    if (zelkoAdsGameId.empty()) return;
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->LoadRewarded(zelkoAdsRewardedAdUnitId);
}

bool ZelkoAdsBackup::IsRewardedAdReady() {
    // The cheap local checks come first; the SDK is asked only when a load has been reported.
    if (zelkoAdsGameId.empty() || !isRewardedAdLoaded) return false;
    sdk::ads::RewardedAdSdk* ads = Sdk();
    return ads && ads->IsRewardedReady(zelkoAdsRewardedAdUnitId);
}

void ZelkoAdsBackup::ShowRewardedAd(Callback<> onCompleted) {
    if (zelkoAdsGameId.empty()) return;
    // Stored ahead of the show call, because the completion handler takes the reward from here.
    OnRewardEarned = std::move(onCompleted);
    engine::Log::Debug("Zelko Rewarded Ad Show: " + zelkoAdsRewardedAdUnitId);
    if (sdk::ads::RewardedAdSdk* ads = Sdk()) ads->ShowRewarded(zelkoAdsRewardedAdUnitId, zelkoAdsRewardedAdUnitId);
}

}  // namespace KORVANE
