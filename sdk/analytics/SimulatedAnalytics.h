#pragma once
// Analytics that writes each event it is given, as one JSON line
// {"name": ..., "params": {...}}, to analytics.jsonl in the data folder,
// flushed per event, and records it for the automation's `events`.
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "sdk/analytics/Analytics.h"
#include "sdk/core/CallbackThread.h"
#include "sdk/core/Controls.h"
#include "sdk/core/Scheduler.h"
#include "sdk/core/Settings.h"

namespace sdk::analytics {

class SimulatedAnalytics : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    SimulatedAnalytics(AnalyticsSettings settings, engine::Engine& engine, std::shared_ptr<Controls> controls,
                       const std::filesystem::path& dataFolder);

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<Parameter>& params) override;

    bool collectionEnabled() const;
    static DependencyStatus ParseStatus(const std::string& text);

private:
    AnalyticsSettings settings_;
    std::shared_ptr<Controls> controls_;
    Scheduler scheduler_;
    CallbackThread thread_;
    mutable std::mutex mutex_;
    bool collection_ = true;
    std::filesystem::path file_;
    std::ofstream out_;
    bool warnedFile_ = false;
};

}  // namespace sdk::analytics
