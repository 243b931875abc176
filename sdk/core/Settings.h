#pragma once
// Settings of the simulated services: a JSON file (`--sdk-config`, else
// `sdk.json` in the data folder), else defaults in which every ad network
// starts and fills within a second or two with fixed revenues. Delays are in
// seconds of game time. A bad value keeps its default with a warning line.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/Controls.h"

namespace sdk {

struct AdNetworkSettings {
    double startDelay = 1.0;
    bool startFails = false;
    double loadDelay = 1.0;
    double fill = 1.0;                             // chance that a load finds an ad, 0 to 1
    double revenue = 0.01;                         // expected revenue of a loaded ad, USD
    double videoSeconds = 5.0;                     // length of a shown video
    AdOutcome showOutcome = AdOutcome::Reward;     // when no outcome is queued
    std::string networkName = "SimulatedNetwork";  // the network that serves the ads
    bool supported = true;                         // the device is supported
};

struct AnalyticsSettings {
    double checkDelay = 0.3;
    std::string dependencies =
        "available";  // or missing, disabled, invalid, permission, updateRequired, updating, other
};

struct RemoteConfigSettings {
    std::filesystem::path file;  // a JSON object of key -> value; relative to the settings file
    std::string url;             // or an http(s) address serving such an object
    double fetchDelay = 0.5;
    double fetchTimeout = 20;  // the longest a fetch from `url` may take
    std::string failure;  // "", "error", "throttled", "invalid" or "cancelled": every fetch fails so
    double throttleSeconds = 3600;
};

struct ScheduledMessage {
    double at = 1.0;  // game seconds after start
    bool hasNotification = true;
    std::string title, body, channelId, from, link;
    std::vector<std::pair<std::string, std::string>> data;
};

struct MessagingSettings {
    double tokenDelay = 0.5;
    std::string token = "simulated-registration-token";
    double subscribeDelay = 0.3;
    std::string subscribeError;          // a service error code name: the subscription fails with it
    std::string permission = "granted";  // or denied, cancelled
    std::vector<ScheduledMessage> messages;
};

struct SocialSettings {
    double startDelay = 0.5;
    bool startFails = false;
};

struct Settings {
    // Keys of the four ad SDKs in the file: the two mediation SDKs, the ad network SDK, the video-ad SDK.
    static constexpr const char* kAdKeys[4] = {"mediation1", "mediation2", "adNetwork", "videoAds"};
    AdNetworkSettings ads[4];
    AnalyticsSettings analytics;
    RemoteConfigSettings remoteConfig;
    MessagingSettings messaging;
    SocialSettings social;

    static Settings Defaults();
    // `text` as read from `source`; relative paths are taken from `baseDir`.
    static Settings Parse(const std::string& text, const std::string& source, const std::filesystem::path& baseDir);
    // The file named, else sdk.json in the data folder, else the defaults.
    static Settings Load(const std::optional<std::filesystem::path>& file, const std::filesystem::path& dataFolder);
};

}  // namespace sdk
