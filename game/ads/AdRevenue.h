#pragma once
// Paid impressions reported by the ad adapters: to analytics as "ad_impression"
// and to the attribution service as an ad-revenue record plus an event with
// the manager's impression token. Main thread only.
#include <cstdint>
#include <string>

namespace KORVANE {

// A mediation network's paid impression, in USD.
void ReportMediationRevenue(const std::string& platform, const std::string& attributionSource,
                            const std::string& network, const std::string& adUnitName, const std::string& format,
                            const std::string& placement, const std::string& attributionUnit, double revenue);

// The ad network SDK's paid amount in millionths of `currency`; `network` may be empty.
void ReportNetworkRevenue(std::int64_t micros, const std::string& currency, const std::string& network,
                          const char* logPrefix);

}  // namespace KORVANE
