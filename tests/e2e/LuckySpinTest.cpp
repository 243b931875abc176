// The lucky spin through the binary: opened from the menu or the shop, each
// spin paid by a video, each kind of prize paid and its panel closed by itself,
// the item piece moving on to the next locked item and dropping out when none
// is left, and a video not watched to the end changing nothing.
//
// Which piece a spin lands on follows from --seed (the wheel picks through the
// game's one random source, which every other feature draws from too); the
// debug line "Lucky spin stopped on NAME: ..." says where it landed. A case
// that needs a given landing tries seeds until the first spin that turns stops
// there, so a new draw elsewhere in the game does not break it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/GameScript.h"

using nlohmann::json;

namespace {

// Every Spin-only item but Hat25 and Skin16 owned, or every one but Skin16.
const char* kAllButTwo =
    "setpref ListBallActivesKey string [\"Normal\",\"Hat2\",\"Hat14\",\"Hat5\",\"Hat10\",\"Hat15\",\"Hat20\"]\n"
    "setpref ListPetActivesKey string [\"Normal\",\"Skin1\",\"Skin4\",\"Skin8\",\"Skin12\"]\n";
const char* kAllButOne =
    "setpref ListBallActivesKey string "
    "[\"Normal\",\"Hat2\",\"Hat14\",\"Hat5\",\"Hat10\",\"Hat15\",\"Hat20\",\"Hat25\"]\n"
    "setpref ListPetActivesKey string [\"Normal\",\"Skin1\",\"Skin4\",\"Skin8\",\"Skin12\"]\n";

constexpr const char* kResult = "Canvas/SpinPopup/PanelResult";
constexpr const char* kItemPiece = "Canvas/SpinPopup/Container/Wheel/Disc/Item";
// The interface is drawn at a hundredth of a world unit per pixel: a button at full size.
constexpr double kShown = 0.01;

// From a later launch to the spin popup open over the menu, its buttons up.
std::string OpenFromMenu(const std::string& prefs = "") {
    return "setpref FirstOpenKey int 0\nsetpref LastLevelKey int 4\n" + prefs +
           "restart\nwait 7.2\ntap @menu.spin\nwait 1\n";
}

// One spin for a video with `outcome`: the buttons while the wheel turns
// (5 s of video, then 5 s of turning), the panel and counters just after it
// stops, then both again once the prize has been paid and the panel closed.
std::string SpinFor(const std::string& outcome) {
    return "ads " + outcome + "\ntap @spin.spin\nwait 5.5\nget @spin.spin\nget @spin.close\nwait 4.8\n" + "get " +
           kResult + "\nstate\nwait 4\nstate\nget @spin.spin\nget " + kResult + "\nget " + kItemPiece + "\nlog\n";
}

class LuckySpin : public testsupport::GameScriptTest {
protected:
    // The answers of a run on `seed`, ending with the stored values and the events.
    std::vector<json> Answers(const std::string& script, int seed) {
        return GameScriptTest::Answers(script + "prefs\nevents\n", {"--seed", std::to_string(seed)});
    }
    static double Scale(const json& get) { return get["scale"][0].get<double>(); }
    static int LuckySpinEvents(const std::vector<json>& a) { return EventCount(All(a, "events").back(), "Lucky_Spin"); }
    // The piece each spin stopped on, one per `log` answer ("" where none did).
    static std::vector<std::string> Landings(const std::vector<json>& a) {
        std::vector<std::string> pieces;
        const std::string mark = "Lucky spin stopped on ";
        for (const json& log : All(a, "log")) {
            std::string piece;
            for (const json& l : log["lines"]) {
                const std::string text = l["text"];
                if (text.rfind(mark, 0) == 0) piece = text.substr(mark.size(), text.find(':') - mark.size());
            }
            pieces.push_back(piece);
        }
        return pieces;
    }
    // The answers of the first seed whose first turning spin stops on `piece`
    // (each try on a fresh install, as the script expects).
    std::vector<json> AnswersLandingFirstOn(const std::string& script, const std::string& piece) {
        std::vector<json> a;
        for (int seed = 1; seed <= 60; ++seed) {
            FreshInstall();
            a = Answers(script, seed);
            for (const std::string& landed : Landings(a))
                if (!landed.empty()) {
                    if (landed == piece) return a;
                    break;
                }
        }
        ADD_FAILURE() << "no seed from 1 to 60 lands the first spin on " << piece;
        return a;
    }
    // The answers of spin `k` (from 0) of a script of SpinFor blocks, after `before` other gets.
    struct SpinAnswers {
        json spinWhileTurning, closeWhileTurning, resultJustAfter, stateJustAfter, stateAfter, spinAfter, resultAfter,
            itemPiece;
    };
    static SpinAnswers Spin(const std::vector<json>& a, std::size_t k, std::size_t before = 0) {
        auto gets = All(a, "get");
        gets.erase(gets.begin(), gets.begin() + static_cast<std::ptrdiff_t>(before));
        const auto states = All(a, "state");
        SpinAnswers s;
        s.spinWhileTurning = gets.at(6 * k), s.closeWhileTurning = gets.at(6 * k + 1);
        s.resultJustAfter = gets.at(6 * k + 2), s.spinAfter = gets.at(6 * k + 3), s.resultAfter = gets.at(6 * k + 4);
        s.itemPiece = gets.at(6 * k + 5);
        s.stateJustAfter = states.at(2 * k), s.stateAfter = states.at(2 * k + 1);
        return s;
    }
};

// Each kind of prize: the buttons are away while the wheel turns, the panel is
// up when it stops with nothing paid yet, then the prize is paid and the panel
// closes by itself (the coins once they have flown, skips and hints 1 s later),
// and the buttons come back for the next spin.
TEST_F(LuckySpin, EachPrizeIsPaidAndItsPanelClosesByItself) {
    struct Case {
        const char* piece;
        int coins, hints, skips;
    } cases[] = {{"Coins100", 100, 0, 0},
                 {"Coins50", 50, 0, 0},
                 {"Hint1", 0, 1, 0},
                 {"Hint2", 0, 2, 0},
                 {"Skip2", 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        auto a = AnswersLandingFirstOn(OpenFromMenu() + SpinFor("reward"), c.piece);
        ASSERT_EQ(Landings(a), std::vector<std::string>{c.piece});
        const SpinAnswers s = Spin(a, 0);
        EXPECT_EQ(Scale(s.spinWhileTurning), 0) << s.spinWhileTurning;
        EXPECT_EQ(Scale(s.closeWhileTurning), 0) << s.closeWhileTurning;
        EXPECT_TRUE(s.resultJustAfter["active"]) << s.resultJustAfter;
        for (const char* counter : {"coins", "hints", "skips"}) EXPECT_EQ(s.stateJustAfter[counter], 0) << counter;
        EXPECT_EQ(s.stateAfter["coins"], c.coins) << s.stateAfter;
        EXPECT_EQ(s.stateAfter["hints"], c.hints) << s.stateAfter;
        EXPECT_EQ(s.stateAfter["skips"], c.skips) << s.stateAfter;
        EXPECT_FALSE(s.resultAfter["active"]) << s.resultAfter;
        EXPECT_NEAR(Scale(s.spinAfter), kShown, 1e-6) << s.spinAfter;
        EXPECT_TRUE(Open(s.stateAfter, "SpinPopup")) << s.stateAfter;
        EXPECT_TRUE(Open(s.stateAfter, "CoinContainer")) << s.stateAfter;
        const json prefs = All(a, "prefs").back();
        EXPECT_EQ(Pref(prefs, "CoinKey"), c.coins > 0 ? json(c.coins) : json());
        EXPECT_EQ(LuckySpinEvents(a), 1);
    }
}

// The item piece shows the item it will give. Won, that item is owned and worn
// and the piece shows another locked spin item at once; when none is left it
// shows the gift and the wheel no longer stops on it.
TEST_F(LuckySpin, TheItemPieceGivesItsItemThenOffersTheNextAndDropsOutWhenNoneIsLeft) {
    {
        SCOPED_TRACE("two left");
        auto a = AnswersLandingFirstOn(OpenFromMenu(kAllButTwo) + "get " + kItemPiece + "\n" + SpinFor("reward"), "Item");
        ASSERT_EQ(Landings(a), std::vector<std::string>{"Item"});
        const json before = All(a, "get").at(0);
        const std::string shown = before["sprite"];
        ASSERT_TRUE(shown == "Shop/HatReward/Hat25" || shown == "Shop/HatReward/Skin16") << before;
        const bool hat = shown == "Shop/HatReward/Hat25";
        const json prefs = All(a, "prefs").back();
        EXPECT_EQ(Pref(prefs, hat ? "CurrentBallDataKey" : "CurrentPetDataKey"), hat ? "Hat25" : "Skin16");
        const std::string owned = Pref(prefs, hat ? "ListBallActivesKey" : "ListPetActivesKey");
        EXPECT_NE(owned.find(hat ? "\"Hat25\"" : "\"Skin16\""), std::string::npos) << owned;
        const json after = All(a, "get").back();
        EXPECT_EQ(after["sprite"], hat ? "Shop/HatReward/Skin16" : "Shop/HatReward/Hat25") << after;
        EXPECT_FALSE(Spin(a, 0, 1).resultAfter["active"]);
    }
    {
        SCOPED_TRACE("one left");
        std::string script = OpenFromMenu(kAllButOne) + "get " + kItemPiece + "\n";
        for (int i = 0; i < 5; ++i) script += SpinFor("reward");
        auto a = AnswersLandingFirstOn(script, "Item");
        const auto landed = Landings(a);
        ASSERT_EQ(landed.size(), 5u);
        ASSERT_EQ(landed[0], "Item");
        EXPECT_EQ(All(a, "get").at(0)["sprite"], "Shop/HatReward/Skin16");
        const json prefs = All(a, "prefs").back();
        EXPECT_EQ(Pref(prefs, "CurrentPetDataKey"), "Skin16");
        for (std::size_t k = 0; k < landed.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Spin(a, k, 1).itemPiece["sprite"], "Sprites/UI/Gift");
            if (k > 0) {
                EXPECT_NE(landed[k], "Item");
            }
            EXPECT_FALSE(landed[k].empty());
        }
    }
}

// A video that is closed early, fails or never comes leaves the popup as it
// was: nothing turns or is paid, the buttons stay, and the next watched video
// still spins.
TEST_F(LuckySpin, AVideoNotWatchedToTheEndLeavesThePopupAsItWas) {
    auto a = AnswersLandingFirstOn(OpenFromMenu() + SpinFor("skip") + SpinFor("fail") + SpinFor("nofill") + SpinFor("reward"),
                                   "Coins100");
    const auto landed = Landings(a);
    ASSERT_EQ(landed.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const SpinAnswers s = Spin(a, k);
        EXPECT_EQ(landed[k], "");
        EXPECT_NEAR(Scale(s.spinWhileTurning), kShown, 1e-6) << s.spinWhileTurning;
        EXPECT_NEAR(Scale(s.closeWhileTurning), kShown, 1e-6) << s.closeWhileTurning;
        EXPECT_FALSE(s.resultJustAfter["active"]);
        EXPECT_EQ(s.stateAfter["coins"], 0);
        EXPECT_EQ(s.stateAfter["hints"], 0);
        EXPECT_EQ(s.stateAfter["skips"], 0);
        EXPECT_TRUE(Open(s.stateAfter, "SpinPopup"));
    }
    EXPECT_EQ(landed[3], "Coins100");
    EXPECT_EQ(Spin(a, 3).stateAfter["coins"], 100);
    EXPECT_EQ(LuckySpinEvents(a), 4) << "the event goes out with every press";
}

// The close button comes up after the spin button. Closing leaves the coin
// counter over the menu when the menu's spin button opened the popup, and takes
// it away over the shop when a locked spin-only cell did.
TEST_F(LuckySpin, ClosingShowsOrHidesTheCoinCounterByWhereItWasOpened) {
    struct Case {
        const char* from;
        const char* open;   // the taps that open the spin popup
        const char* under;  // the screen it opened over, still open after it closes
        bool counterAfter;
    } cases[] = {{"menu", "tap @menu.spin\n", "MainMenu", true},
                 {"shop", "tap @menu.shop\nwait 1\ntap @shop.item.Hat5\n", "ShopPopup", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        FreshInstall();
        auto a = Answers(std::string("setpref FirstOpenKey int 0\nsetpref LastLevelKey int 4\nrestart\nwait 7.2\n") +
                             c.open + "wait 0.3\nget @spin.spin\nget @spin.close\nstate\nwait 0.7\nget @spin.close\n" +
                             "tap @spin.close\nframes 2\nstate\n",
                         1);
        const auto gets = All(a, "get"), states = All(a, "state");
        EXPECT_NEAR(Scale(gets.at(0)), kShown, 1e-6) << gets.at(0);
        EXPECT_LT(Scale(gets.at(1)), kShown / 2) << "the close button waits for the spin button" << gets.at(1);
        EXPECT_NEAR(Scale(gets.at(2)), kShown, 1e-6) << gets.at(2);
        EXPECT_TRUE(Open(states.at(0), "SpinPopup")) << states.at(0);
        EXPECT_TRUE(Open(states.at(0), "CoinContainer")) << "the counter is up while the wheel is" << states.at(0);
        EXPECT_TRUE(Open(states.at(0), c.under)) << states.at(0);
        EXPECT_FALSE(Open(states.at(1), "SpinPopup")) << states.at(1);
        EXPECT_EQ(Open(states.at(1), "CoinContainer"), c.counterAfter) << states.at(1);
        EXPECT_TRUE(Open(states.at(1), c.under)) << states.at(1);
    }
}

}  // namespace
