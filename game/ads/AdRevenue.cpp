/*
 * Sends each paid impression to the attribution service twice, first as a revenue record and then
 * as an event carrying the manager's token. Mediation revenue also goes to analytics before that,
 * while network revenue is first scaled down from millionths. Without the services both reports do
 * nothing.
 */
#include "game/ads/AdRevenue.h"

#include "engine/core/Log.h"
#include "game/ads/AdsBuildSettings.h"
#include "game/ads/AdsManager.h"
#include "sdk/Services.h"

namespace KORVANE {
namespace {

// The token lives on the manager, so without one this event is skipped, though the caller has
// already sent its revenue record.
void TrackImpressionEvent(double revenue, const std::string& currency) {
    sdk::Services* services = sdk::Services::Current();
    AdsManager* manager = AdsManager::Instance();
    if (!services || !manager) return;
    sdk::attribution::Event event;
    event.token = manager->adImpressionKeyAdjust;
    event.revenue = revenue;
    event.currency = currency;
    services->Attribution().TrackEvent(event);
}

}  // namespace

// One SDK goes by two names here: platform is for analytics, attributionSource for attribution.
// Likewise adUnitName and format reach only analytics, attributionUnit only attribution. The
// arguments are nearly all strings, so a swapped pair still compiles.
void ReportMediationRevenue(const std::string& platform, const std::string& attributionSource,
                            const std::string& network, const std::string& adUnitName, const std::string& format,
                            const std::string& placement, const std::string& attributionUnit, double revenue) {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    services->Analytics().LogEvent("ad_impression", {{"ad_platform", platform},
                                                     {"ad_source", network},
                                                     {"ad_unit_name", adUnitName},
                                                     {"ad_format", format},
                                                     {"currency", std::string("USD")},
                                                     {"value", revenue}});
    engine::Log::Debug(engine::Str("Ad revenue paid: ", revenue, " USD from ", network));
    sdk::attribution::AdRevenue record;
    record.source = attributionSource;
    record.revenue = revenue;
    record.currency = "USD";
    record.network = network;
    record.unit = attributionUnit;
    record.placement = placement;
    services->Attribution().TrackAdRevenue(record);
    TrackImpressionEvent(revenue, "USD");
}

void ReportNetworkRevenue(std::int64_t micros, const std::string& currency, const std::string& network,
                          const char* logPrefix) {
    sdk::Services* services = sdk::Services::Current();
    if (!services) return;
    // 2500000 micros become 2.5 units of the currency; a float keeps about seven significant
    // digits.
    const float revenue = static_cast<float>(micros) / 1000000.0f;
    sdk::attribution::AdRevenue record;
    record.source = adsbuild::kAdmobAttributionSource;
    record.revenue = revenue;
    record.currency = currency;
    record.network = network;
    services->Attribution().TrackAdRevenue(record);
    // With an empty network, as for the immersive ads, the line ends with the currency instead.
    engine::Log::Debug(engine::Str(logPrefix, revenue, " - ", network.empty() ? currency : network));
    TrackImpressionEvent(revenue, currency);
}

}  // namespace KORVANE
