/*
 * Gives the ad adapters their access to an SDK, a way from its callbacks back to the main thread,
 * and delayed retries. Poster and Update work as a pair: one queues the actions, the other runs
 * them in the next frame's drain.
 */
#include "game/ads/RewardedAdapter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/foundation/TaskUtil.h"
#include "sdk/Services.h"

namespace KORVANE {

// The clamp limits the exponent: attempt 3 gives 2^3 = 8 seconds, attempt 9 is taken as 6 and
// gives 64, and attempt 0 gives 1.
float RetryDelaySeconds(int attempt) { return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, 6))); }

sdk::ads::RewardedAdSdk* RewardedAdapter::Sdk() {
    // An SDK set through UseSdk wins. Otherwise the services are looked up on each call, so
    // callers must check for null every time.
    if (sdk_) return sdk_;
    sdk::Services* services = sdk::Services::Current();
    return services ? &services->Ads(which_) : nullptr;
}

std::function<void(std::function<void()>)> RewardedAdapter::Poster() const {
    // The weak reference keeps an SDK that holds on to its callbacks from keeping the queue alive.
    std::weak_ptr<engine::MainThreadQueue> queue = ExecuteOnMainThread;
    return [queue](std::function<void()> action) {
        if (auto q = queue.lock()) q->Post(std::move(action));
    };
}

void RewardedAdapter::After(float seconds, std::function<void()> action) {
    TaskUtil::Delay(this, std::move(action), seconds);
}

void RewardedAdapter::OpenDebugTool(const std::function<void(const std::string& error)>& done) {
    if (sdk::ads::RewardedAdSdk* ads = Sdk())
        ads->OpenDebugTool(done);
    else if (done)
        done("the SDK is not available");
}

void RewardedAdapter::OpenDebugTool(const std::string& tool) {
    OpenDebugTool([tool](const std::string& error) {
        if (!error.empty()) engine::Log::Debug(tool + " cannot open: " + error);
    });
}

}  // namespace KORVANE
