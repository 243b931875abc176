#pragma once
// A rewarded-ad SDK that behaves like the real kind: it starts after a delay
// (or fails to), loads after a delay with the configured fill and revenue,
// shows its videos on the shared video screen and calls back on its own thread
// (or on the main thread when asked). How a show ends comes from the queued
// outcomes, else from its settings.
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include "sdk/ads/RewardedAdSdk.h"
#include "sdk/ads/VideoScreen.h"
#include "sdk/core/CallbackThread.h"
#include "sdk/core/Controls.h"
#include "sdk/core/Scheduler.h"
#include "sdk/core/Settings.h"

namespace sdk::ads {

class SimulatedRewardedAdSdk : public RewardedAdSdk {
public:
    SimulatedRewardedAdSdk(std::string name, AdNetworkSettings settings, engine::Engine& engine,
                           std::shared_ptr<Controls> controls, VideoScreen& screen, std::uint64_t seed);

    const std::string& Name() const override { return name_; }
    void SetEvents(RewardedAdEvents events) override;
    void SetEventsOnMainThread(bool onMainThread) override;
    bool IsSupported() const override { return settings_.supported; }
    void Start(const std::string& appId) override;
    bool IsStarted() const override;
    void LoadRewarded(const std::string& adUnit) override;
    bool IsRewardedReady(const std::string& adUnit) override;
    void ShowRewarded(const std::string& adUnit, const std::string& placement) override;
    // Shows nothing: writes "<name>: debugging tool opened" once started.
    void OpenDebugTool(const std::function<void(const std::string& error)>& done) override;

    const AdNetworkSettings& settings() const { return settings_; }
    // Loads asked for so far (tests count retries with it).
    int LoadsRequested() const;

private:
    enum class Phase { Idle, Starting, Started, Failed };
    enum class UnitState { None, Loading, Loaded };
    // Runs an event on the SDK's thread, or the main thread when so configured.
    void Raise(const std::function<void(const RewardedAdEvents&)>& fn);
    void FinishLoad(const std::string& adUnit);
    double Draw();

    std::string name_;
    AdNetworkSettings settings_;
    std::shared_ptr<Controls> controls_;
    VideoScreen& screen_;
    Scheduler scheduler_;
    CallbackThread thread_;
    mutable std::mutex mutex_;
    RewardedAdEvents events_;
    bool eventsOnMainThread_ = false;
    Phase phase_ = Phase::Idle;
    std::map<std::string, UnitState> units_;
    int loads_ = 0;
    std::mt19937_64 random_;
};

}  // namespace sdk::ads
