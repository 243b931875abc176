// The daily popup in the running game, on the device clock that the `clock`
// command moves: the reward calendar (a claim a day, from 00:00:01 of the next
// day; missed days, the wrap after day 7, a clock set back), the claim on
// closing, the daily quests counting wins, skips and hints and starting over
// on a new day, the chests, and the menu's badge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/GameScript.h"

using nlohmann::json;

namespace {

// A returning player on level 4 (no gift offer comes with its load): the menu
// opens after the 7 s loading bar.
constexpr const char* kReturningPlayer =
    "setpref FirstOpenKey int 0\nsetpref LastLevelKey int 4\nrestart\nwait 7.5\n";
constexpr const char* kOpenCalendar = "tap @menu.daily\ntap @daily.tab.reward\n";

std::string GetDays() {
    std::string s;
    for (int d = 1; d <= 7; ++d) s += "get @daily.day." + std::to_string(d) + "\n";
    return s;
}

class Daily : public testsupport::GameScriptTest {
protected:
    // Runs the script from `clock` on; every command must succeed.
    std::vector<json> Answers(const std::string& script, const std::string& clock, std::vector<std::string> flags = {}) {
        flags.insert(flags.end(), {"--clock", clock});
        return GameScriptTest::Answers(script, std::move(flags));
    }
    // The day whose claim button is live among seven `get`s from `first`; 0 for none.
    static int ClaimableDay(const std::vector<json>& gets, std::size_t first) {
        int day = 0;
        for (int d = 1; d <= 7; ++d)
            if (gets.at(first + static_cast<std::size_t>(d - 1))["interactable"] == true) {
                EXPECT_EQ(day, 0) << "two days claimable at once";
                day = d;
            }
        return day;
    }
};

// A claim at 23:59:00 stores the day start, so the next day opens 61 seconds
// later, at 00:00:01, not 24 hours after the claim.
TEST_F(Daily, AClaimJustBeforeMidnightOpensTheNextDayAtOneSecondPastIt) {
    std::string script = kReturningPlayer;
    script += kOpenCalendar;
    script += "clock 2027-01-05T23:59:00+01:00\ntap @daily.day.1\nstate\nprefs\n" + GetDays() + "tap @daily.close\n";
    script += "clock 2027-01-06T00:00:00+01:00\n" + std::string(kOpenCalendar) + GetDays() + "tap @daily.close\n";
    script += "clock 2027-01-06T00:00:01+01:00\n" + std::string(kOpenCalendar) + GetDays() + "get @daily.badge\n";
    auto a = Answers(script, "2027-01-05T23:58:00+01:00");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 22u);
    const json state = All(a, "state").at(0), prefs = All(a, "prefs").at(0);
    EXPECT_EQ(state["coins"], 100) << "day 1 pays 100 coins";
    EXPECT_EQ(Pref(prefs, "LastReward"), 1);
    EXPECT_EQ(Pref(prefs, "LastRewardTime"), "2027-01-05T00:00:01.0000000");
    EXPECT_EQ(gets[0]["sprite"], "Sprites/UI/Daily_day_claimed");
    EXPECT_EQ(ClaimableDay(gets, 0), 0) << "right after the claim";
    EXPECT_EQ(ClaimableDay(gets, 7), 0) << "at midnight";
    EXPECT_EQ(ClaimableDay(gets, 14), 2) << "at 00:00:01";
    EXPECT_EQ(gets[15]["sprite"], "Sprites/UI/Daily_day_available");
    EXPECT_EQ(gets[21]["active"], true) << "the badge shows day 2 waiting";
}

// Which day a returning player finds claimable, for stored claims and clocks.
TEST_F(Daily, TheCalendarGoesOnFromTheLastDayClaimedWhateverTheGap) {
    struct Case {
        const char* what;
        int lastReward;        // -1: never claimed
        const char* claimedOn;  // the stored day start
        const char* now;
        int claimable;  // 0: none
    };
    const Case cases[] = {
        {"a fresh install", -1, "", "2027-01-05T10:00:00+01:00", 1},
        {"five days away after day 2", 2, "2027-01-01T00:00:01.0000000", "2027-01-06T18:00:00+01:00", 3},
        {"the day after day 7", 7, "2027-01-04T00:00:01.0000000", "2027-01-05T08:00:00+01:00", 1},
        {"the same day as day 7", 7, "2027-01-05T00:00:01.0000000", "2027-01-05T22:00:00+01:00", 0},
        {"the clock set back two days", 1, "2027-01-05T00:00:01.0000000", "2027-01-03T12:00:00+01:00", 0},
        // The clock runs on through the 7.5 s of loading before the check.
        {"set back, then forward to the claim day's end", 1, "2027-01-05T00:00:01.0000000",
         "2027-01-05T23:59:45+01:00", 0},
        {"set back, then past the stored day by 24 h", 1, "2027-01-05T00:00:01.0000000",
         "2027-01-06T00:00:02+01:00", 2},
    };
    std::string script = kReturningPlayer;
    for (const Case& c : cases) {
        if (c.lastReward < 0)
            script += "delpref LastReward\ndelpref LastRewardTime\n";
        else
            script += "setpref LastReward int " + std::to_string(c.lastReward) +
                      "\nsetpref LastRewardTime string " + c.claimedOn + "\n";
        script += std::string("clock ") + c.now + "\nrestart\nwait 7.5\n" + kOpenCalendar + GetDays() +
                  "tap @daily.tab.quest\ntap @daily.close\n";
    }
    auto a = Answers(script, "2027-01-05T10:00:00+01:00");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 7 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int day = ClaimableDay(gets, 7 * i);
        EXPECT_EQ(day, cases[i].claimable);
        for (int d = 1; d <= 7; ++d) {
            const json& cell = gets[7 * i + static_cast<std::size_t>(d - 1)];
            const int last = cases[i].claimable == 1 ? 0 : cases[i].lastReward;
            const char* want = d == day ? "Sprites/UI/Daily_day_available"
                               : d <= last ? "Sprites/UI/Daily_day_claimed"
                                           : "Sprites/UI/Daily_day_locked";
            EXPECT_EQ(cell["sprite"], want) << "day " << d;
        }
    }
}

// Closing on the quest tab leaves day 4 waiting; closing on the calendar pays it.
TEST_F(Daily, ClosingOnTheCalendarClaimsTheWaitingDayAndOnTheQuestTabDoesNot) {
    std::string script = kReturningPlayer;
    script += "setpref LastReward int 3\nsetpref LastRewardTime string 2027-01-04T00:00:01.0000000\n";
    script += "restart\nwait 7.5\ntap @menu.daily\nstate\ntap @daily.tab.quest\ntap @daily.close\nprefs\nstate\n";
    script += kOpenCalendar;
    script += "tap @daily.close\nprefs\nstate\n";
    auto a = Answers(script, "2027-01-05T12:00:00+01:00");
    const auto states = All(a, "state"), prefs = All(a, "prefs");
    EXPECT_TRUE(Open(states.at(0), "DailyPopup"));
    EXPECT_EQ(Pref(prefs.at(0), "LastReward"), 3) << "closed on the quest tab";
    EXPECT_EQ(states.at(1)["hints"], 0);
    EXPECT_FALSE(Open(states.at(1), "DailyPopup"));
    EXPECT_EQ(Pref(prefs.at(1), "LastReward"), 4) << "closed on the calendar";
    EXPECT_EQ(Pref(prefs.at(1), "LastRewardTime"), "2027-01-05T00:00:01.0000000");
    EXPECT_EQ(states.at(2)["hints"], 2) << "day 4 pays 2 hints";
}

// The badge stays while a day, a quest or a chest waits, and goes with the last claim.
TEST_F(Daily, TheBadgeShowsUntilTheLastClaimOfTheDay) {
    std::string script = kReturningPlayer;
    script += "get @daily.badge\ntap @menu.daily\nget @daily.tab.quest\n";
    script += "tap @daily.quest.1.claim\nget @daily.badge\nget @daily.trophy.20\n";
    script += "tap @daily.trophy.20\nwait 2\nget @daily.badge\nget @daily.trophy.20\n";
    script += "tap @daily.tab.reward\ntap @daily.day.1\nget @daily.badge\ntap @daily.close\nget @daily.badge\n";
    script += "state\nclock 2027-01-06T09:00:00+01:00\nrestart\nwait 7.5\nget @daily.badge\n";
    auto a = Answers(script, "2027-01-05T09:00:00+01:00");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 9u);
    EXPECT_EQ(gets[0]["active"], true) << "a new player has day 1 and the login quest waiting";
    EXPECT_EQ(gets[1]["components"]["Toggle"]["isOn"], true) << "the popup opens on the quests while one waits";
    EXPECT_EQ(gets[2]["active"], true) << "the login quest's 20 points open the first chest";
    EXPECT_EQ(gets[3]["interactable"], true);
    EXPECT_EQ(gets[3]["sprite"], "Sprites/UI/Chest_ready");
    EXPECT_EQ(gets[4]["active"], true) << "day 1 still waits";
    EXPECT_EQ(gets[5]["sprite"], "Sprites/UI/Chest_open");
    EXPECT_EQ(gets[5]["interactable"], false);
    EXPECT_EQ(gets[6]["active"], false) << "nothing left to claim today";
    EXPECT_EQ(gets[7]["active"], false);
    EXPECT_EQ(All(a, "state").at(0)["coins"], 150) << "100 from day 1, 50 from the chest";
    EXPECT_EQ(gets[8]["active"], true) << "a new day";
}

// Wins count as wins and passes, skips as passes, hints as hints; a new day starts them over.
TEST_F(Daily, QuestsCountWinsSkipsAndHintsAndStartOverOnANewDay) {
    const std::string level4 = testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_4.play");
    std::string script = "setpref SkipKey int 1\nsetpref HintKey int 1\n";
    script += kReturningPlayer;
    script += "tap @menu.play\nwait 1\n" + level4 + "wait 1.6\ntap @win.next\nwait 1\n";
    script += "tap @hud.skip\nwait 1\ntap @hud.hint\nwait 0.5\nprefs\nrestart\nwait 7.5\ntap @menu.daily\n";
    const char* quests[] = {"1", "2", "3", "4", "5"};
    for (const char* q : quests)
        script += std::string("get @daily.quest.") + q + ".claim\nget Container/Card/QuestPage/Quest" + q +
                  "/Progress\n";
    script += "get Container/Card/QuestPage/PointsBar/Fill\ntap @daily.quest.3.claim\n";
    script += "get Container/Card/QuestPage/PointsBar/Fill\ntap @daily.close\n";
    script += "clock 2027-01-06T08:00:00+01:00\nrestart\nwait 7.5\nprefs\ntap @menu.daily\n";
    for (const char* q : quests) script += std::string("get @daily.quest.") + q + ".claim\n";
    script += "get @daily.quest.3.goto\nget Container/Card/QuestPage/PointsBar/Fill\n";
    for (const char* t : {"20", "50", "100"}) script += std::string("get @daily.trophy.") + t + "\n";
    auto a = Answers(script, "2027-01-05T09:00:00+01:00");
    const auto prefs = All(a, "prefs");
    EXPECT_EQ(Pref(prefs.at(0), "QuestAmountWinLevel"), 1);
    EXPECT_EQ(Pref(prefs.at(0), "QuestAmountPassLevel"), 2) << "the win and the skip";
    EXPECT_EQ(Pref(prefs.at(0), "QuestAmountUseHint"), 1);

    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 10u + 2u + 5u + 2u + 3u);
    // login (1/1), win 3 (1/3), hint 1 (1/1), pass 5 (2/5), win 8 (1/8)
    const bool claimable[] = {true, false, true, false, false};
    const char* progress[] = {"1/1", "1/3", "1/1", "2/5", "1/8"};
    for (std::size_t q = 0; q < 5; ++q) {
        EXPECT_EQ(gets[2 * q]["active"], claimable[q]) << "quest " << q + 1;
        EXPECT_EQ(gets[2 * q + 1]["text"], progress[q]) << "quest " << q + 1;
    }
    EXPECT_EQ(gets[10]["fill"], 0.0);
    EXPECT_NEAR(gets[11]["fill"].get<double>(), 0.2, 1e-6) << "the hint quest's 20 points";

    const json& nextDay = prefs.at(1);
    for (const char* key : {"QuestAmountWinLevel", "QuestAmountPassLevel", "QuestAmountUseHint",
                            "QuestTrophyPointEarned", "QuestTrophyPointClaim", "DailyQuestID3"})
        EXPECT_EQ(Pref(nextDay, key), 0) << key;
    EXPECT_EQ(Pref(nextDay, "LastQuestTime"), "2027-01-06T00:00:01.0000000");
    for (std::size_t q = 0; q < 5; ++q)
        EXPECT_EQ(gets[12 + q]["active"], q == 0) << "only the login quest is done on a new day: " << q + 1;
    EXPECT_EQ(gets[17]["active"], true) << "the hint quest is in progress again";
    EXPECT_EQ(gets[18]["fill"], 0.0);
    for (std::size_t t = 0; t < 3; ++t) EXPECT_EQ(gets[19 + t]["sprite"], "Sprites/UI/Chest_locked");
}

// The first check after midnight starts the day over and stamps it, so what is
// played after that check is kept by the next one (a restart runs two more).
TEST_F(Daily, PlayAfterTheFirstCheckOfANewDayIsKept) {
    const std::string level4 = testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_4.play");
    std::string script = kReturningPlayer;
    script += "clock 2027-01-06T00:01:00+01:00\ntap @menu.daily\ntap @daily.tab.quest\ntap @daily.close\nprefs\n";
    script += "tap @menu.play\nwait 1\n" + level4 + "wait 1\nprefs\nrestart\nwait 7.5\nprefs\nlog\n";
    auto a = Answers(script, "2027-01-05T23:59:00+01:00");
    const auto prefs = All(a, "prefs");
    EXPECT_EQ(Pref(prefs.at(0), "LastQuestTime"), "2027-01-06T00:00:01.0000000") << "stamped by the resetting check";
    EXPECT_EQ(Pref(prefs.at(1), "QuestAmountWinLevel"), 1);
    EXPECT_EQ(Pref(prefs.at(2), "QuestAmountWinLevel"), 1) << "the start-up checks keep the new day's win";
    EXPECT_EQ(Pref(prefs.at(2), "LastQuestTime"), "2027-01-06T00:00:01.0000000");
}

// The 100-point chest opened first: the smaller ones close with it and pay
// nothing, but still count as waiting for the badge.
TEST_F(Daily, TheBigChestOpenedFirstClosesTheSmallerOnes) {
    std::string script = kReturningPlayer;
    script += "setpref QuestTrophyPointEarned int 100\nsetpref DailyQuestID1 int 1\n"
              "setpref LastQuestTime string 2027-01-05T00:00:01.0000000\nrestart\nwait 7.5\ntap @menu.daily\n";
    for (const char* t : {"20", "50", "100"}) script += std::string("get @daily.trophy.") + t + "\n";
    script += "tap @daily.trophy.100\nwait 2\ntap @daily.trophy.50\nwait 2\nstate\nprefs\n";
    for (const char* t : {"20", "50", "100"}) script += std::string("get @daily.trophy.") + t + "\n";
    script += "get @daily.badge\n";
    auto a = Answers(script, "2027-01-05T09:00:00+01:00");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 7u);
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(gets[t]["sprite"], "Sprites/UI/Chest_ready") << t;
        EXPECT_EQ(gets[t]["interactable"], true) << t;
        EXPECT_EQ(gets[3 + t]["sprite"], "Sprites/UI/Chest_open") << t;
        EXPECT_EQ(gets[3 + t]["interactable"], false) << t;
    }
    EXPECT_EQ(All(a, "state").at(0)["coins"], 200) << "only the 100-point chest paid";
    const json prefs = All(a, "prefs").at(0);
    EXPECT_EQ(Pref(prefs, "QuestTrophyPointClaim"), 100);
    EXPECT_EQ(Pref(prefs, "TrophyID100"), 1);
    EXPECT_EQ(Pref(prefs, "TrophyID50"), 0) << "never claimed";
    EXPECT_EQ(gets[6]["active"], true) << "the 20- and 50-point chests still count as waiting";
}

// A quest's go button leaves the popup and the menu for the furthest level reached.
TEST_F(Daily, AQuestsGoButtonPlaysTheFurthestLevel) {
    std::string script = "setpref FirstOpenKey int 0\nsetpref LastLevelKey int 6\nrestart\nwait 7.5\n";
    script += "tap @menu.daily\ntap @daily.quest.2.goto\nwait 1.5\nstate\n";
    auto a = Answers(script, "2027-01-05T09:00:00+01:00");
    const json state = All(a, "state").at(0);
    EXPECT_EQ(state["level"]["id"], 6);
    EXPECT_TRUE(Open(state, "GamePlay")) << state;
    EXPECT_FALSE(Open(state, "MainMenu")) << state;
    EXPECT_FALSE(Open(state, "DailyPopup")) << state;
}

// Day 7 pays its coins and hints and dresses Pip in the outfit it showed, one
// that is only won at random.
TEST_F(Daily, TheLastDayPaysTheOutfitItShows) {
    std::string script = kReturningPlayer;
    script += "setpref LastReward int 6\nsetpref LastRewardTime string 2027-01-04T00:00:01.0000000\nrestart\nwait 7.5\n";
    script += std::string(kOpenCalendar) + "get Day7/Skin/Icon\ntap @daily.day.7\nstate\nprefs\n";
    auto a = Answers(script, "2027-01-05T12:00:00+01:00", {"--seed", "7"});
    const json icon = All(a, "get").at(0);
    ASSERT_EQ(icon["active"], true) << "the outfit's slot shows";
    const std::string sprite = icon["sprite"].get<std::string>();
    const std::string name = sprite.substr(sprite.rfind('/') + 1);
    const json state = All(a, "state").at(0), prefs = All(a, "prefs").at(0);
    EXPECT_EQ(state["coins"], 300);
    EXPECT_EQ(state["hints"], 2);
    const bool hat = name.rfind("Hat", 0) == 0;
    EXPECT_EQ(Pref(prefs, hat ? "CurrentBallDataKey" : "CurrentPetDataKey"), name) << "worn";
    const json owned = Pref(prefs, hat ? "ListBallActivesKey" : "ListPetActivesKey");
    const std::string ownedText = owned.is_string() ? owned.get<std::string>() : owned.dump();
    EXPECT_NE(ownedText.find("\"" + name + "\""), std::string::npos) << "owned: " << owned;
    const std::string item = testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Data/Shop/" +
                                                   (hat ? "Hat_" : "Skin_") + name + ".json");
    EXPECT_NE(item.find("\"UnlockType\": \"Spin\""), std::string::npos) << "a spin-only item: " << item;
}

// The popup's unlock suggestion offers a video item when it opens; taking it
// wears the item, hides the suggestion and reports no analytics event.
TEST_F(Daily, ThePopupsUnlockSuggestionWinsItsItemForAVideoWithoutAnEvent) {
    std::string script = kReturningPlayer;
    script += std::string(kOpenCalendar) + "get @daily.unlockitem\nget RewardPage/UnlockItem/Icon\nads reward\n";
    script += "tap @daily.unlockitem\nwait 6\nget @daily.unlockitem\nprefs\nevents\n";
    auto a = Answers(script, "2027-01-05T12:00:00+01:00");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 3u);
    EXPECT_EQ(gets[0]["active"], true);
    const std::string offered = gets[1]["sprite"];
    const std::string item = offered.substr(offered.rfind('/') + 1);
    const bool hat = item.rfind("Hat", 0) == 0;
    EXPECT_EQ(Pref(All(a, "prefs").at(0), hat ? "CurrentBallDataKey" : "CurrentPetDataKey"), item) << offered;
    EXPECT_EQ(gets[2]["active"], false);
    const json events = All(a, "events").at(0)["events"];
    for (const json& e : events)
        EXPECT_EQ(e["name"].get<std::string>().rfind("Item_Reward", 0), std::string::npos) << e;
}

}  // namespace
