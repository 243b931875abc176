#pragma once
// Remote configuration whose server is a JSON object of key -> value, read from
// the file or http address named in the settings, with the automation's
// `remote` values over it. With no source at all, or no network, a fetch fails
// as a real one does offline: status failure, reason error.
#include <memory>
#include <mutex>
#include <optional>

#include "engine/net/HttpClient.h"
#include "sdk/core/CallbackThread.h"
#include "sdk/core/Controls.h"
#include "sdk/core/Scheduler.h"
#include "sdk/core/Settings.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk::remoteconfig {

class SimulatedRemoteConfig : public RemoteConfig {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;
    SimulatedRemoteConfig(RemoteConfigSettings settings, engine::Engine& engine, std::shared_ptr<Controls> controls);

    void SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults,
                     std::function<void(TaskResult)> done) override;
    void Fetch(double cacheSeconds, std::function<void(TaskResult)> done) override;
    ConfigInfo Info() const override;
    void Activate(std::function<void(TaskResult, bool)> done) override;
    std::vector<std::string> Keys() const override;
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;

    // A server's JSON object as values: strings as they are, other values as JSON text.
    static std::optional<Values> ParseValues(const std::string& text, std::string* error);
    static bool TextAsBool(const std::string& text);

private:
    void Complete(std::optional<Values> values, FailureReason reason, std::string error, bool cancelled,
                  std::function<void(TaskResult)> done);
    void Respond(std::function<void(TaskResult)> done, TaskResult result);

    RemoteConfigSettings settings_;
    std::shared_ptr<Controls> controls_;
    Scheduler scheduler_;
    CallbackThread thread_;
    std::unique_ptr<engine::HttpClient> http_;
    mutable std::mutex mutex_;
    Values defaults_, fetched_, active_;
    bool fetchedNew_ = false, fetching_ = false, everFetched_ = false;
    double lastFetchGameTime_ = 0;
    ConfigInfo info_;
};

}  // namespace sdk::remoteconfig
