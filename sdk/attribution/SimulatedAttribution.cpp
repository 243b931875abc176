/*
 * Records attribution calls in memory and as JSON lines whose first key, pushToken, event or
 * adRevenue, tells the kind of record; one mutex covers both, so the file keeps the order of the
 * lists.
 */
#include "sdk/attribution/SimulatedAttribution.h"

#include <nlohmann/json.hpp>

namespace sdk::attribution {
using Json = nlohmann::ordered_json;

SimulatedAttribution::SimulatedAttribution(const std::filesystem::path& dataFolder) : file_(dataFolder / kFileName) {}

// Callers hold mutex_, which also guards out_. If the file cannot be opened the line is dropped,
// the in-memory copy stays, and the next record tries to open it again.
void SimulatedAttribution::Append(const std::string& line) {
    if (!out_.is_open()) out_.open(file_, std::ios::app);
    if (out_) out_ << line << '\n' << std::flush;
}

void SimulatedAttribution::SetPushToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    pushToken_ = token;
    Append(Json{{"pushToken", token}}.dump());
}

void SimulatedAttribution::TrackEvent(const Event& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    Json j = {{"event", event.token}};
    // Currency is written only beside a revenue: token abc with 0.5 USD gives
    // {"event":"abc","revenue":0.5,"currency":"USD"}, without revenue just {"event":"abc"}.
    if (event.revenue) {
        j["revenue"] = *event.revenue;
        j["currency"] = event.currency;
    }
    Append(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void SimulatedAttribution::TrackAdRevenue(const AdRevenue& r) {
    std::lock_guard lock(mutex_);
    revenues_.push_back(r);
    Append(Json{{"adRevenue", r.source},
                {"revenue", r.revenue},
                {"currency", r.currency},
                {"network", r.network},
                {"unit", r.unit},
                {"placement", r.placement}}
               .dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string SimulatedAttribution::PushToken() const {
    std::lock_guard lock(mutex_);
    return pushToken_;
}
std::vector<Event> SimulatedAttribution::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}
std::vector<AdRevenue> SimulatedAttribution::AdRevenues() const {
    std::lock_guard lock(mutex_);
    return revenues_;
}

}  // namespace sdk::attribution
