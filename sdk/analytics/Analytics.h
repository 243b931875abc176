#pragma once
// An analytics service: a dependency check, collection on or off, and events by
// name with no parameters or with named string and double parameters.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace sdk::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

struct Parameter {
    std::string name;
    std::variant<std::string, double> value;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    // Asynchronous; the answer may come on any thread.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& params) = 0;
};

}  // namespace sdk::analytics
