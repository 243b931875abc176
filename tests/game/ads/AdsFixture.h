#pragma once
// The ad manager with its four adapters on one scene object, each adapter on a
// scripted SDK whose events the test raises (on the main thread or another
// one), over the simulated analytics and attribution of a run.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdsManager.h"
#include "sdk/Services.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

// A rewarded-ad SDK that does nothing by itself: the test raises its events.
class ScriptedAdSdk : public sdk::ads::RewardedAdSdk {
public:
    explicit ScriptedAdSdk(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    void SetEvents(sdk::ads::RewardedAdEvents e) override {
        std::lock_guard lock(mutex_);
        events_ = std::move(e);
    }
    void SetEventsOnMainThread(bool on) override { onMainThread = on; }
    bool IsSupported() const override { return supported; }
    void Start(const std::string& appId) override {
        ++starts;
        startedWith = appId;
    }
    bool IsStarted() const override { return started; }
    void LoadRewarded(const std::string& unit) override {
        ++loads;
        loadTimes.push_back(engine::Time::time());
        lastUnit = unit;
    }
    bool IsRewardedReady(const std::string&) override { return ready; }
    void ShowRewarded(const std::string& unit, const std::string&) override {
        shows.push_back(unit);
        ++shown;
        if (consumeOnShow) ready = false;
    }
    void OpenDebugTool(const std::function<void(const std::string&)>& done) override {
        ++debugToolOpens;
        if (done) done(debugToolError);
    }
    // Back to a fresh SDK (between the cases of a table).
    void Reset() {
        SetEvents({});
        supported = true;
        started = ready = onMainThread = false;
        consumeOnShow = true;
        starts = loads = debugToolOpens = 0;
        debugToolError.clear();
        loadTimes.clear();
        startedWith.clear();
        lastUnit.clear();
        shows.clear();
        shown = 0;
    }

    sdk::ads::RewardedAdEvents events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // The SDK's events, raised here or from a thread of their own.
    void Started(bool ok = true) {
        started = ok;
        if (auto e = events(); e.started) e.started(ok, ok ? "" : "no start");
    }
    void Loaded(double revenue) {
        ready = true;
        if (auto e = events(); e.loaded) e.loaded(lastUnit, revenue);
    }
    void LoadFailed() {
        if (auto e = events(); e.loadFailed) e.loadFailed(lastUnit, "No fill");
    }
    void Rewarded() {
        if (auto e = events(); e.rewardEarned) e.rewardEarned(lastUnit);
    }
    void Completed(sdk::ads::ShowCompletion c) {
        if (auto e = events(); e.showCompleted) e.showCompleted(lastUnit, c);
    }
    void Closed() {
        if (auto e = events(); e.closed) e.closed(lastUnit);
    }
    void ShowFailed() {
        if (auto e = events(); e.showFailed) e.showFailed(lastUnit, "show failed");
    }
    void Paid(const sdk::ads::PaidRevenue& p) {
        if (auto e = events(); e.revenuePaid) e.revenuePaid(p);
    }
    static void OnOtherThread(const std::function<void()>& fn) { std::thread(fn).join(); }

    bool supported = true, started = false, ready = false, onMainThread = false;
    bool consumeOnShow = true;  // a shown ad is used up
    int starts = 0, loads = 0, debugToolOpens = 0;
    std::string debugToolError;  // what OpenDebugTool answers
    std::vector<float> loadTimes;
    std::string startedWith, lastUnit;
    std::vector<std::string> shows;
    std::atomic<int> shown{0};  // shows.size(), for other threads to read

private:
    std::string name_;
    std::mutex mutex_;
    sdk::ads::RewardedAdEvents events_;
};

class AdsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        services = &engine_->AddSystem<sdk::Services>(*engine_, sdk::Settings::Defaults(), controls, dataDir_);
    }

    // Builds the manager; `configure` runs after the settings assets are read and before the SDKs start.
    void Build(const std::function<void()>& configure = {}, bool testMode = false, bool simulated = false) {
        object = scene().CreateObject("AdsManager");
        object->SetActive(false);
        max = object->AddComponent<KORVANE::MAXMediation>();
        is = object->AddComponent<KORVANE::IronSourceMediation>();
        admob = object->AddComponent<KORVANE::AdmobMediation>();
        zelko = object->AddComponent<KORVANE::ZelkoAdsBackup>();
        if (!simulated) {
            max->UseSdk(&maxSdk);
            is->UseSdk(&isSdk);
            admob->UseSdk(&admobSdk);
            zelko->UseSdk(&zelkoSdk);
        }
        manager = object->AddComponent<KORVANE::AdsManager>();
        manager->max = max->ref<KORVANE::MAXMediation>();
        manager->ironSource = is->ref<KORVANE::IronSourceMediation>();
        manager->admob = admob->ref<KORVANE::AdmobMediation>();
        manager->zelkoAds = zelko->ref<KORVANE::ZelkoAdsBackup>();
        manager->adImpressionKeyAdjust = "impression-token";
        manager->testMode = testMode;
        object->SetActive(true);
        if (configure) configure();
        Frame();
    }
    // The manager over the run's simulated SDKs, which call back on their own threads.
    void BuildOnSimulation() { Build({}, false, true); }
    bool Until(const std::function<bool()>& done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }
    // Every SDK has started and the first loads are asked for.
    void StartAll() {
        for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk, &zelkoSdk}) s->Started();
        Frame();
    }
    // A request through the manager with a callback counting its runs.
    void Request(int& runs) {
        manager->ShowRewardedAd(Callback<>([&runs] { ++runs; }));
    }

    std::shared_ptr<sdk::Controls> controls = std::make_shared<sdk::Controls>();
    sdk::Services* services = nullptr;
    ScriptedAdSdk maxSdk{"max"}, isSdk{"ironSource"}, admobSdk{"admob"}, zelkoSdk{"zelko"};
    engine::SceneObject* object = nullptr;
    KORVANE::MAXMediation* max = nullptr;
    KORVANE::IronSourceMediation* is = nullptr;
    KORVANE::AdmobMediation* admob = nullptr;
    KORVANE::ZelkoAdsBackup* zelko = nullptr;
    KORVANE::AdsManager* manager = nullptr;
};

}  // namespace testsupport
