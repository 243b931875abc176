/*
 * Writes a date and time as fixed-width text with seven fraction digits and reads the same form
 * back. The suffix carries the kind: "Z" for UTC, a signed offset for local time, nothing for
 * unspecified. Parse is strict about layout and ranges, and moves zoned times to the device's
 * current offset, so the text may differ when written again although the moment is the same.
 */
#include "game/foundation/RoundTripTime.h"

#include <cctype>
#include <cstdio>

namespace RoundTripTime {

std::string Format(const engine::DateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second(), static_cast<long long>(t.SubSecondTicks()));
    std::string s = buf;
    if (t.kind == engine::DateTime::Kind::Utc) {
        s += "Z";
    } else if (t.kind == engine::DateTime::Kind::Local) {
        // The sign is split off first so that division and remainder work on a positive number:
        // -330 becomes "-05:30".
        const int off = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", t.offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
        s += buf;
    }
    return s;
}

namespace {
bool Digits(const std::string& s, std::size_t pos, std::size_t n, int& out) {
    // Checks the length before reading, then builds the value digit by digit: "07" gives 7. Signs
    // and spaces are refused.
    if (pos + n > s.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
}  // namespace

std::optional<engine::DateTime> Parse(const std::string& s) {
    // yyyy-MM-ddTHH:mm:ss.fffffff = 27 characters
    int y, mo, d, h, mi, sec, frac;
    if (s.size() < 27 || !Digits(s, 0, 4, y) || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
        s[16] != ':' || !Digits(s, 17, 2, sec) || s[19] != '.' || !Digits(s, 20, 7, frac))
        return std::nullopt;
    // The month must be checked before it indexes kDays below.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table allows 29 days in February and the leap test narrows it: 2000-02-29 passes,
    // 1900-02-29 does not.
    if (d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
    using Kind = engine::DateTime::Kind;
    const std::string zone = s.substr(27);
    // Without a suffix there is no zone to convert from, so the parts are kept unshifted.
    if (zone.empty()) return engine::DateTime::FromParts(y, mo, d, h, mi, sec, frac, Kind::Unspecified);
    const int localOffset = engine::DeviceClock::LocalOffsetMinutes();
    // Moved to the local clock, a time at the very edge of the calendar can leave it
    // (0001-01-01T00:00Z seen from UTC-1); such a value could not be written back.
    auto inCalendar = [](const engine::DateTime& t) -> std::optional<engine::DateTime> {
        // The first tick of year 10000, which would no longer fit Format's four-digit year.
        static const std::int64_t kEnd = engine::DateTime::DaysFromCivil(10000, 1, 1) * engine::DateTime::kTicksPerDay;
        if (t.ticks < 0 || t.ticks >= kEnd) return std::nullopt;
        return t;
    };
    if (zone == "Z")
        return inCalendar(engine::DateTime::FromParts(y, mo, d, h, mi, sec, frac, Kind::Utc).ToLocal(localOffset));
    int oh, om;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, oh) || zone[3] != ':' ||
        !Digits(zone, 4, 2, om) || oh * 60 + om > 14 * 60 || om > 59)  // no zone is further than 14 h
        return std::nullopt;
    // "-05:30" gives -330 minutes, and "+14:00" is the largest offset accepted.
    const int offset = (zone[0] == '-' ? -1 : 1) * (oh * 60 + om);
    return inCalendar(engine::DateTime::FromParts(y, mo, d, h, mi, sec, frac, Kind::Local, offset).ToLocal(localOffset));
}

}  // namespace RoundTripTime
