#pragma once
// The video-ad backup: one rewarded placement, loaded once the SDK has
// started and again after each completed show. It does not retry a failed
// load and reports no revenue.
#include <string>

#include "engine/core/TypeInfo.h"
#include "game/ads/AdsSettingsAssets.h"
#include "game/ads/RewardedAdapter.h"

namespace KORVANE {

class ZelkoAdsBackup : public RewardedAdapter {
public:
    ZelkoAdsBackup();
    static void Describe(engine::TypeInfo<ZelkoAdsBackup>& t);

    bool isInitialized = false;
    ZelkoAdsSettings zelkoAdsSettings;
    std::string zelkoAdsGameId;
    std::string zelkoAdsRewardedAdUnitId;
    bool isRewardedAdLoaded = false;
    Callback<> OnRewardEarned;

    void LoadAdsSettings();
    void Initialize();
    // The SDK is asked too: after a failed show the placement is used up while
    // isRewardedAdLoaded still says loaded, and "no fill" must reach this network as well.
    bool IsRewardedAdReady();
    void ShowRewardedAd(Callback<> onCompleted);

private:
    void LoadRewardedPlacement();
};

}  // namespace KORVANE
