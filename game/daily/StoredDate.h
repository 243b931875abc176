#pragma once
// The daily features' stored dates: read back with the round-trip pattern, and
// the "day start" they write, today at 00:00:01 on the device clock.
#include <optional>
#include <string>

#include "engine/core/DeviceClock.h"

namespace daily {

// Absent or empty: none. A value that is not a round-trip date logs an error
// naming the key and also reads as none.
std::optional<engine::DateTime> ReadStoredDate(const std::string& key);
// Today's date at 00:00:01, built from date parts alone (no offset).
engine::DateTime TodayDayStart();
// Wall-clock hours from `from` to `to`, negative when `to` is earlier. Both are
// read as the clock shows them, whatever offset either came with.
double HoursBetween(const engine::DateTime& from, const engine::DateTime& to);

}  // namespace daily
