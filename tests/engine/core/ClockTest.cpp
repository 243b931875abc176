// The device clock and the seedable random source.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/DeviceClock.h"
#include "engine/core/Random.h"
#include "tests/support/EngineFixture.h"

namespace {
// Parses ISO 8601 texts into DateTime values, uses them to set the device clock by hand, and
// checks that the clock moves with frames and keeps within its range. The last test covers the
// random source, which a seed makes repeatable. The clock is state shared by the whole process, so
// TearDown returns it to system time and no test leaves a manual time to the next.
class ClockTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        engine::DeviceClock::UseSystemClock();
        EngineTest::TearDown();
    }
};
}  // namespace

TEST_F(ClockTest, Iso8601TextsParseWithTheirZones) {
    struct Case {
        const char* text;
        bool ok;
        engine::DateTime::Kind kind;
        int offset;
    };
    // Offsets are in minutes and the sign covers both parts: -05:30 is -(5 * 60 + 30) = -330. A
    // text without a zone is accepted as Unspecified, but half a zone such as +01 is refused.
    const Case cases[] = {
        {"2026-12-23T09:00:00+01:00", true, engine::DateTime::Kind::Local, 60},
        {"2026-12-23T09:00:00-05:30", true, engine::DateTime::Kind::Local, -330},
        {"2026-12-23T09:00:00Z", true, engine::DateTime::Kind::Utc, 0},
        {"2026-12-23T09:00:00.1234567", true, engine::DateTime::Kind::Unspecified, 0},
        {"2026-12-23T09:00", true, engine::DateTime::Kind::Unspecified, 0},
        {"2026-13-23T09:00:00Z", false, {}, 0},
        {"2026-12-23 09:00:00", false, {}, 0},
        {"2026-12-23T09:00:00+01", false, {}, 0},
        {"yesterday", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = engine::ParseIso8601(c.text);
        // Fatal, so that the lines below never read a value from an empty result.
        ASSERT_EQ(t.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(t->kind, c.kind);
        EXPECT_EQ(t->offsetMinutes, c.offset);
        EXPECT_EQ(t->Year(), 2026);
        EXPECT_EQ(t->Month(), 12);
        EXPECT_EQ(t->Day(), 23);
        // 9 in every accepted case: the fields keep the time as written and are not converted to
        // UTC.
        EXPECT_EQ(t->Hour(), 9);
    }
    // Seven decimals fill the fraction exactly, so one tick is a ten-millionth of a second.
    EXPECT_EQ(engine::ParseIso8601("2026-12-23T09:00:00.1234567")->SubSecondTicks(), 1234567);
    EXPECT_EQ(engine::ParseIso8601("2026-12-23T09:00:00+01:00")->UtcTicks(),
              engine::ParseIso8601("2026-12-23T08:00:00Z")->UtcTicks());
}

TEST_F(ClockTest, AManualClockAdvancesWithFramesAndCrossesMidnight) {
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-31T23:59:59+01:00"));
    // 23:59:59 plus two seconds is 00:00:01 on the next day. In UTC it is an hour earlier,
    // 23:00:01 on 31 December, so the UTC hour is still 23.
    Seconds(2);
    const engine::DateTime now = engine::DeviceClock::Now();
    EXPECT_EQ(now.Year(), 2027);
    EXPECT_EQ(now.Month(), 1);
    EXPECT_EQ(now.Day(), 1);
    EXPECT_EQ(now.Second(), 1);
    EXPECT_EQ(now.offsetMinutes, 60);
    EXPECT_EQ(engine::DeviceClock::UtcNow().Hour(), 23);
    EXPECT_EQ(now.DayOfWeek(), 5) << "1 January 2027 is a Friday";
}

// The clock keeps to the years 1970 to 9999: a start or a step outside them is
// refused and leaves the clock where it was, whatever the size of the step.
TEST_F(ClockTest, TheClockRefusesTimesOutsideTheYears1970To9999) {
    using engine::DeviceClock;
    const auto at = [](const char* text) { return *engine::ParseIso8601(text); };
    EXPECT_FALSE(DeviceClock::Set(at("1969-12-31T23:59:59Z")));
    EXPECT_FALSE(DeviceClock::Set(at("0001-01-01T00:00:00")));
    // In UTC this is only 09:59, so the 59 seconds left before the limit are counted in local
    // time.
    EXPECT_TRUE(DeviceClock::Set(at("9999-12-31T23:59:00+14:00")));
    struct Step {
        double seconds;
        bool ok;
    };
    // The steps build on each other. 59 s reaches the last second of 9999 and one more is refused.
    // -2.5e11 s goes back about 7922 years to around 2077, from where -1e10 s, some 317 years,
    // would fall before 1970.
    const Step steps[] = {{59, true},   {1, false},        {1e15, false},   {1e308, false}, {-1e308, false},
                          {NAN, false}, {INFINITY, false}, {-2.5e11, true}, {-1e10, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seconds);
        const engine::DateTime before = DeviceClock::Now();
        EXPECT_EQ(DeviceClock::Advance(s.seconds), s.ok);
        const engine::DateTime after = DeviceClock::Now();
        EXPECT_TRUE(after.InClockRange());
        if (!s.ok) {
            EXPECT_EQ(after.ticks, before.ticks) << "a refused step leaves the clock";
        }
        EXPECT_GE(after.Year(), 1970);
        EXPECT_LE(after.Year(), 9999);
    }
    // A date moved by any number of seconds stays a date of the calendar.
    for (double s : {1e308, -1e308, 1e15, -1e15}) EXPECT_GE(at("2026-12-23T09:00:00Z").AddSeconds(s).Year(), 1) << s;
}

TEST_F(ClockTest, TheSameSeedRepeatsTheSameNumbers) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(engine::Random::Range(0, 10));
        return v;
    };
    engine::Random::Seed(42);
    const auto a = draw();
    engine::Random::Seed(42);
    EXPECT_EQ(draw(), a);
    for (int x : a) {
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
    }
    // The integer range leaves out its upper bound, yet equal bounds return that bound. The float
    // range may return either end.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    const float f = engine::Random::Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
}
