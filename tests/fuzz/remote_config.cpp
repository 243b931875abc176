// The remote configuration on arbitrary server answers: the service reads the
// server's JSON object into values, and the services manager applies each one
// to the ad layer. A whole number is taken exactly when it is one (optional
// sign, blanks around, within 32 bits); anything else changes nothing.
// Input that is no JSON object is also tried as the text of every known key.
// Values nested deeper than the readers allow are refused whole.
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/ads/AdmobMediation.h"
#include "game/ads/AdsManager.h"
#include "game/services/RemoteValues.h"
#include "game/services/ServicesManager.h"
#include "sdk/remoteconfig/SimulatedRemoteConfig.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
// Checks that a remote key moves only the ad setting it names and that a key without one moves
// none. The engine and its two ad components are built once and shared by every input, so settings
// carry over from one value to the next; Apply therefore takes a snapshot first and compares
// against that, not against defaults. The pairs of a parsed object go through Apply one by one,
// and text that fails to parse goes through it whole.
std::unique_ptr<engine::Engine> g_engine;
KORVANE::AdsManager* g_ads = nullptr;
KORVANE::AdmobMediation* g_admob = nullptr;

// Written apart from the parser it checks: digits only, counted by hand.
std::optional<long long> Reference(const std::string& text) {
    std::size_t b = 0, e = text.size();
    // std::isspace is undefined for negative values, which a plain char above 127 can be, hence
    // the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    // Blanks alone or a sign alone end here, since no digit is left to read.
    if (b == e) return std::nullopt;
    long long value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stopping past 2147483648 keeps the next multiplication by ten far inside 64 bits,
        // however many digits follow. The bound is one above the largest int because the sign is
        // applied later: "-2147483648" passes, while "2147483648" is refused by the range check
        // below.
        if (value > 2147483648LL) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
    return value;
}

void Apply(const std::string& key, const std::string& value) {
    const float duration = g_ads->AdDuration(), timeout = g_ads->adTimeOut;
    const auto backup = g_ads->BackupAdNetwork();
    const int banner = g_admob->bannerRefreshTime;
    KORVANE::ServicesManager::ApplyRemoteValue(key, value, sdk::remoteconfig::SimulatedRemoteConfig::TextAsBool(value));

    const std::optional<int> parsed = KORVANE::remote::ParseWholeNumber(value);
    const std::optional<long long> expected = Reference(value);
    FUZZ_CHECK(parsed.has_value() == expected.has_value() && (!parsed || *parsed == *expected), "'" + value + "'");
    const std::string where = key + " = '" + value + "'";
    // The setting is a float, so the expected int gets the same rounding: 16777217 must read back
    // as 16777216.
    if (key == "adduration")
        FUZZ_CHECK(g_ads->AdDuration() == (parsed ? static_cast<float>(*parsed) : duration), where);
    else
        FUZZ_CHECK(g_ads->AdDuration() == duration, where);
    if (key == "ad_timeout")
        FUZZ_CHECK(g_ads->adTimeOut == (parsed ? static_cast<float>(*parsed) : timeout), where);
    else
        FUZZ_CHECK(g_ads->adTimeOut == timeout, where);
    if (key == "banner_refresh_time")
        FUZZ_CHECK(g_admob->bannerRefreshTime == (parsed ? *parsed : banner), where);
    else
        FUZZ_CHECK(g_admob->bannerRefreshTime == banner, where);
    // Even a valid whole number leaves the backup network alone unless it is 0 or 1, so "2" must
    // keep the old choice.
    const bool newBackup = key == "backup_network" && parsed && (*parsed == 0 || *parsed == 1);
    FUZZ_CHECK(g_ads->BackupAdNetwork() == (newBackup ? static_cast<KORVANE::BackupAdNetworkType>(*parsed) : backup),
               where);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    g_engine = std::make_unique<engine::Engine>();
    engine::SceneObject* o = g_engine->scene().CreateObject("AdsManager");
    g_admob = o->AddComponent<KORVANE::AdmobMediation>();
    g_ads = o->AddComponent<KORVANE::AdsManager>();
    g_ads->admob = g_admob->ref<KORVANE::AdmobMediation>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto values = sdk::remoteconfig::SimulatedRemoteConfig::ParseValues(text, &error);
    if (values) {
        for (const auto& [key, value] : *values) Apply(key, value);
    } else {
        FUZZ_CHECK(!error.empty(), text);
        for (const char* key : {"adduration", "ad_inhouse", "ad_timeout", "banner_refresh_time",
                                "use_full_collapsible_banner", "backup_network", "unknown"})
            Apply(key, text);
    }
    // What the services posted for the main thread runs now, as the next frame would: left queued,
    // a long run's closures would pile up until memory runs out.
    g_engine->mainThread().Drain();
    fuzzsupport::ForgetLog();
    return 0;
}
