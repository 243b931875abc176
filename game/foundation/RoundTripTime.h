#pragma once
// Dates and times stored as text, in the round-trip pattern "O":
//   2026-12-23T09:00:00.0000000+01:00   a local time, with its UTC offset
//   2026-12-23T08:00:00.0000000Z        a UTC time
//   2026-12-23T00:00:00.0000000         a value built from date parts alone
// Every feature that stores a date uses this one pair of functions.
#include <optional>
#include <string>

#include "engine/core/DeviceClock.h"

namespace RoundTripTime {

std::string Format(const engine::DateTime& value);
// Exactly the pattern above, nothing else; a value with an offset or "Z" comes
// back as local time on the device clock's offset.
std::optional<engine::DateTime> Parse(const std::string& text);

}  // namespace RoundTripTime
