/*
 * Plays a remote-configuration service with three sets of values: defaults, the last fetched ones
 * and the active ones. Fetch fills the fetched set through Complete, Activate copies it to the
 * active set, and the getters look in the active set before the defaults, so fetched values stay
 * invisible until activated. Waiting goes through scheduler_ and callbacks run on thread_. The
 * shared state is guarded by mutex_, which must be released before a callback runs.
 */
#include "sdk/remoteconfig/SimulatedRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"

namespace sdk::remoteconfig {

namespace {
// The pointer leads into `values`, so a caller working on a member list must copy the text before
// it lets go of mutex_. Null when the key is absent.
const std::string* Find(const SimulatedRemoteConfig::Values& values, const std::string& key) {
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}
// Replaces the value in place, so a key stays unique and keeps its first position; Keys() exposes
// that order.
void Put(SimulatedRemoteConfig::Values& values, const std::string& key, const std::string& value) {
    for (auto& [k, v] : values)
        if (k == key) {
            v = value;
            return;
        }
    values.emplace_back(key, value);
}
}  // namespace

SimulatedRemoteConfig::SimulatedRemoteConfig(RemoteConfigSettings settings, engine::Engine& engine,
                                             std::shared_ptr<Controls> controls)
    : settings_(std::move(settings)), controls_(std::move(controls)), scheduler_(engine), thread_("remoteconfig") {
    // http_ is created only when there is an address, and Fetch uses it under the same condition.
    if (!settings_.url.empty()) http_ = std::make_unique<engine::HttpClient>(engine.mainThreadShared());
}

// `error` must not be null; it is written only when the result is nullopt.
std::optional<SimulatedRemoteConfig::Values> SimulatedRemoteConfig::ParseValues(const std::string& text,
                                                                                std::string* error) {
    // Each value is written back as text, which walks it level by level.
    if (!engine::JsonNestedWithin(text, engine::kMaxDataDepth, true)) {
        *error = "the remote values are " + engine::NestedTooDeep(engine::kMaxDataDepth);
        return std::nullopt;
    }
    // The ordered variant keeps the keys in the order of the text, which Keys() later passes on.
    auto root = nlohmann::ordered_json::parse(text, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        *error = "the remote values are not a JSON object";
        return std::nullopt;
    }
    Values values;
    // Strings are stored without their quotes, other values as their JSON text: true becomes
    // "true", 5 becomes "5" and null becomes "null".
    for (auto it = root.begin(); it != root.end(); ++it)
        values.emplace_back(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
    return values;
}

// Drops whitespace even inside the text and ignores case, so " Y es " counts as true. Whatever is
// not in the list is false, including "" and "2". The casts to unsigned char are needed because
// the ctype functions are undefined for negative values.
bool SimulatedRemoteConfig::TextAsBool(const std::string& text) {
    std::string s;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "1" || s == "true" || s == "t" || s == "yes" || s == "y" || s == "on";
}

// Run() returns only when the callback has finished, so capturing the locals by reference is
// sound. Never call this with mutex_ held: a callback that reads a value on thread_ would wait for
// the lock while this thread waits for the callback.
void SimulatedRemoteConfig::Respond(std::function<void(TaskResult)> done, TaskResult result) {
    if (!done) return;
    thread_.Run([&] { done(result); });
}

void SimulatedRemoteConfig::SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults,
                                        std::function<void(TaskResult)> done) {
    {
        // The defaults are stored before this returns, so they can be read before `done` arrives.
        // A later call merges: keys it does not name keep their values.
        std::lock_guard lock(mutex_);
        for (auto& [key, value] : defaults) {
            const std::string text = std::holds_alternative<bool>(value) ? (std::get<bool>(value) ? "true" : "false")
                                                                         : std::get<std::string>(value);
            Put(defaults_, key, text);
        }
    }
    scheduler_.After(0, [this, done = std::move(done)] { Respond(done, TaskResult::Ok()); });
}

void SimulatedRemoteConfig::Fetch(double cacheSeconds, std::function<void(TaskResult)> done) {
    {
        std::lock_guard lock(mutex_);
        if (fetching_) {
            // One fetch at a time, as the real service: a second one finds it still pending.
            scheduler_.After(0, [this, done = std::move(done)] {
                Respond(done, TaskResult::Fail("", "a fetch is already in progress"));
            });
            return;
        }
        // The age is counted in game time from the last successful fetch. With a fetch completed
        // at 100 and cacheSeconds 60, a call at 159 is answered from the cache and one at 160
        // fetches again. Zero always fetches.
        const bool cached =
            everFetched_ && cacheSeconds > 0 && engine::Time::time() - lastFetchGameTime_ < cacheSeconds;
        if (cached) {
            // Scheduled rather than answered on the spot, since mutex_ is still held here. The
            // fetched values, their activation flag and info_ stay as they are.
            scheduler_.After(0, [this, done = std::move(done)] { Respond(done, TaskResult::Ok()); });
            return;
        }
        // Set before the delay so that calls made meanwhile are turned away. Only Complete clears
        // it, so each path below has to end there exactly once.
        fetching_ = true;
        info_.lastFetchStatus = FetchStatus::Pending;
    }
    scheduler_.After(settings_.fetchDelay, [this, done = std::move(done)]() mutable {
        // The order decides which source wins: a configured failure, then the network check, then
        // the address, then the file, and last the values set through Controls. An unreachable
        // network fails the fetch even when the source is a local file.
        const std::string& f = settings_.failure;
        if (f == "cancelled") return Complete(std::nullopt, FailureReason::Error, "", true, std::move(done));
        if (f == "throttled")
            return Complete(std::nullopt, FailureReason::Throttled, "fetch throttled", false, std::move(done));
        if (f == "invalid")
            return Complete(std::nullopt, FailureReason::Invalid, "invalid fetch", false, std::move(done));
        if (f == "error")
            return Complete(std::nullopt, FailureReason::Error, "simulated fetch error", false, std::move(done));
        if (!engine::Reachability::IsReachable())
            return Complete(std::nullopt, FailureReason::Error, "No network connection", false, std::move(done));
        if (!settings_.url.empty()) {
            engine::HttpRequest request;
            request.url = settings_.url;
            request.timeoutSeconds = settings_.fetchTimeout;
            // 1 << 20 is 1,048,576 bytes, or 1 MiB.
            request.maxBytes = 1 << 20;
            http_->Get(request, [this, done = std::move(done)](const engine::HttpResult& r) mutable {
                if (!r.ok)
                    return Complete(std::nullopt, FailureReason::Error,
                                    "fetch from " + settings_.url + " failed: " + r.error, false, std::move(done));
                std::string error;
                auto values = ParseValues(r.body, &error);
                if (!values) engine::Log::Warning("Remote configuration: " + settings_.url + ": " + error);
                if (!values)
                    return Complete(std::nullopt, FailureReason::Error, settings_.url + ": " + error, false,
                                    std::move(done));
                Complete(std::move(values), FailureReason::Invalid, "", false, std::move(done));
            });
            // `done` has been moved into the HTTP callback, so control must not fall through to
            // the code below, which would complete the fetch a second time with an empty function.
            return;
        }
        if (!settings_.file.empty()) {
            auto text = engine::Resources::ReadText(settings_.file);
            // Starts as the message for an unreadable file; ParseValues replaces it when the text
            // was read but is not usable. After a success the leftover text does no harm, because
            // Complete looks at `reason` and `error` only when there are no values.
            std::string error = "cannot read " + settings_.file.string();
            std::optional<Values> values;
            if (text) {
                values = ParseValues(*text, &error);
                if (!values) error = settings_.file.string() + ": " + error;
            }
            if (!values) engine::Log::Warning("Remote configuration: " + error);
            return Complete(std::move(values), FailureReason::Error, error, false, std::move(done));
        }
        // Values set through Controls are a sufficient source by themselves: an empty set is
        // passed on, and Complete lays them over it.
        if (!controls_->RemoteValues().empty())
            return Complete(Values{}, FailureReason::Invalid, "", false, std::move(done));
        Complete(std::nullopt, FailureReason::Error, "no remote-configuration server is set", false, std::move(done));
    });
}

void SimulatedRemoteConfig::Complete(std::optional<Values> values, FailureReason reason, std::string error,
                                     bool cancelled, std::function<void(TaskResult)> done) {
    TaskResult result;
    {
        std::lock_guard lock(mutex_);
        fetching_ = false;
        if (values) {
            // Read at completion, so a value set during the delay still counts. Put makes these
            // override the same keys from the file or address.
            for (const auto& [k, v] : controls_->RemoteValues()) Put(*values, k, v);
            // Replaces the whole set: a key missing from this fetch also disappears from the
            // active values at the next activation.
            fetched_ = std::move(*values);
            fetchedNew_ = true;
            everFetched_ = true;
            lastFetchGameTime_ = engine::Time::time();
            info_.lastFetchStatus = FetchStatus::Success;
            info_.fetchTime = engine::DeviceClock::Now();
        } else {
            // A failure leaves fetched_, fetchedNew_ and the cache time alone, so values from an
            // earlier fetch can still be activated. A cancelled fetch is recorded as a failure
            // here too; only its TaskResult differs.
            info_.lastFetchStatus = FetchStatus::Failure;
            info_.lastFetchFailureReason = reason;
            // With the default of 3600 seconds the end time is one hour from now on the device
            // clock. Other reasons keep the previous end time.
            if (reason == FailureReason::Throttled)
                info_.throttledEndTime = engine::DeviceClock::Now().AddSeconds(settings_.throttleSeconds);
            result = cancelled ? TaskResult::Cancel() : TaskResult::Fail("", error);
        }
    }
    // Outside the block above, so the lock is free and the callback may call Activate or the
    // getters.
    Respond(std::move(done), std::move(result));
}

ConfigInfo SimulatedRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void SimulatedRemoteConfig::Activate(std::function<void(TaskResult, bool)> done) {
    scheduler_.After(0, [this, done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(mutex_);
            // Tested when the delayed call runs, not when Activate was called, so a fetch
            // completed in between is included. A second activation without a new fetch reports
            // false, still with an Ok result.
            if (fetchedNew_) {
                active_ = fetched_;
                fetchedNew_ = false;
                activated = true;
            }
        }
        if (done) thread_.Run([&] { done(TaskResult::Ok(), activated); });
    });
}

std::vector<std::string> SimulatedRemoteConfig::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [k, v] : defaults_) keys.push_back(k);
    // Adds only keys that have no default: defaults a, b and active b, c give a, b, c.
    for (const auto& [k, v] : active_)
        if (!Find(defaults_, k)) keys.push_back(k);
    return keys;
}

// Returns a copy, so it stays valid after the lock is released. An unknown key and a key whose
// value is empty both give "".
std::string SimulatedRemoteConfig::GetString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const std::string* v = Find(active_, key)) return *v;
    if (const std::string* v = Find(defaults_, key)) return *v;
    return "";
}

// GetString does the locking. A key without a value is false, since "" is not among the accepted
// words.
bool SimulatedRemoteConfig::GetBool(const std::string& key) const { return TextAsBool(GetString(key)); }

}  // namespace sdk::remoteconfig
