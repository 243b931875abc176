/*
 * Fakes an analytics backend: a dependency check answers after a delay in game time on the
 * analytics thread, and events go to a file and to the shared Controls. The collection flag and
 * the output stream share one mutex, so events may be logged from any thread, including from
 * inside the dependency callback. Events arriving while collection is off are dropped.
 */
#include "sdk/analytics/SimulatedAnalytics.h"

#include <cmath>

#include "engine/core/Log.h"

namespace sdk::analytics {

namespace {
// Spellings used in the settings, separate from the names DependencyStatusName returns; a new
// status needs an entry in both, or its text is read as other.
const std::pair<DependencyStatus, const char*> kNames[] = {
    {DependencyStatus::Available, "available"},
    {DependencyStatus::UnavailableDisabled, "disabled"},
    {DependencyStatus::UnavailableInvalid, "invalid"},
    {DependencyStatus::UnavailableMissing, "missing"},
    {DependencyStatus::UnavailablePermission, "permission"},
    {DependencyStatus::UnavailableUpdateRequired, "updateRequired"},
    {DependencyStatus::UnavailableUpdating, "updating"},
    {DependencyStatus::UnavailableOther, "other"},
};
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

DependencyStatus SimulatedAnalytics::ParseStatus(const std::string& text) {
    for (const auto& [status, name] : kNames)
        if (text == name) return status;
    engine::Log::Warning("Unknown analytics dependency status '" + text + "'; taken as other");
    return DependencyStatus::UnavailableOther;
}

SimulatedAnalytics::SimulatedAnalytics(AnalyticsSettings settings, engine::Engine& engine,
                                       std::shared_ptr<Controls> controls, const std::filesystem::path& dataFolder)
    : settings_(std::move(settings)),
      controls_(std::move(controls)),
      scheduler_(engine),
      thread_("analytics"),
      file_(dataFolder / kFileName) {}

void SimulatedAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status = ParseStatus(settings_.dependencies);
    scheduler_.After(settings_.checkDelay, [this, status, done = std::move(done)] {
        // Run blocks the main thread until done returns, which is why capturing by reference is
        // enough; done must not wait for the main thread, or both would hang.
        thread_.Run([&] {
            if (done) done(status);
        });
    });
}

void SimulatedAnalytics::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
}

bool SimulatedAnalytics::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collection_;
}

void SimulatedAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
    SentEvent event{name, nlohmann::ordered_json::object()};
    // A repeated parameter name overwrites the earlier value, and an event without parameters
    // keeps an empty object rather than null.
    for (const auto& p : params) {
        if (const auto* s = std::get_if<std::string>(&p.value))
            event.params[p.name] = *s;
        else if (std::isfinite(std::get<double>(p.value)))
            event.params[p.name] = std::get<double>(p.value);
        else
            event.params[p.name] = nullptr;  // JSON has no NaN or infinity
    }
    // Held through the write and RecordEvent, so the file and Controls get events in the same
    // order.
    std::lock_guard lock(mutex_);
    if (!collection_) return;
    // The first accepted event opens the file for append, keeping earlier lines; after a failed
    // open each later event tries again, but the error is logged once.
    if (!out_.is_open()) {
        out_.open(file_, std::ios::app);
        if (!out_ && !warnedFile_) {
            warnedFile_ = true;
            engine::Log::Error("Cannot write " + file_.string() + "; analytics events are kept in memory only");
        }
    }
    if (out_) {
        nlohmann::ordered_json line = {{"name", event.name}, {"params", event.params}};
        // Indent -1 keeps the record on one line, and replace substitutes invalid UTF-8, where the
        // default handler would throw.
        out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n' << std::flush;
    }
    controls_->RecordEvent(std::move(event));
}

}  // namespace sdk::analytics
