#pragma once
// A remote-configuration service: defaults, a fetch with a cache age, the last
// fetch's status, activation of the fetched values, and values by key.
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "sdk/core/Tasks.h"

namespace sdk::remoteconfig {

enum class FetchStatus { Success, Failure, Pending };
enum class FailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FailureReason lastFetchFailureReason = FailureReason::Invalid;
    engine::DateTime throttledEndTime;
    engine::DateTime fetchTime;  // of the last successful fetch
};

using DefaultValue = std::variant<std::string, bool>;

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    // Completions may come on any thread.
    virtual void SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults,
                             std::function<void(TaskResult)> done) = 0;
    // Fetches from the server unless values fetched less than `cacheSeconds` ago are at hand.
    virtual void Fetch(double cacheSeconds, std::function<void(TaskResult)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // `activated` is false when there was nothing new to activate.
    virtual void Activate(std::function<void(TaskResult, bool activated)> done) = 0;
    // Keys with an active value or a default, defaults first in their order.
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
};

}  // namespace sdk::remoteconfig
