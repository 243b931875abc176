// Every stored key of the player state holding something the game never
// writes: a value of another type, an unknown member name, a malformed date or
// list, a negative or absurdly large number. Each reads as its default (or
// the nearest sound value), logs an error naming the key, and leaves every
// other key reading what it holds.
#include <gmock/gmock.h>

#include <functional>
#include <variant>

#include "engine/core/DeviceClock.h"
#include "game/foundation/RoundTripTime.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/LevelTypes.h"
#include "tests/support/GameFixture.h"

namespace {
// One small enum serves the pet, ball and vehicle keys alike, since the settings' readers take the
// type as a template argument. Hat1 has the number 2, which the table also tries as a stored int:
// only the name counts.
enum class Cosmetic { Normal = 1, Hat1, Hat2 };
}  // namespace

// A specialisation has to stand in a namespace enclosing the template, so the unnamed namespace is
// closed for it and opened again below. It must also come before the first use of EnumName with
// this type.
template <>
struct engine::EnumNames<Cosmetic> {
    static constexpr std::pair<Cosmetic, const char*> values[] = {
        {Cosmetic::Normal, "Normal"}, {Cosmetic::Hat1, "Hat1"}, {Cosmetic::Hat2, "Hat2"}};
};

namespace {

using Stored = std::variant<int, float, std::string>;

// The two expected texts must differ within a row, or the test couldn't tell a value that was read
// from a default that stood in.
struct Key {
    const char* key;
    Stored good;                            // a sound value the game could have written
    std::function<std::string()> read;      // the game's reading, as text
    std::string readsGood, readsDefault;    // what `read` gives for `good` and for the default
    std::vector<Stored> bad;
};

std::string Str(int v) { return std::to_string(v); }
// Without this overload a bool would turn into an int and print as 1 or 0.
std::string Str(bool v) { return v ? "true" : "false"; }
// A comma follows each number, so 4 and 12 give "4,12," and an empty list gives an empty text, the
// default in the list rows.
std::string Str(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += std::to_string(x) + ",";
    return s;
}
// For enum lists; a list of ints still takes the plain overload above, which wins over a template
// when both fit.
template <typename E>
std::string Str(const std::vector<E>& v) {
    std::string s;
    for (E x : v) s += std::string(engine::EnumName(x)) + ",";
    return s;
}

class BadStoredValues : public testsupport::GameTest {
protected:
    void TearDown() override {
        // The clock is set through static calls and outlives the fixture, so a fixed time would
        // otherwise leak into the tests that follow.
        engine::DeviceClock::UseSystemClock();
        GameTest::TearDown();
    }
    // The variant holds one alternative, so exactly one branch writes. The setter chosen decides
    // the stored type, which is what many of the bad values are about.
    void Put(const std::string& key, const Stored& v) {
        if (auto* i = std::get_if<int>(&v)) store().SetInt(key, *i);
        if (auto* f = std::get_if<float>(&v)) store().SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&v)) store().SetString(key, *s);
    }
    static std::string Show(const Stored& v) {
        if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
        if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
        return "string '" + std::get<std::string>(v) + "'";
    }

    static std::vector<Key> Keys() {
        // The text "12" looks like a number and must still be refused where an int is expected.
        // The lowest int is written as a subtraction because 2147483648 on its own doesn't fit an
        // int.
        const Stored text = std::string("12"), real = 1.5f, negative = -5, huge = 2147483647, hugeNegative = -2147483647 - 1;
        // Zero stands in for each bad number, even 2147483647: it isn't clamped to some maximum.
        // The inner lambda copies the function pointer because the row outlives this call.
        auto count = [&](const char* key, int (*get)()) {
            return Key{key, 7, [get] { return Str(get()); }, "7", "0", {text, real, negative, huge, hugeNegative}};
        };
        // The good value is the opposite of the default. Sound is on by default, so its row stores
        // 0 and reads false, while a text or a float brings back true.
        auto flag = [&](const char* key, bool (*get)(), bool def) {
            // Any value but 1 reads as false, whatever the default; of another type, the default stands in.
            return Key{key, def ? 0 : 1, [get] { return Str(get()); }, Str(!def), Str(def), {text, real}};
        };
        // One element of the wrong kind empties the whole list: "[4, 1e12]" reads as nothing, not
        // as 4 alone. Plain ints outside the level range are treated differently, one by one, as a
        // later test shows.
        auto ints = [&](const char* key, std::vector<int> (*get)(), const char* good) {
            return Key{key, std::string(good), [get] { return Str(get()); }, "4,12,", "",
                       {3, std::string("4,12"), std::string("[4, \"12\"]"), std::string("[4, 1e12]"),
                        std::string("{\"list\":[4]}"), std::string("[4")}};
        };
        // As with the ints, a single element that isn't a name discards the list. The good value
        // isn't in the enum's order, so it also shows that the stored order is kept.
        auto names = [&](const char* key) {
            return Key{key, std::string(R"(["Hat2","Normal"])"),
                       [key] { return Str(SectionSettings::GetEnumList<Cosmetic>(key)); }, "Hat2,Normal,", "",
                       {3, std::string("Hat2,Normal"), std::string("[\"Hat2\", 7]"), std::string("not a list")}};
        };
        // Names match by case, so "hat1" isn't Hat1, and an empty text is no name either.
        auto member = [&](const char* key) {
            return Key{key, std::string("Hat1"),
                       [key] { return std::string(engine::EnumName(SectionSettings::GetEnum(key, Cosmetic::Normal))); },
                       "Hat1", "Normal", {std::string("Dragon"), std::string("hat1"), std::string(""), 2, real}};
        };
        // Where a row lists its own numbers, they sit just outside the valid range: 0 and 51 for
        // the last level, which runs from 1 to 50, and 0 and 4 for a level's status, where 3 is
        // Pass.
        return {
            flag("SoundKey", &SectionSettings::SoundEnable, true),
            flag("MusicKey", &SectionSettings::MusicEnable, true),
            flag("FirstOpenKey", &SectionSettings::FirstOpen, true),
            flag("IsReplyLevelLoseKey", &SectionSettings::IsReplyLevelLose, false),
            flag("FirstOpenRoomKey", &SectionSettings::FirstOpenRoom, false),
            flag("OpenRoomAtLevel30Key", &SectionSettings::OpenRoomAtLV30, false),
            flag("OpenRoomAtLevel60Key", &SectionSettings::OpenRoomAtLV60, false),
            Key{"LastLevelKey", 12, [] { return Str(SectionSettings::LastLevel()); }, "12", "1",
                {text, real, negative, 0, 51, huge}},
            count("CoinKey", &SectionSettings::Coin),
            count("HintKey", &SectionSettings::Hint),
            count("SkipKey", &SectionSettings::Skip),
            count("PowerUpKey", &SectionSettings::PowerUp),
            count("AmountAngryWinLevel", &SectionSettings::AmountAngryWinLevel),
            count("BathroomPercentHealthKey", &SectionSettings::BathroomPercentHealth),
            count("BedroomPercentHealthKey", &SectionSettings::BedroomPercentHealth),
            count("MusicroomPercentHealthKey", &SectionSettings::MusicroomPercentHealth),
            count("DiningroomPercentHealthKey", &SectionSettings::DiningroomPercentHealth),
            member("CurrentPetDataKey"),
            member("CurrentBallDataKey"),
            member("CurrentVehicleDataKey"),
            names("ListPetActivesKey"),
            names("ListBallActivesKey"),
            names("ListVehicleActivesKey"),
            ints("ListLevelUnlockByAdsKey", &SectionSettings::GetListLevelUnlockByAds, "[4, 12]"),
            ints("CurrentRoomDataKey", &SectionSettings::GetCurrentRoomActives, "[4, 12]"),
            ints("ListRoomUnlockKey", &SectionSettings::GetListRoomUnlocks, "[4, 12]"),
            Key{"TakecareItemKey", std::string(R"({"list":[{"ID":"Bathroom3","Count":2}]})"),
                [] {
                    // No list at all gets a text of its own, so it can't be mistaken for an empty
                    // list. One damaged count, such as a text or a number too large for an int,
                    // refuses everything, and so does an array without the object around it.
                    auto items = SectionSettings::ListTakecareItems();
                    if (!items) return std::string("no list");
                    std::string s;
                    for (const auto& i : *items) s += i.ID + "=" + std::to_string(i.Count) + ",";
                    return s;
                },
                "Bathroom3=2,", "no list",
                {4, std::string("[{\"ID\":\"Bathroom3\",\"Count\":2}]"), std::string(R"({"list":[{"ID":"B","Count":"2"}]})"),
                 std::string(R"({"list":[{"ID":"B","Count":18446744073709551615}]})"), std::string("{\"list\":[")}},
            Key{"LevelStatusKey3", 3, [] { return std::string(engine::EnumName(LevelData(3).State())); }, "Pass", "Lock",
                {text, real, negative, 0, 4, huge}},
        };
    }
};

TEST_F(BadStoredValues, ReadAsTheDefaultWithAnErrorNamingTheKeyAndTouchNoOtherKey) {
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:00:00+01:00"));
    const std::vector<Key> keys = Keys();
    // All keys hold sound values before the first is damaged, so that any side effect on another
    // key shows up below.
    for (const Key& k : keys) Put(k.key, k.good);
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        ASSERT_EQ(k.read(), k.readsGood) << "the sound value";
        for (const Stored& bad : k.bad) {
            SCOPED_TRACE(Show(bad));
            store().DeleteKey(k.key);
            // Lines logged so far are thrown away, so that the error looked for can come only from
            // this bad value.
            engine::Log::TakeNew();
            Put(k.key, bad);
            // Reopen, as a fresh launch reads it: also clears the store's once-per-key warnings.
            CloseStore();
            OpenStore();
            EXPECT_EQ(k.read(), k.readsDefault);
            // Taken before the other keys are read, so their reads can't supply the error. The
            // search includes the quotes around the key, so a longer key that contains this one
            // doesn't count.
            const auto lines = engine::Log::TakeNew();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
                return l.level == engine::LogLevel::Error && l.text.find(std::string("'") + k.key + "'") != std::string::npos;
            })) << "no error names the key";
            for (const Key& other : keys) {
                if (std::string(other.key) != k.key) {
                    EXPECT_EQ(other.read(), other.readsGood) << other.key;
                }
            }
        }
        // The sound value goes back before the next key's turn, whose check of the others would
        // otherwise meet this damage.
        store().DeleteKey(k.key);
        Put(k.key, k.good);
    }
}

// A flag holding a number other than 0 and 1 reads as false, as any value but 1 does, and is
// reported; a level list drops what is no level number and keeps the rest.
TEST_F(BadStoredValues, NumbersOutsideAFlagOrTheLevelSeriesAreReported) {
    // Sound defaults to on, so reading false shows that the number itself was judged and the
    // default did not step in. Each value is reported once, without reopening the store in
    // between.
    for (int stored : {-5, 2, 2147483647}) {
        SCOPED_TRACE(stored);
        store().SetInt("SoundKey", stored);
        engine::Log::TakeNew();
        EXPECT_FALSE(SectionSettings::SoundEnable());
        const auto lines = engine::Log::TakeNew();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("'SoundKey'"), std::string::npos);
    }
    // Of the six numbers, -1, 51, 0 and 2147483647 lie outside 1 to 50 and cost one error each; 3
    // and 50 stay, in their order.
    store().SetString("ListLevelUnlockByAdsKey", "[-1, 3, 51, 0, 50, 2147483647]");
    engine::Log::TakeNew();
    EXPECT_THAT(SectionSettings::GetListLevelUnlockByAds(), testing::ElementsAre(3, 50));
    EXPECT_EQ(engine::Log::TakeNew().size(), 4u) << "one error per number left out";
}

// The dates: a value that is not a text, or not the round-trip pattern, starts the room's coin
// clock again from now; the stored value is replaced so the clock moves on from there.
TEST_F(BadStoredValues, ADamagedCoinClockStartsAgainFromNow) {
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:00:00+01:00"));
    // The stored pattern has seven digits of fraction and the offset. The bad texts miss it in
    // different ways: a day February doesn't have, a time without the fraction, and the first
    // moment of year 1 at two hours ahead, which in UTC would fall before year 1.
    const std::string now = "2026-12-23T09:00:00.0000000+01:00";
    const Stored bad[] = {5, 1.5f, std::string("yesterday"), std::string("2026-02-30T10:00:00.0000000"),
                          std::string("2026-12-23T09:00:00+01:00"), std::string("0001-01-01T00:00:00.0000000+02:00"),
                          std::string("")};
    for (const Stored& b : bad) {
        SCOPED_TRACE(Show(b));
        store().DeleteKey("RoomClaimCoinLastTimeKey");
        Put("RoomClaimCoinLastTimeKey", b);
        engine::Log::TakeNew();
        const engine::DateTime t = SectionSettings::RoomCoinLastClaimed();
        EXPECT_EQ(RoundTripTime::Format(t), now);
        // The getter repairs the store as it reads, so the value returned and the one now stored
        // must agree.
        EXPECT_EQ(store().GetString("RoomClaimCoinLastTimeKey"), now);
        const auto lines = engine::Log::TakeNew();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
            return l.level == engine::LogLevel::Error && l.text.find("RoomClaimCoinLastTimeKey") != std::string::npos;
        }));
        // A minute later the answer is still the old moment, so it comes from the store and isn't
        // worked out afresh from the clock. The clock is then put back, because the next value is
        // compared with the same text.
        engine::DeviceClock::Advance(60);
        EXPECT_EQ(RoundTripTime::Format(SectionSettings::RoomCoinLastClaimed()), now) << "it now holds";
        engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:00:00+01:00"));
    }
}

}  // namespace
