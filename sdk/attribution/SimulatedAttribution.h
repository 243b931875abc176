#pragma once
// Attribution that keeps what it was given and appends it, one JSON line per
// record, to attribution.jsonl in the data folder.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "sdk/attribution/Attribution.h"

namespace sdk::attribution {

class SimulatedAttribution : public Attribution {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    explicit SimulatedAttribution(const std::filesystem::path& dataFolder);

    void SetPushToken(const std::string& token) override;
    void TrackEvent(const Event& event) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;

    std::string PushToken() const;
    std::vector<Event> Events() const;
    std::vector<AdRevenue> AdRevenues() const;

private:
    void Append(const std::string& line);
    mutable std::mutex mutex_;
    std::filesystem::path file_;
    std::ofstream out_;
    std::string pushToken_;
    std::vector<Event> events_;
    std::vector<AdRevenue> revenues_;
};

}  // namespace sdk::attribution
