/*
 * Loads the identifiers each ad SDK needs from its JSON asset. Every Load starts from a record of
 * empty strings and hands Read the addresses of its fields, paired with their JSON names. Read
 * fills what it can and reports problems in the log alone, so a caller can tell a failed load only
 * by the identifiers that stayed empty.
 */
#include "game/ads/AdsSettingsAssets.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace KORVANE {
namespace {

// Reads the asset at `path` into the named text fields; fields the asset
// lacks stay empty, a field that is not a text is reported and left empty.
void Read(const char* path, std::initializer_list<std::pair<const char*, std::string*>> fields) {
    const auto file = engine::Resources::Resolve(path, {".json"});
    if (!file) {
        engine::Log::Error(std::string("Ads settings asset ") + path + " is missing");
        return;
    }
    const auto text = engine::Resources::ReadText(*file);
    // Nesting is checked before parsing, so a text nested too deeply never reaches the parser. The
    // parser runs without exceptions and accepts comments; a syntax error gives a discarded value,
    // which is not an object and so ends in the error branch below.
    const nlohmann::json j = text && engine::JsonNestedWithin(*text, engine::kMaxTemplateDepth, true)
                                 ? nlohmann::json::parse(*text, nullptr, false, true)
                                 : nlohmann::json();
    if (!j.is_object()) {
        engine::Log::Error(std::string("Ads settings asset ") + path + " is not a JSON object");
        return;
    }
    // Fields are independent of each other: {"androidAppKey": 5, "iOSAppKey": "x"} logs one error
    // and still fills iOSAppKey.
    for (const auto& [name, target] : fields) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (it->is_string())
            *target = it->get<std::string>();
        else
            engine::Log::Error(std::string("Ads settings asset ") + path + ": " + name + " is not a text");
    }
}

}  // namespace

MAXSettings MAXSettings::Load() {
    MAXSettings s;
    Read(Path,
         {{"androidRewardedAdUnitID", &s.androidRewardedAdUnitID}, {"iOSRewardedAdUnitID", &s.iOSRewardedAdUnitID}});
    return s;
}

IronSourceSettings IronSourceSettings::Load() {
    IronSourceSettings s;
    Read(Path, {{"androidAppKey", &s.androidAppKey}, {"iOSAppKey", &s.iOSAppKey}});
    return s;
}

AdmobSettings AdmobSettings::Load() {
    AdmobSettings s;
    Read(Path, {{"androidRewardedAdUnitID", &s.androidRewardedAdUnitID},
                {"iOSRewardedAdUnitID", &s.iOSRewardedAdUnitID},
                {"testDeviceId", &s.testDeviceId}});
    return s;
}

ZelkoAdsSettings ZelkoAdsSettings::Load() {
    ZelkoAdsSettings s;
    Read(Path, {{"androidGameID", &s.androidGameID},
                {"iOSGameID", &s.iOSGameID},
                {"androidRewardedAdUnitID", &s.androidRewardedAdUnitID},
                {"iOSRewardedAdUnitID", &s.iOSRewardedAdUnitID}});
    return s;
}

}  // namespace KORVANE
