/*
 * Reads stored dates and does the daily features' clock arithmetic. ReadStoredDate narrows a value
 * from present, to text, to parsed date, and gives the same empty result at each failure, so
 * callers have one case to handle.
 */
#include "game/daily/StoredDate.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/RoundTripTime.h"
#include "game/foundation/SectionSettings.h"

namespace daily {

std::optional<engine::DateTime> ReadStoredDate(const std::string& key) {
    engine::KeyValueStore* s = SectionSettings::Store();
    if (!s) return std::nullopt;
    const auto stored = s->Get(key);
    if (!stored) return std::nullopt;
    if (stored->type != engine::KeyValueStore::Type::String) {
        engine::Log::Error("Stored '" + key + "' is not a text; it reads as no date");
        return std::nullopt;
    }
    // An empty text counts as never set, so it skips the error below.
    if (stored->s.empty()) return std::nullopt;
    if (auto parsed = RoundTripTime::Parse(stored->s)) return parsed;
    engine::Log::Error("Stored '" + key + "' holds '" + stored->s + "', which is not a round-trip date; it reads as no date");
    return std::nullopt;
}

engine::DateTime TodayDayStart() {
    const engine::DateTime now = engine::DeviceClock::Now();
    return engine::DateTime::FromParts(now.Year(), now.Month(), now.Day(), 0, 0, 1);
}

double HoursBetween(const engine::DateTime& from, const engine::DateTime& to) {
    // The floating-point division keeps part hours: 90 minutes gives 1.5.
    return static_cast<double>(to.ticks - from.ticks) / (3600.0 * engine::DateTime::kTicksPerSecond);
}

}  // namespace daily
