// The anger bar on the win popup with its reward popup, and the rating card,
// in the running game: levels are won with their own winning scripts, stored
// state and --level put a test where it needs to be, and `ads` chooses how
// the reward popup's video ends.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "tests/support/GameScript.h"

using nlohmann::json;
using testsupport::LevelScript;

namespace {

// The winning moves without the waits at the end, so the test sees the win popup open.
std::string WinningMoves(int n) {
    std::string s = LevelScript(n);
    while (!s.empty()) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        const std::size_t line = s.rfind('\n');
        const std::string last = s.substr(line == std::string::npos ? 0 : line + 1);
        if (last.rfind("wait", 0) != 0) break;
        s.erase(line == std::string::npos ? 0 : line);
    }
    return s + "\n";
}

// `get` answers world scales: the canvas draws 100 pixels to a unit.
constexpr double kCanvasScale = 0.01;

// `state` every 0.1 s for `seconds`.
std::string Poll(float seconds) {
    std::string s;
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) s += "wait 0.1\nstate\n";
    return s;
}

// Stored state that stands the player at `level`, with the levels before it passed.
std::string StoredAt(int level, int angerPoints) {
    std::string s = "setpref FirstOpenKey int 0\nsetpref LastLevelKey int " + std::to_string(level) +
                    "\nsetpref AmountAngryWinLevel int " + std::to_string(angerPoints) + "\n";
    for (int i = 0; i < level - 1; ++i) s += "setpref LevelStatusKey" + std::to_string(i) + " int 3\n";
    return s;
}

class AngerAndRating : public testsupport::GameScriptTest {
protected:
    // The game time of the first `state` (from the k-th on) that shows `screen`; -1 if none does.
    static double FirstOpen(const std::vector<json>& a, const std::string& screen, std::size_t from = 0) {
        const auto states = All(a, "state");
        for (std::size_t i = from; i < states.size(); ++i)
            if (Open(states[i], screen)) return states[i]["time"].get<double>();
        return -1;
    }
    static bool EverOpen(const std::vector<json>& a, const std::string& screen) { return FirstOpen(a, screen) >= 0; }
};

// Four first wins fill the bar by quarters; the fourth offers the reward popup
// 1.5 s after the win popup opened. Refusing it empties the bar; winning the
// same level again in this run leaves the bar alone and offers nothing, and
// the next first win starts the next cycle at a quarter.
TEST_F(AngerAndRating, FourFirstWinsFillTheBarAndOfferTheRewardOncePerCycle) {
    std::string script = "wait 7.2\n";  // a new player goes from the loading bar into level 1
    for (int n = 1; n <= 3; ++n) {
        // Level 3 comes with the gift popup; it is refused once its refusal has grown in.
        if (n == 3) script += "wait 3.6\ntap @giftpopup.loseit\nwait 0.6\n";
        script += LevelScript(n) + "wait 1.6\nget @win.anger\nstate\ntap @win.next\nwait 1\n";
    }
    script += WinningMoves(4) + Poll(4.5) + "get @win.anger\n";
    script += "wait 2.5\ntap @rewardpopup.nothanks\nwait 1.6\nget @win.anger\nstate\n";
    // The same level again: already passed, so no point, and the full bar of this cycle was shown.
    script += "tap @win.replay\nwait 1.5\n" + LevelScript(4) + Poll(2.5) + "get @win.anger\nprefs\n";
    script += "wait 0.5\ntap @win.next\nwait 1.5\n" + LevelScript(5) + "wait 1.5\nget @win.anger\nprefs\n";
    auto a = Answers(script);

    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 7u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NEAR(gets[n - 1]["fill"].get<double>(), 0.25 * n, 1e-3) << "after level " << n;
        EXPECT_FALSE(Open(Nth(a, "state", n - 1), "PopupRewardWin"));
    }
    const double winOpened = FirstOpen(a, "WinPopup", 3);
    const double rewardOpened = FirstOpen(a, "PopupRewardWin", 3);
    ASSERT_GT(winOpened, 0);
    ASSERT_GT(rewardOpened, 0);
    EXPECT_NEAR(rewardOpened - winOpened, 1.5, 0.12);
    EXPECT_NEAR(gets[3]["fill"].get<double>(), 1.0, 1e-3) << "the fourth point fills the bar";

    EXPECT_NEAR(gets[4]["fill"].get<double>(), 0.0, 1e-3) << "refusing empties the bar";
    const auto states = All(a, "state");
    ASSERT_EQ(states.size(), 3u + 45 + 1 + 25);
    const json afterRefusal = states[48];
    EXPECT_FALSE(Open(afterRefusal, "PopupRewardWin")) << afterRefusal;
    EXPECT_TRUE(Open(afterRefusal, "WinPopup")) << afterRefusal;

    EXPECT_NEAR(gets[5]["fill"].get<double>(), 0.0, 1e-3) << "the replayed win leaves the bar as it was";
    for (std::size_t i = 49; i < states.size(); ++i) EXPECT_FALSE(Open(states[i], "PopupRewardWin")) << states[i];
    EXPECT_TRUE(Open(states.back(), "WinPopup")) << "the replay was won";
    EXPECT_NEAR(gets[6]["fill"].get<double>(), 0.25, 1e-3) << "level 5 starts the next cycle";
    const json replayPrefs = Nth(a, "prefs", 0);
    EXPECT_EQ(Pref(replayPrefs, "AmountAngryWinLevel"), 4);
    EXPECT_EQ(Pref(Nth(a, "prefs", 1), "AmountAngryWinLevel"), 5);
}

// A level won again after a launch: no point is added, and the bar shows the
// stored count. A multiple of four has not been shown in this run, so it is
// offered again; before the first point ever, the bar is empty, not full.
TEST_F(AngerAndRating, ARewonLevelShowsTheStoredCountAndOffersAFullBarOncePerRun) {
    struct Case {
        int points;
        double fill;
        bool offered;
    };
    for (const Case& c : {Case{6, 0.5, false}, Case{8, 1.0, true}, Case{0, 0.0, false}}) {
        SCOPED_TRACE(c.points);
        FreshInstall();
        auto a = Answers(StoredAt(6, c.points) + "restart\nwait 0.5\n" + WinningMoves(4) + Poll(4.5) +
                             "get @win.anger\nprefs\n",
                         {"--level", "4"});
        EXPECT_NEAR(Nth(a, "get", -1)["fill"].get<double>(), c.fill, 1e-3);
        EXPECT_EQ(EverOpen(a, "PopupRewardWin"), c.offered);
        if (c.offered) {
            EXPECT_NEAR(FirstOpen(a, "PopupRewardWin") - FirstOpen(a, "WinPopup"), 1.5, 0.12);
        }
        EXPECT_EQ(Pref(Nth(a, "prefs", -1), "AmountAngryWinLevel"), c.points) << "a passed level adds no point";
    }
}

// "Get now" shows a video, reports the offer and empties the bar at once,
// whatever the video does; only a finished video equips the item and closes
// the popup. "No thanks", which shows up 3 s after the popup, closes it and
// empties the bar too.
TEST_F(AngerAndRating, TakingOrRefusingTheRewardEmptiesTheBarAndOnlyAFinishedVideoEquips) {
    struct Case {
        const char* outcome;  // nullptr: refuse
        bool equipped;
        bool stillOpen;
    };
    const Case cases[] = {{"reward", true, false}, {"skip", false, true}, {"fail", false, true},
                          {"nofill", false, true}, {nullptr, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome ? c.outcome : "refuse");
        FreshInstall();
        std::string script = StoredAt(4, 3) + "restart\nwait 0.5\n" + LevelScript(4) + "wait 1\nstate\nprefs\n";
        script += c.outcome ? std::string("ads ") + c.outcome + "\ntap @rewardpopup.getnow\nwait 7\n"
                            : std::string("wait 3.2\ntap @rewardpopup.nothanks\nwait 1.6\n");
        script += "state\nget @win.anger\nprefs\nevents\n";
        auto a = Answers(script, {"--level", "4"});
        ASSERT_TRUE(Open(Nth(a, "state", 0), "PopupRewardWin")) << Nth(a, "state", 0);
        const json after = Nth(a, "state", -1);
        EXPECT_EQ(Open(after, "PopupRewardWin"), c.stillOpen) << after;
        EXPECT_TRUE(Open(after, "WinPopup")) << after;
        EXPECT_NEAR(Nth(a, "get", -1)["fill"].get<double>(), 0.0, 1e-3);
        const json before = Nth(a, "prefs", 0), end = Nth(a, "prefs", -1);
        const bool changed = Pref(before, "CurrentBallDataKey") != Pref(end, "CurrentBallDataKey") ||
                             Pref(before, "CurrentPetDataKey") != Pref(end, "CurrentPetDataKey");
        EXPECT_EQ(changed, c.equipped) << end;
        EXPECT_EQ(EventCount(Nth(a, "events", -1), "Item_Reward_Popup"), c.outcome ? 1 : 0);
    }
}

// With every hat and skin owned there is nothing to offer: the bar fills,
// and no popup opens.
TEST_F(AngerAndRating, NothingLeftToOfferFillsTheBarWithoutAPopup) {
    std::string hats = "[", skins = "[";
    for (int i = 1; i <= 26; ++i) hats += std::string(i > 1 ? "," : "") + "\"Hat" + std::to_string(i) + "\"";
    for (int i = 1; i <= 18; ++i) skins += std::string(i > 1 ? "," : "") + "\"Skin" + std::to_string(i) + "\"";
    auto a = Answers(StoredAt(4, 3) + "setpref ListBallActivesKey string " + hats + "]\nsetpref ListPetActivesKey string " +
                         skins + "]\nrestart\nwait 0.5\n" + WinningMoves(4) + Poll(4.5) + "get @win.anger\n",
                     {"--level", "4"});
    EXPECT_NEAR(Nth(a, "get", -1)["fill"].get<double>(), 1.0, 1e-3);
    EXPECT_TRUE(EverOpen(a, "WinPopup"));
    EXPECT_FALSE(EverOpen(a, "PopupRewardWin"));
}

// The rating card follows the first wins of levels 5, 15 and 35, 0.75 s after
// the win popup opened, and stores the level it was offered at; it does not
// come again for the same level, nor ever after the rate button was used.
TEST_F(AngerAndRating, TheRatingCardFollowsTheFirstWinsOfFiveFifteenAndThirtyFive) {
    struct Case {
        int level;
        int rateLevel;  // stored before the win
        bool passed;    // the level was won before
        int hasRate;
        bool opens;
    };
    const Case cases[] = {
        {5, 0, false, 0, true},  {15, 6, false, 0, true}, {35, 16, false, 0, true}, {5, 6, true, 0, false},
        {15, 0, false, 1, false}, {4, 0, false, 0, false}, {6, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " rateLevel " + std::to_string(c.rateLevel));
        FreshInstall();
        std::string setup = StoredAt(c.level, 1) + "setpref RateLevelKey int " + std::to_string(c.rateLevel) +
                            "\nsetpref HasRateKey int " + std::to_string(c.hasRate) + "\n";
        if (c.passed) setup += "setpref LevelStatusKey" + std::to_string(c.level - 1) + " int 3\nsetpref LastLevelKey int 7\n";
        auto a = Answers(setup + "restart\nwait 0.5\n" + WinningMoves(c.level) + Poll(4) + "prefs\n",
                         {"--level", std::to_string(c.level)});
        EXPECT_EQ(EverOpen(a, "RatePopup"), c.opens);
        const json prefs = Nth(a, "prefs", -1);
        if (c.opens) {
            EXPECT_NEAR(FirstOpen(a, "RatePopup") - FirstOpen(a, "WinPopup"), 0.75, 0.12);
            EXPECT_EQ(Pref(prefs, "RateLevelKey"), c.level + 1);
        } else {
            EXPECT_EQ(Pref(prefs, "RateLevelKey"), c.rateLevel) << "nothing stored when the card is not due";
        }
    }
}

// The stars: one to three close the card 0.3 s later; four or five light up
// to that star and pop up the rate button, and the card stays; a lower
// choice afterwards still closes it, with the rate button left as it was.
// Only the rate button stores anything, and opens the store page.
TEST_F(AngerAndRating, StarsLightUpToTheChosenOneAndOnlyTheRateButtonIsRemembered) {
    struct Case {
        std::vector<int> taps;
        int lit;           // stars lit after the last tap
        double rateScale;  // of the rate button
        bool closes;       // 0.3 s after the last tap
    };
    const Case cases[] = {
        {{2}, 2, 0, true}, {{3}, 3, 0, true}, {{5}, 5, 1.25, false}, {{4}, 4, 1.25, false}, {{4, 2}, 2, 1.25, true},
    };
    const std::string star = "get Game/Canvas/RatePopup/Card/Stars/Star";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps.size() == 1 ? std::to_string(c.taps[0]) : "4 then 2");
        FreshInstall();
        std::string script = StoredAt(5, 1) + "restart\nwait 0.5\n" + LevelScript(5) + "wait 1\nstate\n";
        // Looked at when the rate button's 0.25 s pop is over, before the 0.3 s close.
        for (int t : c.taps) script += "tap @rate.star." + std::to_string(t) + "\nwait 0.27\n";
        for (int n = 1; n <= 5; ++n) script += star + std::to_string(n) + "\n";
        script += "get @rate.rate\nstate\nwait 0.3\nstate\nprefs\n";
        auto a = Answers(script, {"--level", "5"});
        ASSERT_TRUE(Open(Nth(a, "state", 0), "RatePopup")) << Nth(a, "state", 0);
        const auto gets = All(a, "get");
        ASSERT_EQ(gets.size(), 6u);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(gets[n - 1]["sprite"], n <= c.lit ? "Sprites/UI/Star" : "Sprites/UI/Star_empty") << n;
        EXPECT_NEAR(gets[5]["scale"][0].get<double>(), c.rateScale * kCanvasScale, 1e-4);
        EXPECT_TRUE(Open(Nth(a, "state", 1), "RatePopup")) << "not before 0.3 s";
        EXPECT_EQ(Open(Nth(a, "state", 2), "RatePopup"), !c.closes);
        EXPECT_EQ(Pref(Nth(a, "prefs", -1), "HasRateKey"), nullptr) << "a star choice stores nothing";
    }
}

// The rate button opens the store page and is remembered: no card after the
// first win of level 15. The close button comes 1 s after the card and
// closes it storing nothing, so the card comes again at level 15.
TEST_F(AngerAndRating, TheRateButtonEndsTheAskingAndTheCloseButtonDoesNot) {
    for (const bool rate : {true, false}) {
        SCOPED_TRACE(rate ? "rate" : "close");
        FreshInstall();
        // Level 5's win popup opens 2.8 s after its last move, and the card 0.75 s later.
        std::string script = StoredAt(5, 1) + "restart\nwait 0.5\n" + WinningMoves(5) + Poll(4) + "log\n";
        if (rate)
            script += "tap @rate.star.5\nwait 0.4\ntap @rate.rate\nwait 0.2\n";
        else
            script += "wait 0.3\nget @rate.close\nwait 0.7\nget @rate.close\ntap @rate.close\nwait 0.2\n";
        script += "log\nprefs\n";
        // Later, level 15 is won for the first time (picked from the level list).
        for (int i = 5; i < 14; ++i) script += "setpref LevelStatusKey" + std::to_string(i) + " int 3\n";
        script += "setpref LevelStatusKey14 int 2\nsetpref LastLevelKey int 15\nrestart\nwait 0.5\n"
                  "tap @hud.selectlevel\nwait 1\ntap @list.level.15\nwait 1.5\nstate\n" +
                  WinningMoves(15) + Poll(4) + "prefs\n";
        auto a = Answers(script, {"--level", "5"});
        const std::size_t secondRun = All(a, "state").size() - 41;  // its first state, then the polls
        ASSERT_EQ(Nth(a, "state", static_cast<int>(secondRun))["currentLevel"], 15);
        ASSERT_TRUE(EverOpen(a, "RatePopup")) << "the card came after level 5";
        const json firstRun = Nth(a, "prefs", 0);
        bool rateLine = false, storePage = false;
        const json log = Nth(a, "log", 1);
        for (const json& l : log["lines"]) {
            rateLine = rateLine || (l["level"] == "warning" && l["text"] == "Rate");
            storePage = storePage || l["text"].get<std::string>().rfind("Opening https://", 0) == 0;
        }
        EXPECT_EQ(rateLine, rate) << log;
        EXPECT_EQ(storePage, rate) << log;
        EXPECT_EQ(Pref(firstRun, "HasRateKey"), rate ? json(1) : json());
        if (!rate) {
            const auto gets = All(a, "get");
            ASSERT_EQ(gets.size(), 2u);
            EXPECT_NEAR(gets[0]["scale"][0].get<double>(), 0.0, 1e-3) << "the close button waits 1 s";
            EXPECT_NEAR(gets[1]["scale"][0].get<double>(), kCanvasScale, 1e-4);
        }
        EXPECT_EQ(FirstOpen(a, "RatePopup", secondRun) >= 0, !rate);
        EXPECT_EQ(Pref(Nth(a, "prefs", -1), "RateLevelKey"), rate ? 6 : 16);
    }
}

}  // namespace
