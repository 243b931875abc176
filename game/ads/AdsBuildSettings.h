#pragma once
// Texts the outside services publish for each ad SDK: the platform name sent
// as "ad_platform" with an ad impression, and the attribution service's source
// identifier for revenue earned through that SDK. Build settings: a build for
// other vendors changes them here.
namespace KORVANE::adsbuild {
inline constexpr const char kMaxPlatform[] = "AppLovin";
inline constexpr const char kIronSourcePlatform[] = "ironSource";
inline constexpr const char kMaxAttributionSource[] = "applovin_max_sdk";
inline constexpr const char kIronSourceAttributionSource[] = "ironsource_sdk";
inline constexpr const char kAdmobAttributionSource[] = "admob_sdk";
}  // namespace KORVANE::adsbuild
