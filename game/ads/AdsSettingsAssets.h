#pragma once
// The identifiers of each ad SDK, kept as JSON assets under "AdsSettings/".
// Each asset holds the Android and the iOS identifiers; this build reads the
// Android ones. A missing or malformed asset leaves every identifier empty,
// which switches its adapter off, with an error line.
#include <string>

namespace KORVANE {

struct MAXSettings {
    static constexpr const char* Path = "AdsSettings/MAXSettings";
    std::string androidRewardedAdUnitID, iOSRewardedAdUnitID;
    static MAXSettings Load();
};

struct IronSourceSettings {
    static constexpr const char* Path = "AdsSettings/IronSourceSettings";
    std::string androidAppKey, iOSAppKey;
    static IronSourceSettings Load();
};

struct AdmobSettings {
    static constexpr const char* Path = "AdsSettings/AdmobSettings";
    std::string androidRewardedAdUnitID, iOSRewardedAdUnitID, testDeviceId;
    static AdmobSettings Load();
};

struct ZelkoAdsSettings {
    static constexpr const char* Path = "AdsSettings/ZelkoAdsSettings";
    std::string androidGameID, iOSGameID, androidRewardedAdUnitID, iOSRewardedAdUnitID;
    static ZelkoAdsSettings Load();
};

}  // namespace KORVANE
