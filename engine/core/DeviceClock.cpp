/*
 * Does calendar arithmetic on 100-nanosecond ticks counted from 0001-01-01, parses ISO 8601 text
 * into such values and supplies the current time. The time comes from the system clock until Set
 * installs a manual one, which then moves only through Advance or another Set. UtcNow and
 * LocalOffsetMinutes are derived from Now, so they follow whichever clock is in use. The manual
 * state is one shared object, guarded by its mutex.
 */
#include "engine/core/DeviceClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

// While manual is false, now and subTick are not read; Set fills both before they matter again.
struct ClockState {
    std::mutex mutex;
    bool manual = false;
    DateTime now;            // when manual: a Local value
    double subTick = 0;      // frames are not whole ticks long; the remainder is carried
};
ClockState& State() {
    static ClockState s;
    return s;
}

// The offset is the one in force at that moment, daylight saving included, in minutes east of UTC.
int SystemOffsetMinutes(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}
}  // namespace

std::int64_t DateTime::DaysFromCivil(int y, int m, int d) {
    // Howard Hinnant's algorithm, shifted so that 0001-01-01 is day 0.
    y -= m <= 2;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The -399 makes the
    // division round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Years are counted from 1 March, which puts the leap day last: 1 March is day 0 and 1 January
    // day 306.
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Check with 1970-01-01: it counts as year 1969, so era 4 and doe 135080, and 584388 + 135080
    // - 719468 = 0.
    const std::int64_t unixDays = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return unixDays + 719162;  // days from 0001-01-01 to 1970-01-01
}

// Inverse of DaysFromCivil; the constants of the two must stay in step.
void DateTime::CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01, doe 135080 gives 134991 /
    // 365 = 369, so year 1969 counted from March.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months run from March = 0, so day 306 gives mp 10, which is January, and the year goes up by
    // one below.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The parts are not range-checked here; ParseIso8601 does that before calling. Ticks hold the
// wall-clock reading as given, and the offset is kept only for Local values.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t subSecondTicks, Kind kind, int offsetMinutes) {
    DateTime t;
    t.ticks = DaysFromCivil(year, month, day) * kTicksPerDay +
              (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond + subSecondTicks;
    t.kind = kind;
    t.offsetMinutes = kind == Kind::Local ? offsetMinutes : 0;
    return t;
}

const std::int64_t DateTime::kMinTicks = DateTime::DaysFromCivil(1970, 1, 1) * DateTime::kTicksPerDay;
const std::int64_t DateTime::kMaxTicks = DateTime::DaysFromCivil(10000, 1, 1) * DateTime::kTicksPerDay - 1;

namespace {
// The whole calendar's span in seconds (years 1 to 9999): a step beyond it leaves the calendar whatever the start.
constexpr double kCalendarSeconds = 3.2e11;
}  // namespace

DateTime DateTime::AddSeconds(double seconds) const {
    DateTime t = *this;
    if (std::isnan(seconds)) return t;
    // Clamping first keeps the product near 3.2e18 at most, which fits 64 bits even after ticks
    // are added.
    const double step = std::clamp(seconds, -kCalendarSeconds, kCalendarSeconds) * static_cast<double>(kTicksPerSecond);
    const std::int64_t last = DaysFromCivil(10000, 1, 1) * kTicksPerDay - 1;
    // A result outside the calendar stops at its first or last tick instead of wrapping.
    t.ticks = std::clamp<std::int64_t>(ticks + static_cast<std::int64_t>(step), 0, last);
    return t;
}

DateTime DateTime::ToLocal(int localOffsetMinutes) const {
    DateTime t;
    // Goes by way of UTC: 12:00 UTC with an offset of 120 becomes 14:00.
    t.ticks = UtcTicks() + static_cast<std::int64_t>(localOffsetMinutes) * 60 * kTicksPerSecond;
    t.kind = Kind::Local;
    t.offsetMinutes = localOffsetMinutes;
    if (kind == Kind::Unspecified) t.ticks = ticks;  // a value without a zone is taken as already local
    return t;
}

int DateTime::Year() const { int y, m, d; CivilFromDays(DayNumber(), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(DayNumber(), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(DayNumber(), y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>((ticks % kTicksPerDay) / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>((ticks % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>((ticks % (60 * kTicksPerSecond)) / kTicksPerSecond); }

namespace {
// Exactly `n` decimal digits at `pos` (sscanf's %d would also take signs and blanks).
bool FixedDigits(const std::string& s, std::size_t pos, std::size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// The month must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

// Accepts YYYY-MM-DDTHH:MM, then optional seconds, an optional fraction after them and an optional
// zone. Anything else, trailing characters included, gives nullopt.
std::optional<DateTime> ParseIso8601(const std::string& s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The length is tested before the separators are indexed.
    if (!FixedDigits(s, 0, 4, y) || s.size() < 16 || s[4] != '-' || !FixedDigits(s, 5, 2, mo) || s[7] != '-' ||
        !FixedDigits(s, 8, 2, d) || s[10] != 'T' || !FixedDigits(s, 11, 2, h) || s[13] != ':' ||
        !FixedDigits(s, 14, 2, mi))
        return std::nullopt;
    std::size_t pos = 16;
    std::int64_t frac = 0;
    if (pos < s.size() && s[pos] == ':') {
        if (!FixedDigits(s, pos + 1, 2, sec)) return std::nullopt;
        pos += 3;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            const std::size_t digits = pos;
            std::int64_t scale = DateTime::kTicksPerSecond;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                // Each digit is worth a tenth of the one before: .25 gives 2000000 + 500000 ticks.
                // From the eighth digit on the scale is 0, so further digits are read but add
                // nothing.
                scale /= 10;
                frac += (s[pos] - '0') * scale;
                ++pos;
            }
            if (pos == digits) return std::nullopt;  // a point with no digits after it
        }
    }
    // The month is tested before DaysInMonth uses it; a leap second of 60 is refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    // The suffix decides the kind: none is Unspecified, Z is Utc and a numeric offset is Local.
    // The time of day is stored as written in all three.
    if (pos == s.size()) return DateTime::FromParts(y, mo, d, h, mi, sec, frac, DateTime::Kind::Unspecified);
    if (s[pos] == 'Z' && pos + 1 == s.size()) return DateTime::FromParts(y, mo, d, h, mi, sec, frac, DateTime::Kind::Utc);
    if (s[pos] == '+' || s[pos] == '-') {
        int oh = 0, om = 0;
        // The zone must be the last six characters, which also keeps the indexing inside the
        // string.
        if (pos + 6 != s.size() || !FixedDigits(s, pos + 1, 2, oh) || s[pos + 3] != ':' || !FixedDigits(s, pos + 4, 2, om))
            return std::nullopt;
        if (oh > 14 || om > 59 || oh * 60 + om > 14 * 60) return std::nullopt;  // no zone is further than 14 h
        // -03:30 becomes -210 minutes.
        const int offset = (s[pos] == '-' ? -1 : 1) * (oh * 60 + om);
        return DateTime::FromParts(y, mo, d, h, mi, sec, frac, DateTime::Kind::Local, offset);
    }
    return std::nullopt;
}

DateTime DeviceClock::Now() {
    ClockState& st = State();
    std::lock_guard lock(st.mutex);
    if (st.manual) return st.now;
    const auto now = std::chrono::system_clock::now();
    const std::int64_t unixTicks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    const int offset = SystemOffsetMinutes(std::chrono::system_clock::to_time_t(now));
    DateTime t;
    // Moves the count from 1970 to year 1, then from UTC to local wall-clock time.
    t.ticks = unixTicks + kUnixEpochTicks + static_cast<std::int64_t>(offset) * 60 * DateTime::kTicksPerSecond;
    t.kind = DateTime::Kind::Local;
    t.offsetMinutes = offset;
    return t;
}

DateTime DeviceClock::UtcNow() {
    DateTime local = Now();
    DateTime t;
    t.ticks = local.UtcTicks();
    t.kind = DateTime::Kind::Utc;
    return t;
}

int DeviceClock::LocalOffsetMinutes() { return Now().offsetMinutes; }

// A start outside the clock's range returns false and leaves the current clock as it was.
bool DeviceClock::Set(const DateTime& start) {
    if (!start.InClockRange()) return false;
    ClockState& st = State();
    std::lock_guard lock(st.mutex);
    st.manual = true;
    st.subTick = 0;
    if (start.kind == DateTime::Kind::Local) {
        st.now = start;
    } else if (start.kind == DateTime::Kind::Utc) {
        // A UTC start runs as local time with offset 0, so local and UTC readings agree.
        st.now = start.ToLocal(0);
    } else {
        // Without a zone, the reading is kept and taken to be at offset 0.
        st.now = start;
        st.now.kind = DateTime::Kind::Local;
        st.now.offsetMinutes = 0;
    }
    return true;
}

bool DeviceClock::Advance(double seconds) {
    ClockState& st = State();
    std::lock_guard lock(st.mutex);
    // The system clock moves by itself, so there is nothing to do and this counts as success.
    if (!st.manual) return true;
    // Checked before any product: beyond the clock's whole span no step can land inside it.
    constexpr double kSpanSeconds = 2.6e11;
    if (!std::isfinite(seconds) || std::fabs(seconds) > kSpanSeconds) return false;
    const double ticks = seconds * static_cast<double>(DateTime::kTicksPerSecond) + st.subTick;
    // A 1/60 s frame is 166666.67 ticks, and the fraction is carried to the next call so it
    // doesn't add up to drift. Floor keeps the remainder from 0 up to 1 for backward steps too:
    // -0.25 gives -1 and 0.75.
    const double whole = std::floor(ticks);
    const std::int64_t next = st.now.ticks + static_cast<std::int64_t>(whole);
    // Tested before anything is stored, so a refused step changes neither the time nor the
    // remainder.
    if (next < DateTime::kMinTicks || next > DateTime::kMaxTicks) return false;
    st.subTick = ticks - whole;
    st.now.ticks = next;
    return true;
}

void DeviceClock::UseSystemClock() {
    ClockState& st = State();
    std::lock_guard lock(st.mutex);
    st.manual = false;
}

bool DeviceClock::IsManual() {
    ClockState& st = State();
    std::lock_guard lock(st.mutex);
    return st.manual;
}

}  // namespace engine
