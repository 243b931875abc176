#pragma once
// A rewarded-video ad SDK, as the ad adapters see it: the two mediation SDKs,
// the ad network SDK and the video-ad SDK all offer this. Events may arrive on
// any thread, unless the SDK is asked to raise them on the main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace sdk::ads {

// How the video-ad SDK reports the end of a show.
enum class ShowCompletion { Completed, Skipped, Unknown };

struct PaidRevenue {
    std::string network;  // the network that served the ad
    std::string adUnit;   // ad unit or instance name
    std::string format = "REWARDED";
    std::string placement;
    double amount = 0;        // in `currency`
    std::int64_t micros = 0;  // the same amount in millionths
    std::string currency = "USD";
};

struct RewardedAdEvents {
    std::function<void(bool ok, const std::string& error)> started;
    std::function<void(const std::string& adUnit, double expectedRevenue)> loaded;
    std::function<void(const std::string& adUnit, const std::string& error)> loadFailed;
    std::function<void(const std::string& adUnit)> displayed;
    std::function<void(const std::string& adUnit)> rewardEarned;
    std::function<void(const std::string& adUnit, ShowCompletion)> showCompleted;
    std::function<void(const std::string& adUnit)> closed;
    std::function<void(const std::string& adUnit, const std::string& error)> showFailed;
    std::function<void(const PaidRevenue&)> revenuePaid;
};

class RewardedAdSdk {
public:
    virtual ~RewardedAdSdk() = default;
    virtual const std::string& Name() const = 0;

    // Set before Start; events raised later go to these.
    virtual void SetEvents(RewardedAdEvents events) = 0;
    virtual void SetEventsOnMainThread(bool onMainThread) = 0;
    virtual bool IsSupported() const = 0;
    // Starts asynchronously; `started` reports the end. Asking again does nothing.
    virtual void Start(const std::string& appId) = 0;
    virtual bool IsStarted() const = 0;
    // Loads one rewarded ad for the unit; `loaded` or `loadFailed` follows.
    virtual void LoadRewarded(const std::string& adUnit) = 0;
    virtual bool IsRewardedReady(const std::string& adUnit) = 0;
    // Shows the loaded ad: `displayed` and `revenuePaid`, then `rewardEarned`
    // (only when the viewer watched to the end) and `closed`; or `showFailed`.
    virtual void ShowRewarded(const std::string& adUnit, const std::string& placement) = 0;
    // Opens the SDK's own debugging tool (a mediation debugger, a test suite,
    // an ad inspector); `done`, if given, runs before this returns with an
    // empty error when it opened, or what kept it shut.
    virtual void OpenDebugTool(const std::function<void(const std::string& error)>& done) = 0;
};

}  // namespace sdk::ads
