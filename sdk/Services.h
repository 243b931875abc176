#pragma once
// Every outside service of one run of the game, simulated. Installed as an
// engine system, so it lives and dies with the run; the Controls it is given
// carry over to the next run.
#include <filesystem>
#include <memory>

#include "sdk/ads/SimulatedRewardedAdSdk.h"
#include "sdk/ads/VideoScreen.h"
#include "sdk/analytics/SimulatedAnalytics.h"
#include "sdk/attribution/SimulatedAttribution.h"
#include "sdk/core/Controls.h"
#include "sdk/core/Settings.h"
#include "sdk/messaging/SimulatedMessaging.h"
#include "sdk/remoteconfig/SimulatedRemoteConfig.h"
#include "sdk/social/SimulatedSocial.h"

namespace sdk {

// The four rewarded-ad SDKs, in the order of Settings::kAdKeys.
enum class AdSdk { Mediation1 = 0, Mediation2 = 1, AdNetwork = 2, VideoAds = 3 };

class Services {
public:
    Services(engine::Engine& engine, Settings settings, std::shared_ptr<Controls> controls,
             const std::filesystem::path& dataFolder);
    ~Services();

    // The services of the running engine, or null.
    static Services* Current();

    ads::SimulatedRewardedAdSdk& Ads(AdSdk which) { return *ads_[static_cast<int>(which)]; }
    ads::VideoScreen& Video() { return video_; }
    analytics::SimulatedAnalytics& Analytics() { return analytics_; }
    remoteconfig::SimulatedRemoteConfig& RemoteConfig() { return remoteConfig_; }
    messaging::SimulatedMessaging& Messaging() { return messaging_; }
    attribution::SimulatedAttribution& Attribution() { return attribution_; }
    social::SimulatedSocial& Social() { return social_; }
    Controls& controls() { return *controls_; }
    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
    std::shared_ptr<Controls> controls_;
    ads::VideoScreen video_;
    std::unique_ptr<ads::SimulatedRewardedAdSdk> ads_[4];
    analytics::SimulatedAnalytics analytics_;
    remoteconfig::SimulatedRemoteConfig remoteConfig_;
    messaging::SimulatedMessaging messaging_;
    attribution::SimulatedAttribution attribution_;
    social::SimulatedSocial social_;
};

}  // namespace sdk
