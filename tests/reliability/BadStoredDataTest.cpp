// The real game launched on stored state it never writes. Keys read at
// start-up get a damaged value one at a time (the others keep sound values):
// the game starts, logs an error naming the key and goes on with that key's
// default, every other key as it was. A data folder whose store file was
// edited by hand (a number beyond 32 bits, a text where a number belongs, an
// unknown type) opens cleanly with those rows read as absent.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/BinaryFixture.h"
#include "tests/support/GameScript.h"

using nlohmann::json;

namespace {

class BadStoredData : public testsupport::BinaryTest {};

// Reads a run's answers front to back: each call gives the next answer to `cmd`
// (null once there is none), skipping the answers to other commands.
struct AnswersInOrder {
    const std::vector<json>& lines;
    std::size_t i = 0;
    const json& operator()(const char* cmd) {
        static const json none;
        while (i < lines.size() && lines[i]["cmd"] != cmd) ++i;
        return i < lines.size() ? lines[i++] : none;
    }
};

// True when an error line of a `log` answer holds `text` (a key in quotes, as the game names it).
bool AnErrorLineHas(const json& log, const std::string& text) {
    for (const auto& l : log["lines"])
        if (l["level"] == "error" && l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

struct Case {
    const char* key;
    const char* bad;        // the rest of a setpref line: type and value
    const char* field;      // what `state` shows for the key
    json expected;          // ... with the damaged value
};

// Sound values everywhere first; `state` shows them as coins 120, hints 3, skips 2, power-ups 1, last level 4.
const char* kBaseline =
    "setpref FirstOpenKey int 0\nsetpref CoinKey int 120\nsetpref HintKey int 3\nsetpref SkipKey int 2\n"
    "setpref PowerUpKey int 1\nsetpref LastLevelKey int 4\nsetpref SoundKey int 1\nsetpref MusicKey int 0\n";
const char* kBaselineRestore[] = {"FirstOpenKey int 0", "CoinKey int 120", "HintKey int 3", "SkipKey int 2",
                                  "PowerUpKey int 1", "LastLevelKey int 4", "SoundKey int 1", "MusicKey int 0"};
const std::pair<const char*, int> kBaselineState[] = {
    {"coins", 120}, {"hints", 3}, {"skips", 2}, {"powerUps", 1}, {"lastLevel", 4}};

TEST_F(BadStoredData, EachKeyReadAtStartUpFallsBackAloneWithAnErrorNamingIt) {
    const Case cases[] = {
        {"CoinKey", "string lots", "coins", 0},
        {"CoinKey", "float 12.5", "coins", 0},
        {"CoinKey", "int -40", "coins", 0},
        {"CoinKey", "int 2147483647", "coins", 0},
        {"HintKey", "int -1", "hints", 0},
        {"HintKey", "string 3", "hints", 0},
        {"SkipKey", "int 2000000000", "skips", 0},
        {"PowerUpKey", "float -1", "powerUps", 0},
        {"LastLevelKey", "int 0", "lastLevel", 1},
        {"LastLevelKey", "int -7", "lastLevel", 1},
        {"LastLevelKey", "int 51", "lastLevel", 1},
        {"LastLevelKey", "string Level_4", "lastLevel", 1},
        {"SoundKey", "string on", nullptr, nullptr},
        {"SoundKey", "int 7", nullptr, nullptr},
        {"MusicKey", "float 1", nullptr, nullptr},
        {"FirstOpenKey", "string no", nullptr, nullptr},
        {"CurrentRoomDataKey", "string [10,", nullptr, nullptr},
        {"CurrentRoomDataKey", "int 10", nullptr, nullptr},
        {"ListRoomUnlockKey", "string [\"Sofa\"]", nullptr, nullptr},
        {"TakecareItemKey", "string {\"list\":7}", nullptr, nullptr},
        {"TakecareItemKey", "string [\"Bathroom1\"]", nullptr, nullptr},
    };
    std::string script = kBaseline;
    script += "restart\nstate\nlog\n";
    for (const Case& c : cases) {
        script += std::string("setpref ") + c.key + " " + c.bad + "\nrestart\nframes 2\nstate\nlog\n";
        for (const char* restore : kBaselineRestore)
            if (std::string(restore).rfind(std::string(c.key) + " ", 0) == 0) script += std::string("setpref ") + restore + "\n";
    }
    script += "quit\n";
    auto r = Run(script, {"--level", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    AnswersInOrder next{lines};
    const json& base = next("state");
    for (const auto& [field, value] : kBaselineState) EXPECT_EQ(base[field], value) << field;
    next("log");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.bad);
        const json& restart = next("restart");
        EXPECT_EQ(restart["ok"], true) << "the game starts: " << restart.dump();
        const json& state = next("state");
        ASSERT_EQ(state["ok"], true);
        for (const auto& [field, value] : kBaselineState)
            EXPECT_EQ(state[field], c.field && field == std::string(c.field) ? c.expected : json(value)) << field;
        const json& log = next("log");
        const bool named = AnErrorLineHas(log, std::string("'") + c.key + "'");
        EXPECT_TRUE(named) << "no error line names " << c.key << ": " << log.dump();
    }
}

// Keys read only after a win: the rating card's and the anger bar's. Level 5
// is won with one damaged key at a time; the game logs an error naming it and
// goes on with the default (no rating yet, no anger point yet).
TEST_F(BadStoredData, TheRatingAndAngerKeysFallBackWhenTheLevelIsWon) {
    struct WinCase {
        const char* key;
        const char* bad;
        int points;  // anger points stored after the win
    };
    const WinCase cases[] = {
        {"HasRateKey", "string yes", 2},       {"HasRateKey", "int 7", 2},       {"RateLevelKey", "string six", 2},
        {"RateLevelKey", "int 99", 2},         {"RateLevelKey", "int -3", 2},    {"AmountAngryWinLevel", "string four", 1},
        {"AmountAngryWinLevel", "int -9", 1},  {"AmountAngryWinLevel", "float 2.5", 1},
    };
    const std::string win = testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_5.play");
    for (const WinCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.bad);
        std::filesystem::remove_all(dataDir);
        dataDir = testsupport::MakeTempDir("tapstory-e2e");
        auto r = Run(std::string("setpref FirstOpenKey int 0\nsetpref LastLevelKey int 5\nsetpref AmountAngryWinLevel int 1\n") +
                         "setpref " + c.key + " " + c.bad + "\nrestart\nwait 0.5\n" + win + "wait 1.5\nstate\nprefs\nlog\nquit\n",
                     {"--level", "5"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto lines = testsupport::JsonLines(r.out);
        json state, prefs, log;
        for (const json& l : lines) {
            if (l["cmd"] == "state") state = l;
            if (l["cmd"] == "prefs") prefs = l;
            if (l["cmd"] == "log") log = l;
        }
        bool cardOpen = false;
        for (const json& o : state["open"]) cardOpen = cardOpen || o == "RatePopup";
        EXPECT_TRUE(cardOpen) << "the card is due at level 6 with the defaults: " << state.dump();
        EXPECT_EQ(prefs["values"]["RateLevelKey"]["value"], 6);
        EXPECT_EQ(prefs["values"]["AmountAngryWinLevel"]["value"], c.points);
        const bool named = AnErrorLineHas(log, std::string("'") + c.key + "'");
        EXPECT_TRUE(named) << "no error line names " << c.key << ": " << log.dump();
    }
}

void Exec(sqlite3* db, const std::string& sql) {
    char* msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
}

TEST_F(BadStoredData, AHandEditedStoreOpensCleanlyAndItsBadRowsReadAsAbsent) {
    {
        auto seed = Run("setpref CoinKey int 120\nsetpref HintKey int 3\nquit\n");
        ASSERT_EQ(seed.exitCode, 0) << seed.err;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((std::filesystem::path(dataDir) / "store.sqlite").c_str(), &db), SQLITE_OK);
    Exec(db, "INSERT OR REPLACE INTO kv VALUES ('SkipKey', 0, 99999999999);"      // beyond 32 bits
             "INSERT OR REPLACE INTO kv VALUES ('PowerUpKey', 0, 'seven');"       // a text as a whole number
             "INSERT OR REPLACE INTO kv VALUES ('LastLevelKey', 0, 2.5);"         // a fraction as a whole number
             "INSERT OR REPLACE INTO kv VALUES ('Volume', 1, 'loud');"            // a text as a float
             "INSERT OR REPLACE INTO kv VALUES ('Big', 1, 1e300);"                // beyond a float
             "INSERT OR REPLACE INTO kv VALUES ('Name', 2, x'00ff');"             // bytes as a text
             "INSERT OR REPLACE INTO kv VALUES ('Odd', 9, 1);");                  // no such type
    sqlite3_close(db);

    auto r = Run("state\nprefs\nlog\nsetpref SkipKey int 2\nrestart\nstate\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0]["coins"], 120) << "the sound rows are read";
    EXPECT_EQ(lines[0]["hints"], 3);
    EXPECT_EQ(lines[0]["skips"], 0);
    EXPECT_EQ(lines[0]["powerUps"], 0);
    EXPECT_EQ(lines[0]["lastLevel"], 1);
    const json& values = lines[1]["values"];
    for (const char* gone : {"SkipKey", "PowerUpKey", "LastLevelKey", "Volume", "Big", "Name", "Odd"}) {
        EXPECT_FALSE(values.contains(gone)) << gone;
        EXPECT_TRUE(AnErrorLineHas(lines[2], std::string("'") + gone + "'")) << "no error names " << gone;
    }
    EXPECT_EQ(lines[5]["skips"], 2) << "a damaged row is simply written over";
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "the store was not moved aside";
}

// The daily popup's keys, read when the menu opens: a damaged one is logged by
// name and reads as its default, and the popup shows every other key as stored.
TEST_F(BadStoredData, EachDailyKeyFallsBackAloneWithAnErrorNamingIt) {
    // What the popup shows: the claimable day (0 none), the login quest's claim
    // button, the progress of the win, hint and pass quests, the points bar, the chests.
    struct Shown {
        int day = 3;
        bool login = false;
        const char* win = "2/3";
        const char* hint = "1/1";
        const char* pass = "4/5";
        double fill = 0.6;
        const char* chest20 = "Sprites/UI/Chest_open";
        const char* chest100 = "Sprites/UI/Chest_open";
    };
    // Day 2 claimed yesterday; today two wins, one hint, four passes, 60 points,
    // the login quest and the 50- and 100-point chests claimed.
    const char* baseline =
        "setpref FirstOpenKey int 0\nsetpref LastLevelKey int 3\n"
        "setpref LastReward int 2\nsetpref LastRewardTime string 2027-01-04T00:00:01.0000000\n"
        "setpref LastQuestTime string 2027-01-05T00:00:01.0000000\n"
        "setpref QuestAmountWinLevel int 2\nsetpref QuestAmountUseHint int 1\nsetpref QuestAmountPassLevel int 4\n"
        "setpref QuestTrophyPointEarned int 60\nsetpref QuestTrophyPointClaim int 50\n"
        "setpref DailyQuestID1 int 1\nsetpref TrophyID50 int 1\nsetpref TrophyID100 int 1\n";
    struct Case {
        const char* key;
        const char* bad;
        Shown shown;
    };
    auto with = [](auto change) {
        Shown s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"(none)", "", Shown{}},
        {"LastReward", "string two", with([](Shown& s) { s.day = 1; })},
        {"LastReward", "int 99", with([](Shown& s) { s.day = 1; })},
        {"LastRewardTime", "string yesterday", with([](Shown& s) { s.day = 1; })},
        {"LastRewardTime", "int 5", with([](Shown& s) { s.day = 1; })},
        {"QuestAmountWinLevel", "int -3", with([](Shown& s) { s.win = "0/3"; })},
        {"QuestAmountUseHint", "float 2.5", with([](Shown& s) { s.hint = "0/1"; })},
        {"QuestAmountPassLevel", "string many", with([](Shown& s) { s.pass = "0/5"; })},
        {"QuestTrophyPointEarned", "int -10", with([](Shown& s) { s.fill = 0; })},
        {"QuestTrophyPointClaim", "string x", with([](Shown& s) { s.chest20 = "Sprites/UI/Chest_ready"; })},
        {"DailyQuestID1", "int 7", with([](Shown& s) { s.login = true; })},
        {"TrophyID100", "string yes", with([](Shown& s) { s.chest100 = "Sprites/UI/Chest_locked"; })},
        // No stored day start: today starts over, and only the quests do.
        {"LastQuestTime", "string today", with([](Shown& s) {
             s.login = true, s.win = "0/3", s.hint = "0/1", s.pass = "0/5", s.fill = 0;
             s.chest20 = s.chest100 = "Sprites/UI/Chest_locked";
         })},
    };
    const char* gets =
        "tap @menu.daily\ntap @daily.tab.quest\nget @daily.quest.1.claim\nget Quest2/Progress\nget Quest3/Progress\n"
        "get Quest4/Progress\nget PointsBar/Fill\nget @daily.trophy.20\nget @daily.trophy.100\ntap @daily.tab.reward\n"
        "get @daily.day.1\nget @daily.day.2\nget @daily.day.3\nget @daily.day.4\ntap @daily.tab.quest\ntap @daily.close\n";
    std::string script;
    for (const Case& c : cases) {
        script += baseline;
        if (*c.bad) script += std::string("setpref ") + c.key + " " + c.bad + "\n";
        script += std::string("restart\nwait 7.5\n") + gets + "log\n";
    }
    script += "quit\n";
    auto r = Run(script, {"--clock", "2027-01-05T12:00:00+01:00"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    AnswersInOrder next{lines};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.bad);
        EXPECT_EQ(next("restart")["ok"], true);
        const json &login = next("get"), &win = next("get"), &hint = next("get"), &pass = next("get"),
                   &fill = next("get"), &chest20 = next("get"), &chest100 = next("get");
        int day = 0;
        for (int d = 1; d <= 4; ++d)
            if (next("get")["interactable"] == true) day = d;
        EXPECT_EQ(day, c.shown.day);
        EXPECT_EQ(login["active"], c.shown.login);
        EXPECT_EQ(win["text"], c.shown.win);
        EXPECT_EQ(hint["text"], c.shown.hint);
        EXPECT_EQ(pass["text"], c.shown.pass);
        EXPECT_NEAR(fill["fill"].get<double>(), c.shown.fill, 1e-6);
        EXPECT_EQ(chest20["sprite"], c.shown.chest20);
        EXPECT_EQ(chest100["sprite"], c.shown.chest100);
        const json& log = next("log");
        if (!*c.bad) continue;
        const bool named = AnErrorLineHas(log, std::string("'") + c.key + "'");
        EXPECT_TRUE(named) << "no error line names " << c.key << ": " << log.dump();
    }
}

// Keys read once the menu is up or when a screen opens: the worn and owned
// cosmetics (the shop's cells), the levels unlocked by a video (the level
// list), the house ads (the menu shows one), the rooms' coin clock, the room
// shop's vehicles, the pet-care gauges and the automatic room opening (the
// win popup's next button). Each damaged value is logged by name and
// reads as its default; what the screens show of the other keys, and the
// counters, stay as with the sound value. ("first_play_date" is read only by
// the level-completion event, which no flow raises, "OpenRoomAtLevel60Key" by
// no flow at all, and "IsReplyLevelLoseKey" only after the loss that writes
// it; their unit tests cover them.)
TEST_F(BadStoredData, EachKeyReadByAScreenFallsBackAloneWithAnErrorNamingIt) {
    // Worn Hat2 and Skin1; Hat1 and Skin2 owned; level 12 unlocked by a video; one house ad listed.
    const char* baseline =
        "setpref FirstOpenKey int 0\nsetpref CoinKey int 120\nsetpref HintKey int 3\nsetpref LastLevelKey int 4\n"
        "setpref CurrentBallDataKey string Hat2\nsetpref CurrentPetDataKey string Skin1\n"
        "setpref ListBallActivesKey string [\"Normal\",\"Hat2\",\"Hat14\",\"Hat1\"]\n"
        "setpref ListPetActivesKey string [\"Normal\",\"Skin1\",\"Skin2\"]\n"
        "setpref ListLevelUnlockByAdsKey string [12]\nsetpref LevelStatusKey3 int 2\n"
        "setpref CROSS_ADS_TOTAL int 1\ndelpref CROSS_ADS_INFO0\n"
        // No anger reward or rating card comes between a win and its next button.
        "setpref AmountAngryWinLevel int 0\nsetpref HasRateKey int 1\n";
    constexpr const char* kHatPage = "tap @menu.shop\nwait 0.6\n";
    constexpr const char* kSkinPage = "tap @menu.shop\nwait 0.6\ntap @shop.tab.skin\n";
    constexpr const char* kLevelList = "tap @menu.play\nwait 1\ntap @hud.selectlevel\nwait 1\n";
    // The living room opens from level 5; every room and its care corner with level 50, which
    // starts on the level list.
    constexpr const char* kRoom = "tap @menu.room\nwait 1.5\n";
    constexpr const char* kRoomShop = "tap @menu.room\nwait 1.5\ntap @room.shop\nwait 0.6\n";
    constexpr const char* kCare = "tap @list.back\nwait 1\ntap @menu.room\nwait 1.5\ntap @room.takecare\nwait 0.1\n";
    constexpr const char* kVehicles =
        "setpref LastLevelKey int 5\nsetpref CurrentVehicleDataKey string Vehicle1\n"
        "setpref ListVehicleActivesKey string [\"Normal\",\"Vehicle1\",\"Vehicle2\"]\n";
    constexpr const char* kHealth =
        "setpref LastLevelKey int 50\nsetpref BathroomPercentHealthKey int 60\nsetpref BedroomPercentHealthKey int 70\n"
        "setpref MusicroomPercentHealthKey int 80\nsetpref DiningroomPercentHealthKey int 90\n";
    // Level n won from the menu and left by the win popup's next button, which decides on the room screen.
    auto winAndGoOn = [](int n) {
        return "tap @menu.play\nwait 1\n" + testsupport::LevelScript(n) + "wait 4\ntap @win.next\nwait 2\n";
    };
    struct Case {
        const char* key;
        const char* bad;
        std::string probe;  // what makes the game read the key, from the menu
        const char* look;   // an object showing the key's value, or nullptr
        const char* field;  // ... the field of its `get` that shows it
        json stored, fallback;  // ... with the stored value and with the default
        const char* setup = "";  // stored before the damaged value, beside the sound ones
    };
    const Case cases[] = {
        {"CurrentBallDataKey", "string Dragon", kHatPage, "Hats/Content/Normal/Tick", "active", false, true},
        {"CurrentBallDataKey", "int 3", kHatPage, "Hats/Content/Normal/Tick", "active", false, true},
        {"CurrentPetDataKey", "string skin1", kSkinPage, "Skins/Content/Normal/Tick", "active", false, true},
        {"CurrentPetDataKey", "float 2", kSkinPage, "Skins/Content/Normal/Tick", "active", false, true},
        {"ListBallActivesKey", "string [\"Hat2\", 7]", kHatPage, "Hats/Content/Hat1/Ads", "active", false, true},
        {"ListBallActivesKey", "int 4", kHatPage, "Hats/Content/Hat1/Ads", "active", false, true},
        {"ListPetActivesKey", "string not a list", kSkinPage, "Skins/Content/Skin2/Ads", "active", false, true},
        {"ListLevelUnlockByAdsKey", "string [4, 1e12]", kLevelList, nullptr, nullptr, nullptr, nullptr},
        {"ListLevelUnlockByAdsKey", "float 12", kLevelList, nullptr, nullptr, nullptr, nullptr},
        {"LevelStatusKey3", "string Pass", kLevelList, "@list.level.4", "sprite", "Sprites/UI/LevelCell_playing",
         "Sprites/UI/LevelCell_locked"},
        {"LevelStatusKey3", "int -2", kLevelList, nullptr, nullptr, nullptr, nullptr},
        // The menu walks the stored house ads up to the total as it opens: one in the billions must not hang it.
        {"CROSS_ADS_TOTAL", "int 2147483647", "wait 1\n", nullptr, nullptr, nullptr, nullptr},
        {"CROSS_ADS_TOTAL", "int -4", "wait 1\n", nullptr, nullptr, nullptr, nullptr},
        {"CROSS_ADS_TOTAL", "string many", "wait 1\n", nullptr, nullptr, nullptr, nullptr},
        {"CROSS_ADS_INFO0", "string {\"id\": 1, \"name\": ", "wait 1\n", nullptr, nullptr, nullptr, nullptr},
        {"FirstOpenRoomKey", "int 7", winAndGoOn(4), nullptr, nullptr, nullptr, nullptr},
        {"FirstOpenRoomKey", "string yes", winAndGoOn(4), nullptr, nullptr, nullptr, nullptr},
        // The room shop's cells: Vehicle1 worn, Vehicle2 owned.
        {"CurrentVehicleDataKey", "string Rocket", kRoomShop, "@roomshop.item.Vehicle1", "sprite",
         "Sprites/UI/ShopCell_use", "Sprites/UI/ShopCell_active", kVehicles},
        {"ListVehicleActivesKey", "string [\"Vehicle2\",", kRoomShop, "@roomshop.item.Vehicle2", "sprite",
         "Sprites/UI/ShopCell_active", "Sprites/UI/ShopCell_lock", kVehicles},
        {"RoomClaimCoinLastTimeKey", "string yesterday", kRoom, nullptr, nullptr, nullptr, nullptr,
         "setpref LastLevelKey int 5\n"},
        {"RoomClaimCoinLastTimeKey", "int 5", kRoom, nullptr, nullptr, nullptr, nullptr, "setpref LastLevelKey int 5\n"},
        // The pet-care gauges, each group at its own health.
        {"BathroomPercentHealthKey", "int -5", kCare, "@care.percent.1", "text", "60", "0", kHealth},
        {"BedroomPercentHealthKey", "string full", kCare, "@care.percent.2", "text", "70", "0", kHealth},
        {"MusicroomPercentHealthKey", "float 80", kCare, "@care.percent.3", "text", "80", "0", kHealth},
        {"DiningroomPercentHealthKey", "int 2147483647", kCare, "@care.percent.4", "text", "90", "0", kHealth},
        // Read on the way on from a first win of level 30, where it says whether the bathroom has opened yet.
        {"OpenRoomAtLevel30Key", "int 2", winAndGoOn(30), nullptr, nullptr, nullptr, nullptr,
         "setpref LastLevelKey int 30\nsetpref LevelStatusKey29 int 2\nsetpref OpenRoomAtLevel30Key int 1\n"},
    };
    std::string script;
    for (const Case& c : cases) {
        for (const bool damaged : {false, true}) {
            script += std::string("delpref ") + c.key + "\n" + baseline + c.setup;
            if (damaged) script += std::string("setpref ") + c.key + " " + c.bad + "\n";
            script += std::string("restart\nwait 7.5\n") + c.probe + (c.look ? std::string("get ") + c.look + "\n" : "") +
                      "state\nlog\n";
        }
    }
    script += "quit\n";
    auto r = Run(script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    AnswersInOrder next{lines};
    json sound;
    for (const Case& c : cases) {
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (damaged ? std::string(" ") + c.bad : " as stored"));
            EXPECT_EQ(next("restart")["ok"], true);
            if (c.look) {
                EXPECT_EQ(next("get")[c.field], damaged ? c.fallback : c.stored) << c.look;
            }
            // The counters read as with the sound value (which the probe may have moved).
            const json& state = next("state");
            if (!damaged) sound = state;
            for (const char* field : {"coins", "hints", "lastLevel"}) EXPECT_EQ(state[field], sound[field]) << field;
            const json& log = next("log");
            const bool named = AnErrorLineHas(log, std::string("'") + c.key);
            EXPECT_EQ(named, damaged) << log.dump();
        }
    }
}

}  // namespace
