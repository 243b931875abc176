#pragma once
// The first mediation network: keeps one rewarded ad loaded, retries failed
// loads with back-off, reports each loaded ad's expected revenue to the ad
// manager's collection and each paid impression to analytics and attribution.
#include <string>

#include "engine/core/TypeInfo.h"
#include "game/ads/AdsSettingsAssets.h"
#include "game/ads/RewardedAdapter.h"

namespace KORVANE {

class MAXMediation : public RewardedAdapter {
public:
    static constexpr const char* Key = "MAXMediation";
    MAXMediation();
    static void Describe(engine::TypeInfo<MAXMediation>& t);

    bool isInitialized = false;
    MAXSettings maxSettings;
    std::string rewardedAdUnitId;
    int retryRewardedAttempt = 0;
    Callback<> OnRewardEarned;

    void LoadAdsSettings();
    void Initialize();
    void LoadRewardedAd();
    bool IsRewardedAdReady();
    void ShowRewardedAd(Callback<> onCompleted);
    // Opens the SDK's debugging screen (the test panel's first button).
    void ShowMediationDebugger();

private:
    void OnStarted();
    void OnLoaded(double revenue);
    void OnLoadFailed(const std::string& error);
    void OnRevenuePaid(const sdk::ads::PaidRevenue& paid);
};

}  // namespace KORVANE
