// The rooms in the running game: opening the room screen, the furniture cells
// (first setup, buying with coins or a video, placing an owned piece), the
// coins that gather on the floor while the player is away, the arrows, the
// badges on the room buttons, the automatic opening after wins, and the room
// shop's vehicles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "tests/support/GameScript.h"

using nlohmann::json;
using testsupport::LevelScript;

namespace {

constexpr const char* kLoading = "wait 7.2\n";
// Past the first launch, at a given progress, on the menu.
std::string Launch(int lastLevel, int coins = 0) {
    return "setpref FirstOpenKey int 0\nsetpref LastLevelKey int " + std::to_string(lastLevel) +
           "\nsetpref CoinKey int " + std::to_string(coins) + "\nrestart\n" + kLoading;
}
// The menu's room button fades the screen, then the room screen opens and the room starts.
constexpr const char* kOpenRoom = "tap @menu.room\nwait 1\n";
constexpr const char* kRoom1 = "Rooms/Room_1/Container";

// Every furniture cell's real id, from the room screen's template.
std::set<int> AllCellIds() {
    const std::string screen = testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Screens/RoomPopup.json");
    std::set<int> ids;
    const std::regex id("\"room\\.cell\\.([0-9]+)\"");
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert(std::stoi((*it)[1]));
    return ids;
}

class Rooms : public testsupport::GameScriptTest {
protected:
    // Runs the script on a fixed seed; every command must succeed unless `mayFail`.
    std::vector<json> Answers(const std::string& script, bool mayFail = false) {
        return GameScriptTest::Answers(script, {"--seed", "3"}, mayFail);
    }
    static std::vector<int> IntList(const json& prefs, const std::string& key) {
        const json v = Pref(prefs, key);
        return v.is_string() ? json::parse(v.get<std::string>()).get<std::vector<int>>() : std::vector<int>{};
    }
    static bool Has(const std::vector<int>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    static int Events(const std::vector<json>& a, const std::string& name) {
        return EventCount(Nth(a, "events", -1), name);
    }
};

// Room 1 opens at level 5: below it the room shows the level it opens at and
// hides its furniture and cells.
TEST_F(Rooms, TheLivingRoomIsLockedBelowLevelFiveAndOpenFromIt) {
    for (int lastLevel : {4, 5}) {
        SCOPED_TRACE(lastLevel);
        FreshInstall();
        auto a = Answers(Launch(lastLevel) + kOpenRoom + "state\nget @room.unlocktext\nget " + kRoom1 +
                         "\nget @room.cell.0\nget @room.title\n");
        const bool open = lastLevel >= 5;
        EXPECT_TRUE(Open(Nth(a, "state", -1), "RoomPopup"));
        const json text = Nth(a, "get", 0), content = Nth(a, "get", 1), cell = Nth(a, "get", 2);
        EXPECT_EQ(text["active"], !open) << text;
        if (!open) {
            EXPECT_EQ(text["text"], "Unlock at level 5");
        }
        EXPECT_EQ(content["active"], open) << content;
        EXPECT_EQ(cell["active"], open) << cell;
        EXPECT_EQ(Nth(a, "get", 3)["text"], "Living Room");
    }
}

// The first setup owns and places exactly the first piece of every group
// (owning the bonus pieces too); a later start keeps the stored lists as they are.
TEST_F(Rooms, TheFirstSetupPlacesAndOwnsTheDefaultPiecesAndALaterStartKeepsTheLists) {
    auto a = Answers(std::string(kLoading) + "prefs\nlog\nrestart\n" + kLoading + "prefs\n" + Launch(5) + kOpenRoom +
                     "get @room.cell.0\nget @room.cell.1\nget @room.cell.52\nget " + kRoom1 +
                     "/Items/Window_coral\nget " + kRoom1 + "/Items/Window_blue\n");
    const json first = Nth(a, "prefs", 0), second = Nth(a, "prefs", 1);
    const std::vector<int> placed = IntList(first, "CurrentRoomDataKey"), owned = IntList(first, "ListRoomUnlockKey");
    // The first piece of group g has the real id g followed by 0.
    std::vector<int> defaults;
    for (int g = 0; g <= 22; ++g) defaults.push_back(g * 10);
    EXPECT_EQ(placed, defaults);
    EXPECT_EQ(std::vector<int>(owned.begin(), owned.begin() + 23), defaults);
    EXPECT_TRUE(Has(owned, 52)) << "the living room's bonus carpet is owned, not placed";
    EXPECT_FALSE(Has(placed, 52));
    bool logged = false;
    const json log = Nth(a, "log", 0);
    for (const json& l : log["lines"]) logged = logged || l["text"] == "First Room Setup";
    EXPECT_TRUE(logged) << Nth(a, "log", 0);
    EXPECT_EQ(Pref(second, "CurrentRoomDataKey"), Pref(first, "CurrentRoomDataKey"));
    EXPECT_EQ(Pref(second, "ListRoomUnlockKey"), Pref(first, "ListRoomUnlockKey"));
    EXPECT_EQ(Nth(a, "get", 0)["sprite"], "Sprites/UI/Room_cell_current");
    EXPECT_EQ(Nth(a, "get", 1)["sprite"], "Sprites/UI/Room_cell_lock");
    EXPECT_EQ(Nth(a, "get", 2)["sprite"], "Sprites/UI/Room_cell_owned");
    EXPECT_EQ(Nth(a, "get", 3)["active"], true);
    EXPECT_EQ(Nth(a, "get", 4)["active"], false);
}

// A coin piece costs exactly 200 and is placed at once, the other piece of its
// group hidden; without 200 coins the coin popup opens and nothing changes; an
// owned piece is placed again for nothing. Every tap on a piece not owned is
// reported, bought or not.
TEST_F(Rooms, CoinPiecesCostTwoHundredAndOwnedPiecesArePlacedForFree) {
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c : {Case{200, true}, Case{199, false}}) {
        SCOPED_TRACE(c.coins);
        FreshInstall();
        auto a =
            Answers(Launch(5, c.coins) + kOpenRoom + "tap @room.group.2\ntap @room.cell.11\nwait 0.5\nstate\nprefs\n" +
                    "get " + kRoom1 + "/Items/Sofa_red\nget " + kRoom1 + "/Items/Sofa_teal\nget @room.cell.10\n" +
                    "tap @room.cell.10\nwait 0.5\nstate\nprefs\nget " + kRoom1 + "/Items/Sofa_red\nevents\n");
        const json afterBuy = Nth(a, "state", 0), prefs = Nth(a, "prefs", 0);
        EXPECT_EQ(afterBuy["coins"], c.bought ? 0 : c.coins);
        EXPECT_EQ(Open(afterBuy, "ShopCoinPopup"), !c.bought) << afterBuy;
        EXPECT_EQ(Has(IntList(prefs, "CurrentRoomDataKey"), 11), c.bought);
        EXPECT_EQ(Has(IntList(prefs, "ListRoomUnlockKey"), 11), c.bought);
        EXPECT_EQ(Has(IntList(prefs, "CurrentRoomDataKey"), 10), !c.bought);
        EXPECT_EQ(Nth(a, "get", 0)["active"], !c.bought);
        EXPECT_EQ(Nth(a, "get", 1)["active"], c.bought);
        EXPECT_EQ(Nth(a, "get", 2)["sprite"], c.bought ? "Sprites/UI/Room_cell_owned" : "Sprites/UI/Room_cell_current");
        // Back to the red sofa: owned, so free and unreported.
        const json afterPlace = Nth(a, "state", 1), prefs2 = Nth(a, "prefs", 1);
        EXPECT_EQ(afterPlace["coins"], c.bought ? 0 : c.coins);
        EXPECT_TRUE(Has(IntList(prefs2, "CurrentRoomDataKey"), 10));
        EXPECT_FALSE(Has(IntList(prefs2, "CurrentRoomDataKey"), 11));
        EXPECT_EQ(Nth(a, "get", 3)["active"], true);
        EXPECT_EQ(Events(a, "Room_Buy_Room1Sofa"), 1) << Nth(a, "events", -1);
    }
}

// A video piece is won only by a video watched to the end.
TEST_F(Rooms, VideoPiecesAreWonOnlyByAFinishedVideo) {
    for (const char* outcome : {"reward", "skip", "nofill"}) {
        SCOPED_TRACE(outcome);
        FreshInstall();
        auto a = Answers(Launch(5) + kOpenRoom + "ads " + outcome + "\ntap @room.cell.2\nwait 6\nprefs\nget " + kRoom1 +
                         "/Items/Window_round\n");
        const bool won = std::string(outcome) == "reward";
        EXPECT_EQ(Has(IntList(Nth(a, "prefs", 0), "ListRoomUnlockKey"), 2), won);
        EXPECT_EQ(Has(IntList(Nth(a, "prefs", 0), "CurrentRoomDataKey"), 2), won);
        EXPECT_EQ(Nth(a, "get", 0)["active"], won);
    }
}

// Coins gather on the floor while the player is away: none on the first
// visit, one per 5 whole minutes (23 minutes: 4), at most 20 (two hours). The
// coins counted are those lying in the room plus any Pip picked up at once.
TEST_F(Rooms, CoinsGatherOnTheFloorOnePerFiveMinutesAwayUpToTwenty) {
    struct Case {
        int secondsAway;
        int coins;
    };
    for (const Case c : {Case{0, 0}, Case{23 * 60, 4}, Case{2 * 3600, 20}}) {
        SCOPED_TRACE(c.secondsAway);
        FreshInstall();
        std::string script = Launch(5) + kOpenRoom + "tap @room.close\nwait 1\nclock +" +
                             std::to_string(c.secondsAway) + "\n" + kOpenRoom + "state\n";
        for (int i = 1; i <= 21; ++i) script += "get Rooms/Room_1/Coin_" + std::to_string(i) + "\n";
        auto a = Answers(script, true);
        int lying = 0;
        for (const json& g : All(a, "get")) lying += g.value("ok", false);
        EXPECT_EQ(lying + Nth(a, "state", -1)["coins"].get<int>(), c.coins);
    }
}

// Pip walks to where the floor is tapped and picks up the coins he passes,
// one coin each; the pick-up restarts the clock, so the next spawn, 10 s on, adds none.
TEST_F(Rooms, APickedUpCoinPaysOneAndRestartsTheClock) {
    auto a = Answers(Launch(5) + kOpenRoom + "tap @room.close\nwait 1\nclock +600\n" + kOpenRoom + "state\nprefs\n" +
                         "tap Rooms/Room_1/Coin_1\nwait 8\nstate\nprefs\nwait 10\nget Rooms/Room_1/Coin_3\n",
                     true);
    const json before = Nth(a, "state", 0), after = Nth(a, "state", 1);
    EXPECT_GE(after["coins"].get<int>() - before["coins"].get<int>(), 1) << "Pip walked over the tapped coin";
    EXPECT_LE(after["coins"].get<int>(), 2) << "only the two coins lay there";
    EXPECT_NE(Pref(Nth(a, "prefs", 1), "RoomClaimCoinLastTimeKey"),
              Pref(Nth(a, "prefs", 0), "RoomClaimCoinLastTimeKey"));
    EXPECT_FALSE(Nth(a, "get", -1).value("ok", true)) << "no new coins 10 s after a pick-up";
}

// A damaged pick-up time is replaced by the current time, with an error line, and lays no coins.
TEST_F(Rooms, ADamagedPickUpTimeRestartsTheCoinClock) {
    auto a = Answers(Launch(5) + "setpref RoomClaimCoinLastTimeKey string yesterday\n" + kOpenRoom +
                         "state\nlog\nget Rooms/Room_1/Coin_1\n",
                     true);
    EXPECT_TRUE(Open(Nth(a, "state", 0), "RoomPopup"));
    bool named = false;
    const json log = Nth(a, "log", 0);
    for (const json& l : log["lines"])
        named = named || (l["level"] == "error" &&
                          l["text"].get<std::string>().find("RoomClaimCoinLastTimeKey") != std::string::npos);
    EXPECT_TRUE(named);
    EXPECT_FALSE(Nth(a, "get", 0).value("ok", true));
}

// The arrows step through the five rooms; there is no left arrow in the first
// and no right one in the last. A room not yet open shows its name and the
// level it opens at, without cells.
TEST_F(Rooms, TheArrowsStepThroughTheRoomsAndStopAtBothEnds) {
    auto a = Answers(Launch(5) + kOpenRoom + "get @room.left\nget @room.right\n" + "tap @room.right\nwait 0.2\n" +
                     "get @room.title\nget @room.unlocktext\nget Canvas/RoomPopup/Container/RoomFrame/Room2Tab\n" +
                     "tap @room.right\ntap @room.right\ntap @room.right\nwait 0.2\nget @room.title\nget @room.left\n" +
                     "get @room.right\ntap @room.left\nwait 0.2\nget @room.title\n");
    EXPECT_EQ(Nth(a, "get", 0)["active"], false);
    EXPECT_EQ(Nth(a, "get", 1)["active"], true);
    EXPECT_EQ(Nth(a, "get", 2)["text"], "Bathroom");
    EXPECT_EQ(Nth(a, "get", 3)["active"], true);
    EXPECT_EQ(Nth(a, "get", 3)["text"], "Unlock at level 20");
    EXPECT_EQ(Nth(a, "get", 4)["active"], false);
    EXPECT_EQ(Nth(a, "get", 5)["text"], "Dining Room");
    EXPECT_EQ(Nth(a, "get", 6)["active"], true);
    EXPECT_EQ(Nth(a, "get", 7)["active"], false);
    EXPECT_EQ(Nth(a, "get", 8)["text"], "Music Room");
}

// The badges on the menu's and the win popup's room buttons show while the
// wallet holds 200 and something is left to own, from the start and after
// every change of the wallet.
TEST_F(Rooms, TheRoomBadgesShowFromTwoHundredCoinsWhileSomethingIsLeftToOwn) {
    json everything = json::array();
    for (int id : AllCellIds()) everything.push_back(id);
    auto a =
        Answers(Launch(5, 150) + "get Canvas/MainMenu/Buttons/Room/Badge\ntap @menu.play\nwait 1\n" + LevelScript(5) +
                "wait 3\nget Canvas/WinPopup/Container/Room/Badge\nsetpref ListRoomUnlockKey string " +
                everything.dump() + "\n" + Launch(5, 500) + "get Canvas/MainMenu/Buttons/Room/Badge\n");
    EXPECT_EQ(Nth(a, "get", 0)["active"], false) << "150 coins";
    EXPECT_EQ(Nth(a, "get", 1)["active"], true) << "the win's 50 make 200";
    EXPECT_EQ(Nth(a, "get", 2)["active"], false) << "everything is owned";
}

// On the way on from a win the room screen opens by itself: after 250 coins
// earned the first time, after 500 from then on; closing it goes on to the
// next level.
TEST_F(Rooms, TheRoomScreenOpensAfterTwoHundredFiftyThenFiveHundredCoinsEarned) {
    // Each first win pays 50 and the win popup's video 200: 250 a level. Levels 9
    // to 11 are won: no rating card, gift or anger reward comes up on the way.
    auto win = [](int n) { return LevelScript(n) + "wait 3\nads reward\ntap @win.getit\nwait 10\nstate\n"; };
    auto a = Answers(Launch(9) + "tap @menu.play\nwait 1\n" + win(9) +
                     "get @room.title\ntap @room.close\nwait 1.5\nstate\n" + win(10) + win(11) + "prefs\n");
    const auto states = All(a, "state");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(Open(states[0], "RoomPopup")) << "250 earned: " << states[0];
    EXPECT_EQ(Nth(a, "get", 0)["text"], "Living Room");
    EXPECT_TRUE(Open(states[1], "GamePlay")) << "closing it goes on: " << states[1];
    EXPECT_EQ(states[1]["currentLevel"], 10);
    EXPECT_FALSE(Open(states[2], "RoomPopup")) << "250 more is not yet 500: " << states[2];
    EXPECT_EQ(states[2]["currentLevel"], 11);
    EXPECT_TRUE(Open(states[3], "RoomPopup")) << "500 earned: " << states[3];
    EXPECT_EQ(Pref(Nth(a, "prefs", -1), "FirstOpenRoomKey"), 1);
}

// Passing level 30 opens the bathroom once, whatever was earned.
TEST_F(Rooms, PassingLevelThirtyOpensTheBathroomOnce) {
    std::string once = "tap @menu.play\nwait 1\n" + LevelScript(30) + "wait 3.5\ntap @win.next\nwait 1.5\nstate\n";
    auto a =
        Answers(Launch(30) + once + "get @room.title\ntap @room.close\nwait 1.5\nstate\nprefs\n" + Launch(30) + once);
    const auto states = All(a, "state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(Open(states[0], "RoomPopup")) << states[0];
    EXPECT_EQ(Nth(a, "get", 0)["text"], "Bathroom");
    EXPECT_TRUE(Open(states[1], "GamePlay"));
    EXPECT_EQ(states[1]["currentLevel"], 31);
    EXPECT_EQ(Pref(Nth(a, "prefs", 0), "OpenRoomAtLevel30Key"), 1);
    EXPECT_FALSE(Open(states[2], "RoomPopup")) << "only once: " << states[2];
}

// The room shop lists the vehicles: a video wins and equips one, an owned one
// is equipped for nothing, an unfinished video changes nothing.
TEST_F(Rooms, TheRoomShopWinsVehiclesByVideoAndEquipsOwnedOnes) {
    auto a =
        Answers(Launch(5) + kOpenRoom + "tap @room.shop\nwait 0.6\nstate\nads skip\ntap @roomshop.item.Vehicle3\n" +
                "wait 6\nprefs\nads reward\ntap @roomshop.item.Vehicle1\nwait 6\nprefs\nget @roomshop.item.Vehicle1\n" +
                "tap @roomshop.item.Normal\nwait 0.5\nprefs\ntap @roomshop.close\nwait 0.6\nstate\n");
    EXPECT_TRUE(Open(Nth(a, "state", 0), "RoomShopPopup"));
    EXPECT_FALSE(Open(Nth(a, "state", 0), "CoinContainer")) << "the counter hides under the shop";
    const json skipped = Nth(a, "prefs", 0), won = Nth(a, "prefs", 1), back = Nth(a, "prefs", 2);
    EXPECT_NE(Pref(skipped, "ListVehicleActivesKey"), "[\"Normal\",\"Vehicle3\"]");
    EXPECT_EQ(Pref(won, "ListVehicleActivesKey"), "[\"Normal\",\"Vehicle1\"]");
    EXPECT_EQ(Pref(won, "CurrentVehicleDataKey"), "Vehicle1");
    EXPECT_EQ(Nth(a, "get", 0)["sprite"], "Sprites/UI/ShopCell_use");
    EXPECT_EQ(Pref(back, "CurrentVehicleDataKey"), "Normal");
    EXPECT_EQ(Pref(back, "ListVehicleActivesKey"), "[\"Normal\",\"Vehicle1\"]");
    const json closed = Nth(a, "state", -1);
    EXPECT_FALSE(Open(closed, "RoomShopPopup"));
    EXPECT_TRUE(Open(closed, "RoomPopup"));
    EXPECT_TRUE(Open(closed, "CoinContainer"));
}

}  // namespace

namespace {

// Tapping a piece Pip poses with walks him there and draws the piece just
// behind him; tapping the floor then sends him there and gives the piece its
// own drawing order back. Placing another piece of the focused one's group
// sends him wandering again.
TEST_F(Rooms, AFocusedPieceDrawsBehindPipUntilTheFloorIsTapped) {
    const std::string sofa = std::string(kRoom1) + "/Items/Sofa_red";
    auto a = Answers(Launch(5, 200) + kOpenRoom + "get " + sofa + "\ntap " + sofa + "\nwait 8\nget " + kRoom1 +
                     "/MC\nget " + kRoom1 + "/FocusSpots/Sofa_redSpot\nget " + sofa + "\ntap " + kRoom1 +
                     "/IdleSpots/D\nwait 0.5\nget " + sofa + "\n" + "tap " + sofa + "\nwait 8\ntap @room.group.2\n" +
                     "tap @room.cell.11\nwait 1\nget " + kRoom1 + "/MC\nwait 1\nget " + kRoom1 + "/MC\n");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 7u);
    const int own = gets[0]["components"]["SpriteRenderer"]["sortingOrder"];
    const json pip = gets[1], spot = gets[2];
    EXPECT_NEAR(pip["world"][0].get<double>(), spot["world"][0].get<double>(), 0.05) << "Pip walked to the sofa";
    EXPECT_NEAR(pip["world"][1].get<double>(), spot["world"][1].get<double>(), 0.05);
    EXPECT_EQ(gets[3]["components"]["SpriteRenderer"]["sortingOrder"],
              pip["components"]["SkeletonAnimation"]["order"].get<int>() - 1);
    EXPECT_EQ(gets[4]["components"]["SpriteRenderer"]["sortingOrder"], own) << "the floor tap gave it back";
    EXPECT_NE(gets[5]["world"], gets[6]["world"]) << "Pip wanders off once the focused sofa is replaced";
}

}  // namespace
