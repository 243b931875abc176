#pragma once
// The device's wall clock: local date and time with the local UTC offset. Kept
// apart from frame time so that daily features can be tested on any date.
// Headless runs start it at `--clock` and move it with the frames; a window run
// follows the system clock unless a start was given.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A date and time as 100-nanosecond ticks since 0001-01-01T00:00:00 of its own
// wall clock, plus what that wall clock is: local (with an offset), UTC, or
// unspecified (built from date parts alone).
struct DateTime {
    enum class Kind { Unspecified, Utc, Local };
    std::int64_t ticks = 0;
    int offsetMinutes = 0;  // meaningful for Local
    Kind kind = Kind::Unspecified;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              std::int64_t subSecondTicks = 0, Kind kind = Kind::Unspecified, int offsetMinutes = 0);
    // The same instant on a UTC clock (a Local value has its offset removed).
    std::int64_t UtcTicks() const { return kind == Kind::Local ? ticks - offsetMinutes * 60 * kTicksPerSecond : ticks; }
    // Saturates at the years 1 and 9999 rather than leaving the calendar.
    DateTime AddSeconds(double seconds) const;
    DateTime ToLocal(int localOffsetMinutes) const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    std::int64_t SubSecondTicks() const { return ticks % kTicksPerSecond; }
    // Days since 0001-01-01 of this value's own date.
    std::int64_t DayNumber() const { return ticks / kTicksPerDay; }
    int DayOfWeek() const { return static_cast<int>((DayNumber() + 1) % 7); }  // 0 = Sunday

    // The times a device clock may show: the years 1970 to 9999 of its own wall clock.
    // Within them every step of the clock's arithmetic stays far inside 64 bits.
    static const std::int64_t kMinTicks;  // 1970-01-01T00:00:00
    static const std::int64_t kMaxTicks;  // 9999-12-31T23:59:59.9999999
    bool InClockRange() const { return ticks >= kMinTicks && ticks <= kMaxTicks; }

    // Civil calendar helpers, proleptic Gregorian.
    static std::int64_t DaysFromCivil(int year, int month, int day);
    static void CivilFromDays(std::int64_t days, int& year, int& month, int& day);
};

// ISO 8601 as given on the command line: "2026-12-23T09:00:00+01:00",
// "2026-12-23T09:00:00Z" or "2026-12-23T09:00:00.5", seconds optional.
std::optional<DateTime> ParseIso8601(const std::string& text);

class DeviceClock {
public:
    // Local now, with the clock's offset.
    static DateTime Now();
    static DateTime UtcNow();
    static int LocalOffsetMinutes();

    // Fixes the clock at `start` (a Local or UTC value); it then advances only through Advance.
    // False, and nothing changes, for a time outside the years 1970 to 9999.
    static bool Set(const DateTime& start);
    // False, and the clock stays, when the step would leave those years.
    static bool Advance(double seconds);
    // Back to following the system clock.
    static void UseSystemClock();
    static bool IsManual();
};

}  // namespace engine
