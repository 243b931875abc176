#pragma once
// Picks the network for each rewarded video: the mediation network whose last
// loaded ad is expected to earn more, the other one when that one has nothing
// ready, then the two backup networks in the remotely configured order. The
// request returns at once; the choice runs in the manager's next frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/TypeInfo.h"
#include "game/ads/AdmobMediation.h"
#include "game/ads/IronSourceMediation.h"
#include "game/ads/MAXMediation.h"
#include "game/ads/RewardedAdMap.h"
#include "game/ads/TestMode.h"
#include "game/ads/ZelkoAdsBackup.h"
#include "game/foundation/Callback.h"
#include "game/foundation/Singleton.h"

namespace KORVANE {

enum class BackupAdNetworkType { ZelkoAds = 0, Admob = 1 };

// A paid event of in-game ads: the amount in millionths of the currency.
struct AdValue {
    std::int64_t Value = 0;
    std::string CurrencyCode = "USD";
};

class TestMode;

class AdsManager : public Singleton<AdsManager> {
public:
    static void Describe(engine::TypeInfo<AdsManager>& t);

    engine::Ref<MAXMediation> max;
    engine::Ref<IronSourceMediation> ironSource;
    engine::Ref<AdmobMediation> admob;
    engine::Ref<ZelkoAdsBackup> zelkoAds;
    std::string adImpressionKeyAdjust;
    bool testMode = false;
    std::shared_ptr<engine::MainThreadQueue> ExecuteOnMainThread = std::make_shared<engine::MainThreadQueue>();
    RewardedAdMap RewardedAdCollection;
    float adTimeOut = 30;

    float AdDuration() const { return adDuration_; }
    void AdDuration(float seconds) { adDuration_ = seconds; }
    BackupAdNetworkType BackupAdNetwork() const { return backupAdNetwork_; }
    bool IsUseFullCollapsibleBanner() const { return isUseFullCollapsibleBanner_; }
    void IsUseFullCollapsibleBanner(bool value) { isUseFullCollapsibleBanner_ = value; }

    bool IsRewardedAdReady();
    void ShowRewardedAd(Callback<> OnCompleted);
    void ShowBackupRewardedAd(Callback<> OnCompleted);
    void SetAdTimeOut(float time) { adTimeOut = time; }
    void SetBackupNetwork(int id);
    void ImmersiveAdsHandleAdPaidEvent(const AdValue& adValue);

    // The test panel's buttons.
    void OnOpenMAXTestMode();
    void OnOpenISTestMode();
    void OnOpenAdmobTestMode();
    TestMode* testPanel() const { return testPanel_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override { ExecuteOnMainThread->Drain(); }
    void OnDestroy() override { Singleton<AdsManager>::OnDestroy(); }

private:
    void DecideRewardedAd(const Callback<>& OnCompleted);
    void OpenTestPanel();

    float adDuration_ = 0;
    BackupAdNetworkType backupAdNetwork_ = BackupAdNetworkType::ZelkoAds;
    bool isUseFullCollapsibleBanner_ = false;
    engine::Ref<TestMode> testPanel_;
};

}  // namespace KORVANE
