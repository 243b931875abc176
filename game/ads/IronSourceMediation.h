#pragma once
// The second mediation network, reached with an app key; without one it is
// out of the competition and every operation does nothing.
#include <string>

#include "engine/core/TypeInfo.h"
#include "game/ads/AdsSettingsAssets.h"
#include "game/ads/RewardedAdapter.h"

namespace KORVANE {

class IronSourceMediation : public RewardedAdapter {
public:
    static constexpr const char* Key = "IronSourceMediation";
    // The rewarded placement asked of the SDK.
    static constexpr const char* Placement = "DefaultRewardedVideo";
    IronSourceMediation();
    static void Describe(engine::TypeInfo<IronSourceMediation>& t);

    IronSourceSettings ironSourceSettings;
    std::string appKey;
    int retryRewardedAttempt = 0;
    Callback<> OnRewardEarned;
    bool testSuiteEnabled = false;

    void LoadAdsSettings();
    void Initialize();
    void LoadRewardedAd();
    bool IsRewardedAdReady();
    void ShowRewardedAd(Callback<> onCompleted);
    // The SDK metadata "is_test_suite" = "enable"; only with an app key.
    void EnableTestSuite();
    void LaunchTestSuite();

private:
    void OnStarted();
    void OnReady(double revenue);
    void OnLoadFailed(const std::string& error);
};

}  // namespace KORVANE
