#pragma once
// An attribution service: the push token, events by token, ad revenue records.
#include <optional>
#include <string>

namespace sdk::attribution {

struct Event {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
};

struct AdRevenue {
    std::string source;  // the service's identifier of the SDK that earned it
    double revenue = 0;
    std::string currency = "USD";
    std::string network, unit, placement;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void SetPushToken(const std::string& token) = 0;
    virtual void TrackEvent(const Event& event) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace sdk::attribution
