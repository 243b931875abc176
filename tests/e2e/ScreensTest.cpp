// The screens in the running game: the first launch through the HUD and the
// win popup, later launches, the paid hint and skip, the win popup's buttons,
// and the menu's switches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/support/GameScript.h"
#include "tests/support/Pixels.h"

using nlohmann::json;
using testsupport::LevelScript;

namespace {

constexpr const char* kLoading = "wait 7.2\n";  // the loading bar fills in 7 s

class Screens : public testsupport::GameScriptTest {};

// A new player goes from the loading screen straight into level 1 and plays on
// through the win popup's next button; each first win pays 50 coins.
TEST_F(Screens, AFirstLaunchPlaysLevelsOneToThreeThroughTheHudAndTheWinPopup) {
    std::string script = std::string("state\n") + kLoading + "state\n";
    for (int n = 1; n <= 3; ++n) {
        // Level 3 comes with the gift popup; it is refused once its refusal has grown in.
        if (n == 3) script += "wait 3.6\ntap @giftpopup.loseit\nwait 0.6\n";
        script += LevelScript(n) + "wait 1.6\ntap @win.next\nwait 1\nstate\n";
    }
    script += "prefs\nlog\n";
    auto a = Answers(script);
    const json loading = Nth(a, "state", 0), first = Nth(a, "state", 1), end = Nth(a, "state", -1);
    EXPECT_TRUE(Open(loading, "LoadingPopup")) << loading;
    EXPECT_FALSE(Open(loading, "GamePlay")) << loading;
    EXPECT_TRUE(Open(first, "GamePlay")) << first;
    EXPECT_FALSE(Open(first, "MainMenu")) << first;
    EXPECT_EQ(first["level"]["id"], 1);
    for (int n = 1; n <= 3; ++n) {
        const json after = Nth(a, "state", 1 + n);
        EXPECT_EQ(after["level"]["id"], n + 1) << after;
        EXPECT_EQ(after["coins"], 50 * n) << after;
        EXPECT_TRUE(Open(after, "GamePlay")) << after;
        EXPECT_FALSE(Open(after, "WinPopup")) << after;
    }
    const json prefs = Nth(a, "prefs", 0);
    EXPECT_EQ(Pref(prefs, "FirstOpenKey"), 0);
    EXPECT_EQ(Pref(prefs, "LastLevelKey"), 4);
    EXPECT_EQ(Pref(prefs, "CoinKey"), 150);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pref(prefs, "LevelStatusKey" + std::to_string(i)), 3) << i;
    EXPECT_EQ(Pref(prefs, "LevelStatusKey3"), 2);
    const json log = Nth(a, "log", 0);
    for (const json& l : log["lines"]) EXPECT_NE(l["level"], "error") << l;
}

// After the first launch the menu comes up, unless the player stands at the
// last level: then the level list does.
TEST_F(Screens, LaterLaunchesOpenTheMenuOrAtTheLastLevelTheList) {
    struct Case {
        int lastLevel;
        const char* screen;
        const char* notScreen;
    };
    for (const Case& c : {Case{5, "MainMenu", "SelectLevel"}, Case{50, "SelectLevel", "MainMenu"}}) {
        SCOPED_TRACE(c.lastLevel);
        FreshInstall();
        auto a = Answers("setpref FirstOpenKey int 0\nsetpref LastLevelKey int " + std::to_string(c.lastLevel) +
                         "\nrestart\n" + kLoading + "state\n");
        const json state = Nth(a, "state", -1);
        EXPECT_TRUE(Open(state, c.screen)) << state;
        EXPECT_FALSE(Open(state, c.notScreen)) << state;
        EXPECT_FALSE(Open(state, "GamePlay")) << state;
        EXPECT_EQ(state["level"], nullptr);
        EXPECT_EQ(state["currentLevel"], c.lastLevel);
    }
}

// A hint or a skip costs one from its counter, or when the counter is empty a
// video watched to the end; a video that is skipped, fails or never comes pays
// nothing and costs nothing.
TEST_F(Screens, HintAndSkipPayWithTheCounterOrAFinishedVideo) {
    struct Case {
        const char* button;
        int counter;
        const char* outcome;
        bool used;
    };
    const Case cases[] = {
        {"hint", 1, "reward", true}, {"hint", 0, "reward", true}, {"hint", 0, "skip", false},
        {"hint", 0, "fail", false},  {"hint", 0, "nofill", false}, {"skip", 2, "reward", true},
        {"skip", 0, "reward", true}, {"skip", 0, "skip", false},   {"skip", 0, "fail", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.counter) + " " + c.outcome);
        FreshInstall();
        const std::string key = std::string(c.button) == "hint" ? "HintKey" : "SkipKey";
        auto a = Answers("setpref LastLevelKey int 3\nsetpref " + key + " int " + std::to_string(c.counter) +
                             "\nrestart\nads " + c.outcome +
                             "\nwait 0.5\ntap @hud." + c.button + "\nwait 7\nstate\nget @hud.hint\n",
                         {"--level", "3"});
        const json state = Nth(a, "state", -1);
        const int left = std::string(c.button) == "hint" ? state["hints"].get<int>() : state["skips"].get<int>();
        EXPECT_EQ(left, c.counter > 0 ? c.counter - 1 : 0) << state;
        if (std::string(c.button) == "hint") {
            // A bought hint hides the button for the rest of the level.
            EXPECT_EQ(Nth(a, "get", -1)["active"], !c.used) << Nth(a, "get", -1);
            EXPECT_EQ(state["level"]["id"], 3);
        } else {
            EXPECT_EQ(state["level"]["id"], c.used ? 4 : 3) << state;
            EXPECT_EQ(state["lastLevel"], c.used ? 4 : 3) << state;
        }
    }
}

// The win popup accepts next only 1.5 s after it opened; each button leads
// where it says, and the video bonus pays 200 coins.
TEST_F(Screens, TheWinPopupsButtonsLeadOnwardAndNextWaitsForItsBlock) {
    const std::string win = "setpref LastLevelKey int 1\nrestart\n" + LevelScript(1);
    {
        // Opened 1.9 or 2.8 s after the winning tap: at 3 s next is still blocked.
        auto a = Answers(win + "get Canvas/WinPopup\ntap @win.next\nwait 0.6\nstate\nwait 1.5\ntap @win.next\nwait 1\nstate\n",
                         {"--level", "1"});
        EXPECT_EQ(Nth(a, "get", 0)["components"]["WinPopup"]["Block"], false) << Nth(a, "get", 0);
        const json blocked = Nth(a, "state", 0), passed = Nth(a, "state", 1);
        EXPECT_TRUE(Open(blocked, "WinPopup")) << blocked;
        EXPECT_EQ(blocked["level"]["id"], 1);
        EXPECT_FALSE(Open(passed, "WinPopup")) << passed;
        EXPECT_EQ(passed["level"]["id"], 2) << passed;
    }
    struct Case {
        const char* button;
        const char* ads;
        int level;  // 0: no level, the list is open
        int coins;
        bool popupStays;
    };
    for (const Case& c : {Case{"replay", "reward", 1, 50, false}, Case{"selectlevel", "reward", 0, 100, false},
                          Case{"getit", "reward", 1, 250, false}, Case{"getit", "skip", 1, 50, true}}) {
        SCOPED_TRACE(std::string(c.button) + " " + c.ads);
        FreshInstall();
        auto a = Answers(win + "wait 1.6\nads " + c.ads + "\ntap @win." + c.button +
                             "\nwait 9\nstate\nprefs\nget GameController\n",
                         {"--level", "1"});
        const json state = Nth(a, "state", -1);
        EXPECT_EQ(state["coins"], c.coins) << state;
        EXPECT_EQ(Open(state, "WinPopup"), c.popupStays) << state;
        if (c.level == 0) {
            EXPECT_TRUE(Open(state, "SelectLevel")) << state;
            EXPECT_EQ(state["level"], nullptr);
        } else {
            EXPECT_EQ(state["level"]["id"], c.level) << state;
        }
        if (std::string(c.button) == "getit" && std::string(c.ads) == "reward") {
            // 250 coins earned since the rooms last opened by themselves: the
            // way onward goes through the rooms, and the count starts again.
            EXPECT_TRUE(Open(state, "RoomPopup")) << state;
            EXPECT_EQ(Pref(Nth(a, "prefs", -1), "FirstOpenRoomKey"), 1);
            EXPECT_EQ(Nth(a, "get", -1)["components"]["GameController"]["TotalCoinEarned"], 0);
        }
    }
}

// The menu's switches persist at once; two taps within 0.1 s both count.
TEST_F(Screens, TheMenuSwitchesPersistAndEveryTapCounts) {
    auto a = Answers(std::string("setpref FirstOpenKey int 0\nsetpref LastLevelKey int 4\nrestart\n") + kLoading +
                     "tap @menu.setting\nwait 0.6\ntap @menu.sound\nprefs\ntap @menu.music\nwait 0.5\n"
                     "tap @menu.music\nwait 2.5\nprefs\nget SoundManager/Music\n"
                     "tap @menu.sound\ntap @menu.sound\nprefs\nrestart\n" +
                     kLoading + "get Canvas/MainMenu/Settings/Sound/Icon\n");
    const json afterSound = Nth(a, "prefs", 0), afterMusic = Nth(a, "prefs", 1), afterTwo = Nth(a, "prefs", 2);
    EXPECT_EQ(Pref(afterSound, "SoundKey"), 0);
    EXPECT_EQ(Pref(afterMusic, "MusicKey"), 1) << "off and on again";
    EXPECT_EQ(Pref(afterTwo, "SoundKey"), 0) << "two quick taps: on, then off again";
    const json music = Nth(a, "get", 0)["components"]["AudioSource"];
    EXPECT_FLOAT_EQ(music.value("volume", 0.0f), 1.0f) << music;
    EXPECT_NE(music.value("clip", std::string()), "") << music;
    EXPECT_EQ(Nth(a, "get", -1)["sprite"], "Sprites/UI/Icon_sound_off") << "the switch reads the stored state";
}

// The no-connection notice follows the network, checked every 3 s.
TEST_F(Screens, TheNoConnectionNoticeFollowsTheNetwork) {
    auto a = Answers(std::string(kLoading) + "wait 3.2\nstate\nnetwork on\nwait 3.2\nstate\nnetwork off\nwait 3.2\nstate\n",
                     {"--offline"});
    EXPECT_TRUE(Open(Nth(a, "state", 0), "noInternetPopup")) << Nth(a, "state", 0);
    EXPECT_FALSE(Open(Nth(a, "state", 1), "noInternetPopup")) << Nth(a, "state", 1);
    EXPECT_TRUE(Open(Nth(a, "state", 2), "noInternetPopup")) << Nth(a, "state", 2);
}

// The coin counter's number stays inside its field at every amount up to the
// wallet's maximum: against the counter at 0 coins, the screenshots of larger
// amounts differ only inside the number's field.
TEST_F(Screens, TheCoinCounterFitsItsFieldUpToTheWalletsMaximum) {
    struct Case {
        int coins;
        const char* shown;
    };
    const Case cases[] = {{0, "0"},          {9'999, "9999"},     {10'000, "10K"},
                          {999'999, "999K"}, {1'234'567, "1.2M"}, {1'000'000'000, "1B"}};
    std::string script;
    for (const Case& c : cases)
        script += "setpref FirstOpenKey int 0\nsetpref CoinKey int " + std::to_string(c.coins) +
                  "\nrestart\nwait 7.5\n" + "get @coins.text\nscreenshot " + dataDir + "/coins" +
                  std::to_string(c.coins) + ".png\n";
    const auto a = Answers(script, {"--screen", "1080x1920"});
    const json field = Nth(a, "get", 0);
    // The field is the pill's inner band, 184 px wide around the number's centre (Coin_counter_bg.svg), at the
    // canvas's scale, which is 1 on a 1080 x 1920 screen; rows count from the top.
    const int cx = static_cast<int>(field["screen"][0].get<double>()),
              cy = 1920 - static_cast<int>(field["screen"][1].get<double>());
    const testsupport::Pixels zero(dataDir + "/coins0.png");
    ASSERT_NE(zero.s, nullptr);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.coins);
        EXPECT_EQ(Nth(a, "get", static_cast<int>(i))["text"], c.shown);
        if (c.coins == 0) continue;
        const testsupport::Pixels shot(dataDir + "/coins" + std::to_string(c.coins) + ".png");
        ASSERT_NE(shot.s, nullptr);
        int inside = 0, outside = 0;
        // The top of the screen around the pill, its icon included.
        for (int y = 0; y < 400; ++y)
            for (int x = 300; x < 1080; ++x) {
                if (shot.At(x, y) == zero.At(x, y)) continue;
                const bool inField = std::abs(x - cx) <= 92 && std::abs(y - cy) <= 45;
                ++(inField ? inside : outside);
            }
        EXPECT_GT(inside, 0) << "the number is drawn";
        EXPECT_EQ(outside, 0) << "pixels changed outside the number's field";
    }
}

// The level list opens near the level the player comes from: at level 20 its
// row is in the middle, from level 43 on the last row sits at the bottom.
TEST_F(Screens, TheLevelListOpensAtTheRowOfTheCurrentLevel) {
    struct Case {
        int level;
        int shown;
        float minY, maxY;  // where that level's button may sit on the 1920 px screen
    };
    for (const Case& c : {Case{20, 20, 760, 1160}, Case{43, 50, 100, 560}, Case{2, 2, 1300, 1700}}) {
        SCOPED_TRACE(c.level);
        FreshInstall();
        auto a = Answers("setpref LastLevelKey int " + std::to_string(c.level) + "\nrestart\ntap @hud.selectlevel\nwait 1\n" +
                             "state\nget @list.level." + std::to_string(c.shown) + "\n",
                         {"--level", std::to_string(c.level)});
        EXPECT_TRUE(Open(Nth(a, "state", -1), "SelectLevel")) << Nth(a, "state", -1);
        const json cell = Nth(a, "get", -1);
        ASSERT_TRUE(cell["active"].get<bool>()) << cell;
        const float y = cell["screen"][1].get<float>();
        EXPECT_GE(y, c.minY) << cell;
        EXPECT_LE(y, c.maxY) << cell;
    }
}

// A level beyond the furthest one reached opens for a finished video and stays
// open; winning it passes it without moving the furthest level on.
TEST_F(Screens, ALockedLevelOpensForAVideoAndStaysOpen) {
    auto a = Answers(std::string("setpref FirstOpenKey int 0\nrestart\n") + kLoading +
                     "tap @menu.play\nwait 0.5\ntap @hud.selectlevel\nwait 1\n"
                     "ads skip\ntap @list.level.2\nwait 7\nstate\n"
                     "ads reward\ntap @list.level.2\nwait 7\nstate\nprefs\n" +
                     LevelScript(2) + "wait 1.6\ntap @win.selectlevel\nwait 1\ntap @list.level.2\nwait 1\nstate\nprefs\n");
    const json skipped = Nth(a, "state", 0), opened = Nth(a, "state", 1), again = Nth(a, "state", 2);
    EXPECT_TRUE(Open(skipped, "SelectLevel")) << "a skipped video opens nothing: " << skipped;
    EXPECT_EQ(opened["level"]["id"], 2) << opened;
    EXPECT_EQ(Pref(Nth(a, "prefs", 0), "ListLevelUnlockByAdsKey"), "[2]");
    EXPECT_EQ(again["level"]["id"], 2) << "no second video: " << again;
    EXPECT_EQ(again["lastLevel"], 1) << again;
    EXPECT_EQ(Pref(Nth(a, "prefs", 1), "LevelStatusKey1"), 3) << "passed";
}

}  // namespace
