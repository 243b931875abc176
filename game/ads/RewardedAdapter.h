#pragma once
// What the four rewarded-ad adapters share: the SDK they wrap (the running
// services' one, or one handed over by a test), the queue of actions that SDK
// callbacks leave for the main thread, drained in the adapter's per-frame
// update, and the back-off of failed loads.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "game/foundation/Callback.h"
#include "sdk/ads/RewardedAdSdk.h"

namespace sdk {
enum class AdSdk;
}

namespace KORVANE {

// Seconds before the next load after `attempt` failures in a row: 2, 4, 8, 16, 32, then 64.
float RetryDelaySeconds(int attempt);

class RewardedAdapter : public engine::Component {
public:
    // Work for the main thread; any thread may post.
    std::shared_ptr<engine::MainThreadQueue> ExecuteOnMainThread = std::make_shared<engine::MainThreadQueue>();

    // The SDK this adapter talks to instead of the running services' one.
    void UseSdk(sdk::ads::RewardedAdSdk* sdk) { sdk_ = sdk; }
    void Update() override { ExecuteOnMainThread->Drain(); }

protected:
    explicit RewardedAdapter(sdk::AdSdk which) : which_(which) {}
    sdk::ads::RewardedAdSdk* Sdk();
    // An SDK callback's work, handed to the main thread; dropped once the adapter is gone.
    std::function<void(std::function<void()>)> Poster() const;
    // Runs `action` after `seconds` of game time, unless this adapter is gone by then.
    void After(float seconds, std::function<void()> action);
    // Opens the SDK's debugging tool; `done` hears the SDK's answer (empty when it
    // opened), or that there is no SDK to ask.
    void OpenDebugTool(const std::function<void(const std::string& error)>& done);
    // The same, for a tool whose opening the adapter does not announce: only a
    // failure is logged, as "`tool` cannot open: why".
    void OpenDebugTool(const std::string& tool);

private:
    sdk::AdSdk which_;
    sdk::ads::RewardedAdSdk* sdk_ = nullptr;
};

}  // namespace KORVANE
