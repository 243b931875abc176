/*
 * Turns remote texts into whole numbers and dates, answering nullopt for malformed input instead
 * of a partial result, and counts days between two moments.
 */
#include "game/services/RemoteValues.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace KORVANE::remote {

std::optional<int> ParseWholeNumber(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // std::from_chars takes a minus sign but no plus, so the plus is skipped by hand; the next
    // test stops "+-5" from passing as -5.
    if (b < e && text[b] == '+') {
        ++b;
        if (b < e && text[b] == '-') return std::nullopt;
    }
    if (b == e) return std::nullopt;
    int value = 0;
    auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, value, 10);
    // Leftover characters reject "15s" and "1.5"; ec catches overflow.
    if (ec != std::errc() || p != text.data() + e) return std::nullopt;
    return value;
}

std::string FormatDate(const engine::DateTime& value) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", value.Year(), value.Month(), value.Day());
    return out;
}

std::optional<engine::DateTime> ParseDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The %c must find nothing, so exactly 3 fields may be read.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const engine::DateTime date = engine::DateTime::FromParts(y, m, d);
    if (date.Month() != m || date.Day() != d) return std::nullopt;  // no 31 April
    return date;
}

std::int64_t DaysSince(const engine::DateTime& firstDay, const engine::DateTime& now) {
    const std::int64_t midnight = firstDay.DayNumber() * engine::DateTime::kTicksPerDay;
    // Six hours before that midnight gives 0, not -1; 50 hours after it gives 2.
    return (now.ticks - midnight) / engine::DateTime::kTicksPerDay;  // integer division truncates toward zero
}

}  // namespace KORVANE::remote
