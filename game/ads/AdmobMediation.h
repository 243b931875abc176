#pragma once
// The ad network backup. Its SDK is told to raise events on the main thread,
// so it needs no queue of its own; it reports revenue to attribution only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "game/ads/AdsSettingsAssets.h"
#include "game/ads/RewardedAdapter.h"

namespace KORVANE {

class AdmobMediation : public RewardedAdapter {
public:
    AdmobMediation();
    static void Describe(engine::TypeInfo<AdmobMediation>& t);

    bool isInitialized = false;
    AdmobSettings admobSettings;
    std::string rewardedAdUnitId;
    std::string testDeviceId;
    int retryRewardedAttempt = 0;
    Callback<> OnRewardEarned;
    // The loaded ad (its load response), or none.
    std::optional<std::string> rewardedAd;
    bool isLoadAdmobAds = false;
    // Remote "banner_refresh_time"; no rewarded flow reads it.
    int bannerRefreshTime = 15;
    // The test devices the SDK was configured with at start.
    std::vector<std::string> testDeviceIds;

    void LoadAdsSettings();
    void Initialize();
    void LoadRewardedAd();
    bool IsRewardedAdReady();
    void ShowRewardedAd(Callback<> onCompleted);
    // The backup network SDK's ad inspector (the test panel's third button).
    void OpenAdInspector();

private:
    // Main-thread SDK events, dropped once the adapter is gone.
    template <typename F>
    auto Guarded(F f) {
        std::weak_ptr<int> alive = alive_;
        return [alive, f](auto&&... args) {
            if (alive.lock()) f(args...);
        };
    }
    void OnStarted(bool ok, const std::string& error);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace KORVANE
