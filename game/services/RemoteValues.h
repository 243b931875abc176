#pragma once
// Reading remote-configuration texts and the day-of-play dates.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DeviceClock.h"

namespace KORVANE::remote {

// A decimal whole number: an optional sign, digits, blanks around allowed. Nothing else (no fraction, no overflow).
std::optional<int> ParseWholeNumber(const std::string& text);

// "yyyy-MM-dd" of the value's own calendar date, and back.
std::string FormatDate(const engine::DateTime& value);
std::optional<engine::DateTime> ParseDate(const std::string& text);

// Whole days from the midnight of `firstDay` to `now` (its local wall clock), truncated toward zero.
std::int64_t DaysSince(const engine::DateTime& firstDay, const engine::DateTime& now);

}  // namespace KORVANE::remote
