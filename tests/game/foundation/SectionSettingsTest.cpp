// The shared player state: defaults, encodings and damaged stored values.
#include "game/foundation/SectionSettings.h"

#include <gmock/gmock.h>

#include "engine/core/DeviceClock.h"
#include "game/foundation/RoundTripTime.h"
#include "tests/support/GameFixture.h"

namespace {
// The numbers run 1, 2, 3 while the names skip Skin2, so Skin3 has the value 3 by position and not
// because of its name.
enum class Look { Normal = 1, Skin1, Skin3 };
class SectionSettingsTest : public testsupport::GameTest {
protected:
    void TearDown() override {
        // The device clock is shared by the whole process. Without this, a time set here would
        // carry over into later tests.
        engine::DeviceClock::UseSystemClock();
        GameTest::TearDown();
    }
};
}  // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in a namespace
// that encloses the template's own, and before the first use of GetEnum with Look.
template <>
struct engine::EnumNames<Look> {
    static constexpr std::pair<Look, const char*> values[] = {
        {Look::Normal, "Normal"}, {Look::Skin1, "Skin1"}, {Look::Skin3, "Skin3"}};
};

TEST_F(SectionSettingsTest, AFreshInstallReadsTheDefaults) {
    EXPECT_TRUE(SectionSettings::SoundEnable());
    EXPECT_TRUE(SectionSettings::MusicEnable());
    EXPECT_EQ(SectionSettings::LastLevel(), 1);
    EXPECT_TRUE(SectionSettings::FirstOpen());
    EXPECT_EQ(SectionSettings::Coin(), 0);
    EXPECT_EQ(SectionSettings::Hint(), 0);
    EXPECT_EQ(SectionSettings::Skip(), 0);
    EXPECT_EQ(SectionSettings::PowerUp(), 0);
    EXPECT_FALSE(SectionSettings::IsReplyLevelLose());
    EXPECT_FALSE(SectionSettings::FirstOpenRoom());
    EXPECT_TRUE(SectionSettings::GetListRoomUnlocks().empty());
    EXPECT_TRUE(SectionSettings::FirstSetupRoom());
    EXPECT_FALSE(SectionSettings::ListTakecareItems().has_value()) << "no list, which differs from an empty one";
    EXPECT_EQ(SectionSettings::GetEnum("CurrentPetDataKey", Look::Normal), Look::Normal);
    EXPECT_EQ(SectionSettings::TotalLevel, 50);
    // RoomCoinLastClaimed is left out of the reads above because it stores the current time on its
    // first read.
    EXPECT_TRUE(store().All().empty()) << "reading writes nothing";
}

TEST_F(SectionSettingsTest, FlagsAreTrueOnlyForOne) {
    // In C++ 2 and -1 would convert to true, so the getter has to compare with 1 and not merely
    // test for nonzero.
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        store().SetInt("SoundKey", stored);
        EXPECT_EQ(SectionSettings::SoundEnable(), expected) << stored;
    }
    SectionSettings::MusicEnable(true);
    EXPECT_EQ(store().GetInt("MusicKey"), 1);
    SectionSettings::MusicEnable(false);
    EXPECT_EQ(store().GetInt("MusicKey"), 0);
}

TEST_F(SectionSettingsTest, ListsKeepTheirOrderAndAnEmptyRoomListEndsFirstSetup) {
    // Normal appears twice on purpose: the list is not a set, and duplicates come back in their
    // places.
    SectionSettings::SetEnumList<Look>("ListPetActivesKey", {Look::Normal, Look::Skin3, Look::Normal});
    EXPECT_THAT(SectionSettings::GetEnumList<Look>("ListPetActivesKey"),
                testing::ElementsAre(Look::Normal, Look::Skin3, Look::Normal));
    SectionSettings::SetListLevelUnlockByAds({12, 4});
    EXPECT_THAT(SectionSettings::GetListLevelUnlockByAds(), testing::ElementsAre(12, 4));
    // Having a stored list is what ends first setup, even if the list has no rooms. On a fresh
    // install FirstSetupRoom is true.
    SectionSettings::SetListRoomActives({});
    EXPECT_FALSE(SectionSettings::FirstSetupRoom());
    SectionSettings::ListTakecareItems({{"Bathroom3", 2}, {"Bedroom1", 0}});
    // The text is compared exactly, so field names, their order and the absence of spaces are part
    // of the stored format. Changing them would affect data already saved on devices.
    EXPECT_EQ(store().GetString("TakecareItemKey"), R"({"list":[{"ID":"Bathroom3","Count":2},{"ID":"Bedroom1","Count":0}]})");
    auto items = SectionSettings::ListTakecareItems();
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].ID, "Bathroom3");
    EXPECT_EQ((*items)[0].Count, 2);
}

TEST_F(SectionSettingsTest, RoomCoinClockStoresNowOnFirstReadAndReadsTheSameInstantAgain) {
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:15:30.25+01:00"));
    const engine::DateTime first = SectionSettings::RoomCoinLastClaimed();
    // The fraction is padded to seven digits, so .25 becomes .2500000, and the offset is kept as
    // +01:00.
    EXPECT_EQ(store().GetString("RoomClaimCoinLastTimeKey"), "2026-12-23T09:15:30.2500000+01:00");
    // Moves the clock an hour on, so a second read that took the current time again would differ
    // by 3600 s.
    engine::DeviceClock::Advance(3600);
    const engine::DateTime second = SectionSettings::RoomCoinLastClaimed();
    EXPECT_EQ(second.UtcTicks(), first.UtcTicks());
    EXPECT_EQ(second.offsetMinutes, 60);
}

TEST_F(SectionSettingsTest, DamagedStoredValuesLogAnErrorNamingTheKeyAndReadTheDefault) {
    // Fixes the current time, so the timestamp case can check the exact text that replaces the
    // damaged value.
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:00:00+01:00"));
    struct Case {
        const char* key;
        const char* stored;
        std::function<void()> check;
    };
    // Damage is handled differently by type. An unknown name in an enum list drops that element
    // alone, so Skin1 and Skin3 survive. A care item whose ID is a number makes the whole list
    // read as absent, and a room list that is not in the expected form reads as empty.
    const Case cases[] = {
        {"CurrentPetDataKey", "Dragon", [] { EXPECT_EQ(SectionSettings::GetEnum("CurrentPetDataKey", Look::Normal), Look::Normal); }},
        {"ListPetActivesKey", R"(["Skin1","Dragon","Skin3"])",
         [] { EXPECT_THAT(SectionSettings::GetEnumList<Look>("ListPetActivesKey"), testing::ElementsAre(Look::Skin1, Look::Skin3)); }},
        {"RoomClaimCoinLastTimeKey", "yesterday at noon",
         [] {
             const engine::DateTime t = SectionSettings::RoomCoinLastClaimed();
             EXPECT_EQ(t.Hour(), 9);
             EXPECT_EQ(SectionSettings::Store()->GetString("RoomClaimCoinLastTimeKey"), "2026-12-23T09:00:00.0000000+01:00")
                 << "the damaged value is replaced with now";
         }},
        {"TakecareItemKey", R"({"list":[{"ID":3}]})", [] { EXPECT_FALSE(SectionSettings::ListTakecareItems().has_value()); }},
        {"ListRoomUnlockKey", "1,2,3", [] { EXPECT_TRUE(SectionSettings::GetListRoomUnlocks().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store().SetString(c.key, c.stored);
        // Empties the log after the value is stored and before it is read, so the lines examined
        // below come from this case alone.
        engine::Log::TakeNew();
        c.check();
        const auto lines = engine::Log::TakeNew();
        // Searches all new lines and not just the last, since a check may log more than one. Both
        // the Error level and the key name must be on the same line.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
            return l.level == engine::LogLevel::Error && l.text.find(c.key) != std::string::npos;
        }));
    }
}

TEST(RoundTripTime, FormatsAndParsesPatternO) {
    using engine::DateTime;
    // The offset is in minutes: -330 is minus 5 hours 30 minutes and is written as -05:30.
    const DateTime local = DateTime::FromParts(2026, 2, 3, 4, 5, 6, 1234567, DateTime::Kind::Local, -330);
    EXPECT_EQ(RoundTripTime::Format(local), "2026-02-03T04:05:06.1234567-05:30");
    // The kind decides the ending: UTC gets Z, local time its offset, and an unspecified time
    // nothing.
    EXPECT_EQ(RoundTripTime::Format(DateTime::FromParts(2026, 2, 3, 4, 5, 6, 0, DateTime::Kind::Utc)),
              "2026-02-03T04:05:06.0000000Z");
    EXPECT_EQ(RoundTripTime::Format(DateTime::FromParts(2026, 2, 3)), "2026-02-03T00:00:00.0000000");
    // In order: no fraction, a fraction of three digits, a day that February lacks, a space
    // instead of T, an offset hour of one digit, and empty text.
    for (const char* bad : {"2026-02-03T04:05:06Z", "2026-02-03T04:05:06.123+01:00", "2026-02-30T04:05:06.0000000",
                            "2026-02-03 04:05:06.0000000", "2026-02-03T04:05:06.0000000+1:00", ""})
        EXPECT_FALSE(RoundTripTime::Parse(bad).has_value()) << bad;
    auto back = RoundTripTime::Parse("2026-02-03T04:05:06.1234567-05:30");
    ASSERT_TRUE(back);
    // Ticks are compared in UTC because the parsed value may carry another offset. 04:05:06 at
    // -05:30 is 09:35:06 UTC whichever offset is used to show it.
    EXPECT_EQ(back->UtcTicks(), local.UtcTicks()) << "the same instant, on the device's own offset";
    auto plain = RoundTripTime::Parse("2026-02-03T00:00:00.0000000");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->kind, DateTime::Kind::Unspecified);
}
