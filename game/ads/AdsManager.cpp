/*
 * Chooses which ad network shows a rewarded video and starts the adapters. Awake has them read
 * their settings and Start initializes them, in that order because initialization uses those
 * settings. ShowRewardedAd posts the request to a queue that Update drains; DecideRewardedAd then
 * compares the revenues in RewardedAdCollection and falls back to the other mediation network,
 * then to the backups. Readiness is asked again at that moment, so an earlier true from
 * IsRewardedAdReady reserves nothing.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/ads/AdRevenue.h"
#include "game/ads/TestMode.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::AdsManager);

void AdsManager::Describe(engine::TypeInfo<AdsManager>& t) {
    t.Field("max", &AdsManager::max)
        .Field("ironSource", &AdsManager::ironSource)
        .Field("admob", &AdsManager::admob)
        .Field("zelkoAds", &AdsManager::zelkoAds)
        .Field("adImpressionKeyAdjust", &AdsManager::adImpressionKeyAdjust)
        .Field("testMode", &AdsManager::testMode)
        .Field("adTimeOut", &AdsManager::adTimeOut);
}

void AdsManager::Awake() {
    Singleton<AdsManager>::Awake();
    if (scene().IsPendingDestroy(&gameObject())) return;  // a second manager
    // Asked before the settings are read, so it only takes effect for an app key set on the scene.
    if (testMode)
        if (IronSourceMediation* is = ironSource.get()) is->EnableTestSuite();
    if (MAXMediation* m = max.get()) m->LoadAdsSettings();
    if (IronSourceMediation* is = ironSource.get()) is->LoadAdsSettings();
    if (AdmobMediation* a = admob.get()) a->LoadAdsSettings();
    if (ZelkoAdsBackup* z = zelkoAds.get()) z->LoadAdsSettings();
}

void AdsManager::Start() {
    if (testMode) OpenTestPanel();
    if (MAXMediation* m = max.get()) m->Initialize();
    if (IronSourceMediation* is = ironSource.get()) is->Initialize();
    if (ZelkoAdsBackup* z = zelkoAds.get()) z->Initialize();
    if (AdmobMediation* a = admob.get()) a->Initialize();
}

bool AdsManager::IsRewardedAdReady() {
    if (MAXMediation* m = max.get(); m && m->IsRewardedAdReady()) return true;
    if (IronSourceMediation* is = ironSource.get(); is && is->IsRewardedAdReady()) return true;
    if (ZelkoAdsBackup* z = zelkoAds.get(); z && z->IsRewardedAdReady()) return true;
    if (AdmobMediation* a = admob.get(); a && a->IsRewardedAdReady()) return true;
    return false;
}

void AdsManager::ShowRewardedAd(Callback<> OnCompleted) {
    // The callback is moved into the job because the parameter is gone by the time the queue runs
    // it.
    ExecuteOnMainThread->Post([this, OnCompleted = std::move(OnCompleted)] { DecideRewardedAd(OnCompleted); });
}

void AdsManager::DecideRewardedAd(const Callback<>& OnCompleted) {
    const auto entries = RewardedAdCollection.Entries();
    // No recorded mediation ad means there is nothing to compare, so the backups are asked without
    // trying either mediation adapter.
    if (entries.empty()) {
        ShowBackupRewardedAd(OnCompleted);
        return;
    }
    // On equal revenue the later entry wins.
    const RewardedAdMap::Entry* best = &entries.front();
    // The first entry is compared with itself, which is harmless. With 0.02 followed by 0.02 the
    // test is not "greater", so best moves to the second; with 0.03 followed by 0.02 it stays.
    for (const auto& e : entries)
        if (!(best->revenue > e.revenue)) best = &e;

    MAXMediation* m = max.get();
    IronSourceMediation* is = ironSource.get();
    const float now = engine::Time::time();
    // A network without an entry is not stale, so it gets no reload from here. The limit itself
    // still counts as fresh: with a time-out of 30, an ad loaded at 100 is kept at 130 and stale
    // at 131.
    auto stale = [&](const char* key) {
        auto entry = RewardedAdCollection.Find(key);
        return entry && now - entry->loadTime > adTimeOut;
    };
    if (best->key == MAXMediation::Key) {
        if (m && m->IsRewardedAdReady()) {
            m->ShowRewardedAd(OnCompleted);
            // The other network's ad may have gone stale while it kept losing.
            if (is && stale(IronSourceMediation::Key)) is->LoadRewardedAd();
        } else if (is && is->IsRewardedAdReady()) {
            is->ShowRewardedAd(OnCompleted);
        } else {
            ShowBackupRewardedAd(OnCompleted);
        }
    } else {
        // Any key other than the MAX one lands here, with the roles of the two networks swapped.
        // As above, the stale check runs only when the preferred network shows its ad; a fallback
        // leaves the entries as they are.
        if (is && is->IsRewardedAdReady()) {
            is->ShowRewardedAd(OnCompleted);
            if (m && stale(MAXMediation::Key)) m->LoadRewardedAd();
        } else if (m && m->IsRewardedAdReady()) {
            m->ShowRewardedAd(OnCompleted);
        } else {
            ShowBackupRewardedAd(OnCompleted);
        }
    }
}

// Each attempt checks readiness and shows in one step, returning whether it did. The short-circuit
// below then guarantees that at most one backup shows an ad. When neither is ready OnCompleted is
// not called, and only a debug line is left.
void AdsManager::ShowBackupRewardedAd(Callback<> OnCompleted) {
    AdmobMediation* a = admob.get();
    ZelkoAdsBackup* z = zelkoAds.get();
    auto tryAdmob = [&] {
        if (!a || !a->IsRewardedAdReady()) return false;
        a->ShowRewardedAd(OnCompleted);
        return true;
    };
    auto tryZelko = [&] {
        if (!z || !z->IsRewardedAdReady()) return false;
        z->ShowRewardedAd(OnCompleted);
        return true;
    };
    const bool shown =
        backupAdNetwork_ == BackupAdNetworkType::Admob ? (tryAdmob() || tryZelko()) : (tryZelko() || tryAdmob());
    if (shown) return;
    engine::Log::Debug("Rewarded Ad is not ready");
}

// The ids match the values of BackupAdNetworkType; any other id keeps the current order.
void AdsManager::SetBackupNetwork(int id) {
    if (id == 0) backupAdNetwork_ = BackupAdNetworkType::ZelkoAds;
    if (id == 1) backupAdNetwork_ = BackupAdNetworkType::Admob;
}

void AdsManager::ImmersiveAdsHandleAdPaidEvent(const AdValue& adValue) {
    // The network is unknown here and passed empty, so the log names the currency.
    ReportNetworkRevenue(adValue.Value, adValue.CurrencyCode, "", "Track Immersive Ad Revenue: ");
}

// A panel that cannot be built or lacks its component is logged and given up; Start still
// initializes the networks.
void AdsManager::OpenTestPanel() {
    std::string error;
    auto tree = engine::Templates::Build("TestMode", &error);
    if (!tree) {
        engine::Log::Error("The ads test panel cannot be loaded: " + error);
        return;
    }
    tree->setName("TestMode");
    // Attach takes over the tree, so from here on the panel is reached through the returned
    // pointer.
    engine::SceneObject* panel = scene().Attach(std::move(tree), &gameObject());
    TestMode* test = panel->GetComponent<TestMode>();
    if (!test) {
        engine::Log::Error("TestMode has no TestMode component at its root");
        return;
    }
    testPanel_ = test->ref<TestMode>();
    // The buttons are connected before OnOpen, so they already have their handlers when the panel
    // opens.
    test->Connect(Callback<>(this, &AdsManager::OnOpenMAXTestMode), Callback<>(this, &AdsManager::OnOpenISTestMode),
                  Callback<>(this, &AdsManager::OnOpenAdmobTestMode));
    test->OnOpen();
}

void AdsManager::OnOpenMAXTestMode() {
    if (MAXMediation* m = max.get()) m->ShowMediationDebugger();
}

void AdsManager::OnOpenISTestMode() {
    if (IronSourceMediation* is = ironSource.get()) is->LaunchTestSuite();
}

void AdsManager::OnOpenAdmobTestMode() {
    if (AdmobMediation* a = admob.get()) a->OpenAdInspector();
}

}  // namespace KORVANE
