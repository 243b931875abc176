// The pet-care panel of the room screen in the running game: its gauges, the
// tab it opens on, what a care item costs and gives (and keeps across a
// restart), the brushing popup, and the page of a room without furniture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/GameScript.h"

using nlohmann::json;

namespace {

// Every room open, the default furniture placed, and a bought piece (item 1 of
// the room's first group) in each room named; then the room screen from the menu.
std::string RoomScreen(const std::vector<int>& roomsWithFurniture, int coins) {
    static const int kFirstGroup[] = {0, 0, 7, 11, 16, 19};
    std::string placed;
    for (int group = 0; group <= 22; ++group) placed += (placed.empty() ? "" : ",") + std::to_string(group * 10);
    std::string owned = placed;
    for (int room : roomsWithFurniture) owned += "," + std::to_string(kFirstGroup[room] * 10 + 1);
    return "setpref FirstOpenKey int 0\nsetpref LastLevelKey int 50\nsetpref CoinKey int " + std::to_string(coins) +
           "\nsetpref CurrentRoomDataKey string [" + placed + "]\nsetpref ListRoomUnlockKey string [" + owned +
           "]\nrestart\nwait 7.2\ntap @list.back\nwait 1\ntap @menu.room\nwait 1.5\n";
}

class PetCare : public testsupport::GameScriptTest {
protected:
    static int Count(const json& prefs, const std::string& id) {
        if (!prefs["values"].contains("TakecareItemKey")) return -1;
        const json record = json::parse(prefs["values"]["TakecareItemKey"]["value"].get<std::string>());
        for (const json& r : record["list"])
            if (r["ID"] == id) return r["Count"];
        return -1;
    }
};

const std::vector<int> kFurnished = {1, 2, 3, 4, 5};

TEST_F(PetCare, EachGaugeShowsItsGroupsStoredHealthAStored150ReadingAHundred) {
    auto a = Answers("setpref BedroomPercentHealthKey int 150\nsetpref MusicroomPercentHealthKey int 50\n"
                     "setpref DiningroomPercentHealthKey string full\n" + RoomScreen(kFurnished, 0) +
                     "log\ntap @room.takecare\nwait 0.1\n"
                     "get @care.percent.1\nget @care.percent.2\nget @care.percent.3\nget @care.percent.4\n"
                     "get TakecareFrame/Tabs/Tab1/Gauge/Fill\nget TakecareFrame/Tabs/Tab2/Gauge/Fill\n"
                     "get TakecareFrame/Tabs/Tab3/Gauge/Fill\nget TakecareFrame/Tabs/Tab1/Heart\n"
                     "get TakecareFrame/Tabs/Tab2/Heart\nlog\n");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 9u);
    const char* labels[] = {"0", "100", "50", "0"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gets[static_cast<std::size_t>(i)]["text"], labels[i]) << i;
    EXPECT_FLOAT_EQ(gets[4]["fill"].get<float>(), 0);
    EXPECT_FLOAT_EQ(gets[5]["fill"].get<float>(), 1) << "150 fills the gauge, no further";
    EXPECT_FLOAT_EQ(gets[6]["fill"].get<float>(), 0.5f);
    EXPECT_EQ(gets[7]["sprite"], "Sprites/UI/Care_heart_empty");
    EXPECT_EQ(gets[8]["sprite"], "Sprites/UI/Care_heart");
    bool named = false;
    const json log = All(a, "log").back();
    for (const json& l : log["lines"])
        named = named || (l["level"] == "error" &&
                          l["text"].get<std::string>().find("'DiningroomPercentHealthKey'") != std::string::npos);
    EXPECT_TRUE(named) << "a damaged health reads as none, with an error naming its key: " << log;
}

// The tab of the room shown opens first; from the Living Room, which has no
// care, the Bathroom's. The arrows stay hidden while the panel is open, and
// its close button brings back the furniture panel with the room's arrows.
TEST_F(PetCare, TheRoomShownChoosesTheFirstTabAndClosingBringsBackTheFurniturePanel) {
    struct Case {
        int rightTaps;
        int tab;
        const char* title;
        bool leftAfter, rightAfter;
    };
    for (const Case& c : {Case{0, 1, "Bathroom", true, true}, Case{2, 2, "Bedroom", true, true},
                          Case{4, 4, "Dining Room", true, false}}) {
        SCOPED_TRACE(c.title);
        std::string script = RoomScreen(kFurnished, 0);
        for (int i = 0; i < c.rightTaps; ++i) script += "tap @room.right\nwait 0.2\n";
        script += "tap @room.takecare\nwait 0.5\nstate\nget @room.title\nget @room.left\nget @room.right\n";
        for (int n = 1; n <= 4; ++n) script += "get TakecareFrame/Pages/Page" + std::to_string(n) + "\n";
        script += "tap @care.close\nwait 0.2\nstate\nget @room.takecare\nget @room.left\nget @room.right\n"
                  "get RoomPopup/Container/RoomFrame\n";
        auto a = Answers(script);
        const auto states = All(a, "state");
        const auto gets = All(a, "get");
        ASSERT_EQ(states.size(), 2u);
        ASSERT_EQ(gets.size(), 11u);
        EXPECT_TRUE(Open(states[0], "Takecare")) << states[0];
        EXPECT_EQ(gets[0]["text"], c.title);
        EXPECT_FALSE(gets[1]["active"]);
        EXPECT_FALSE(gets[2]["active"]);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(gets[static_cast<std::size_t>(2 + n)]["active"], n == c.tab) << n;
        EXPECT_FALSE(Open(states[1], "Takecare")) << states[1];
        EXPECT_TRUE(Open(states[1], "RoomPopup")) << states[1];
        EXPECT_TRUE(gets[7]["active"]) << "the pet-care button is back";
        EXPECT_EQ(gets[8]["active"], c.leftAfter);
        EXPECT_EQ(gets[9]["active"], c.rightAfter);
        EXPECT_TRUE(gets[10]["active"]) << "the furniture panel is back";
    }
}

// A tab chosen on an earlier visit does not carry over: the room shown decides again.
TEST_F(PetCare, ReopenedFromAnotherRoomThePanelOpensOnThatRoomsTab) {
    auto a = Answers(RoomScreen(kFurnished, 0) +
                     "tap @room.right\nwait 0.2\ntap @room.takecare\nwait 0.3\ntap @care.tab.3\nwait 0.3\n"
                     "get @room.title\ntap @care.close\nwait 0.2\ntap @room.right\nwait 0.2\ntap @room.takecare\n"
                     "wait 0.3\nget @room.title\nget TakecareFrame/Pages/Page3\nget TakecareFrame/Pages/Page4\n");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 4u);
    EXPECT_EQ(gets[0]["text"], "Music Room") << "tab 3 shows room 4";
    EXPECT_EQ(gets[1]["text"], "Dining Room");
    EXPECT_FALSE(gets[2]["active"]);
    EXPECT_TRUE(gets[3]["active"]);
}

// Bathroom3 costs 40 and gives 25. Health stops at 100, every use is counted
// in its stored record and plays in the room; without the coins the coin
// popup opens and nothing changes. The counts outlive a restart.
TEST_F(PetCare, ACareItemPaysForCareUpToAHundredAndStoresItsUseOrWithoutCoinsOpensTheCoinPopup) {
    auto a = Answers("setpref BathroomPercentHealthKey int 60\n" + RoomScreen(kFurnished, 100) +
                     "tap @room.takecare\nwait 0.5\n"
                     "tap @care.cell.Bathroom3\nwait 0.5\nprefs\nstate\nget Room_2/Container/Care/Bubbles\n"
                     "wait 3\nget Room_2/Container/Care/Bubbles\n"
                     "tap @care.cell.Bathroom3\nwait 0.5\nprefs\nget @care.percent.1\n"
                     "tap @care.cell.Bathroom3\nwait 0.5\nprefs\nstate\n"
                     "restart\nwait 7.2\ntap @list.back\nwait 1\ntap @menu.room\nwait 1.5\ntap @room.takecare\n"
                     "wait 0.5\nget TakecareFrame/Pages/Page1/Bathroom3/Used/Count\n");
    const auto prefs = All(a, "prefs");
    const auto states = All(a, "state");
    const auto gets = All(a, "get");
    ASSERT_EQ(prefs.size(), 3u);
    ASSERT_EQ(states.size(), 2u);
    ASSERT_EQ(gets.size(), 4u);
    EXPECT_EQ(Pref(prefs[0], "CoinKey"), 60);
    EXPECT_EQ(Pref(prefs[0], "BathroomPercentHealthKey"), 85);
    EXPECT_EQ(Count(prefs[0], "Bathroom3"), 1);
    EXPECT_EQ(Count(prefs[0], "Bathroom1"), 0) << "one record per care item from the first start";
    EXPECT_EQ(states[0]["coins"], 60);
    EXPECT_FALSE(Open(states[0], "BrushteethPopup")) << "only the brushing opens it";
    EXPECT_TRUE(gets[0]["active"]) << "the bath's bubbles show while Bun bathes";
    EXPECT_FALSE(gets[1]["active"]) << "and go when the care is over";

    EXPECT_EQ(Pref(prefs[1], "CoinKey"), 20);
    EXPECT_EQ(Pref(prefs[1], "BathroomPercentHealthKey"), 100) << "85 + 25 stops at 100";
    EXPECT_EQ(Count(prefs[1], "Bathroom3"), 2);
    EXPECT_EQ(gets[2]["text"], "100");

    EXPECT_EQ(Pref(prefs[2], "CoinKey"), 20) << "20 coins do not buy a 40-coin care";
    EXPECT_EQ(Count(prefs[2], "Bathroom3"), 2);
    EXPECT_TRUE(Open(states[1], "ShopCoinPopup")) << states[1];
    EXPECT_EQ(gets[3]["text"], "2") << "the stored count after a restart";
}

TEST_F(PetCare, BrushingTheTeethOpensTheBrushingPopupWhichItsTickCloses) {
    auto a = Answers(RoomScreen(kFurnished, 100) +
                     "tap @room.takecare\nwait 0.5\ntap @care.cell.Bathroom2\nwait 0.8\nstate\nget BrushteethPopup/Card\n"
                     "tap @brushteeth.close\nwait 0.5\nstate\nget BrushteethPopup/Card\n");
    const auto states = All(a, "state");
    const auto gets = All(a, "get");
    ASSERT_EQ(states.size(), 2u);
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_TRUE(Open(states[0], "BrushteethPopup")) << states[0];
    EXPECT_EQ(states[0]["coins"], 80);
    EXPECT_NEAR(gets[0]["scale"][0].get<float>(), gets[0]["scale"][1].get<float>(), 1e-4);
    EXPECT_GT(gets[0]["scale"][0].get<float>(), 0) << "the card has popped in";
    EXPECT_FALSE(Open(states[1], "BrushteethPopup")) << states[1];
    EXPECT_TRUE(Open(states[1], "Takecare")) << "the panel stays open behind it";
}

// The Bathroom's page waits for its room's first piece of furniture; the
// panel says so meanwhile.
TEST_F(PetCare, APageStaysHiddenWhileItsRoomHasNoFurniture) {
    auto a = Answers(RoomScreen({1}, 100) +
                     "tap @room.takecare\nwait 0.5\nget @room.title\nget TakecareFrame/Pages/Page1\n"
                     "get TakecareFrame/NoFurniture\ntap @care.tab.2\nwait 0.3\nget TakecareFrame/Pages/Page2\n");
    const auto gets = All(a, "get");
    ASSERT_EQ(gets.size(), 4u);
    EXPECT_EQ(gets[0]["text"], "Bathroom");
    EXPECT_FALSE(gets[1]["active"]);
    EXPECT_TRUE(gets[2]["active"]);
    EXPECT_FALSE(gets[3]["active"]);
}

}  // namespace
