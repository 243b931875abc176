// The cosmetics shop and the item offers in the running game: what a first run
// owns and wears, wearing and winning items from the shop's cells, the offer
// pick behind the suggestion icons and the gift popup, when the gift popup
// comes up, and the coin popup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "tests/support/GameScript.h"

using nlohmann::json;
using testsupport::LevelScript;

namespace {

constexpr const char* kLoading = "wait 7.2\n";
constexpr const char* kVideo = "wait 6\n";  // a simulated rewarded video ends about 5 s after the tap
// A returning player: the menu comes up after the loading screen.
constexpr const char* kReturning = "setpref FirstOpenKey int 0\n";

// The catalogue's hats or skins ("Hat" / "Skin") of one unlock type, by id name.
std::vector<std::string> CatalogueIds(const std::string& type, const std::string& unlock) {
    const std::string root = std::string(TAPSTORY_ASSETS_DIR) + "/";
    const json catalogue = json::parse(testsupport::ReadFile(root + "Data/Shop/Catalogue.json"), nullptr, true, true);
    std::vector<std::string> ids;
    for (const json& path : catalogue["items"]) {
        const json item = json::parse(testsupport::ReadFile(root + path.get<std::string>() + ".json"), nullptr, true, true);
        if (item["Type"] == type && item["UnlockType"] == unlock)
            ids.push_back(item[type == "Hat" ? "HatID" : "SkinID"].get<std::string>());
    }
    return ids;
}

// A stored owned list as the game writes it.
std::string OwnedList(std::vector<std::string> ids) {
    ids.insert(ids.begin(), "Normal");
    return json(ids).dump();
}

class Shop : public testsupport::GameScriptTest {
protected:
    static json OwnedHats(const json& prefs) { return json::parse(Pref(prefs, "ListBallActivesKey").get<std::string>()); }
    static json OwnedSkins(const json& prefs) { return json::parse(Pref(prefs, "ListPetActivesKey").get<std::string>()); }
    static std::vector<std::string> EventNames(const json& events) {
        std::vector<std::string> names;
        for (const json& e : events["events"]) names.push_back(e["name"]);
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// The cell `name` (a hat) as `get` sees it: its picture and which badge is up.
struct CellLook {
    std::string sprite;
    std::string badge;  // "" when none is up
};

std::string GetCell(const std::string& name) {
    std::string s = "get @shop.item." + name + "\n";
    for (const char* badge : {"Ads", "Tick", "Spin", "Bonus"}) s += "get Hats/Content/" + name + "/" + badge + "\n";
    return s;
}

// A first run owns the first hat and skin and every bonus item, wears Normal
// (no worn key stored) and the cells show it; wearing an owned hat then stores
// only the worn key, redraws the hat cells, and is read back at the next launch.
TEST_F(Shop, AFirstRunOwnsTheFirstAndBonusItemsAndWearingOneStoresOnlyTheWornKey) {
    const std::vector<std::string> shown = {"Normal", "Hat2", "Hat1", "Hat5"};
    std::string looks;
    for (const auto& name : shown) looks += GetCell(name);
    auto a = Answers(std::string(kLoading) + "prefs\ntap @hud.shop\nwait 0.6\nstate\n" + looks +
                     "tap @shop.item.Hat2\nprefs\n" + looks + "tap @shop.close\nwait 0.3\nstate\nrestart\n" + kLoading +
                     "prefs\ntap @menu.shop\nwait 0.6\n" + looks);
    auto look = [&](int round, std::size_t cell) {
        const int base = static_cast<int>((static_cast<std::size_t>(round) * shown.size() + cell) * 5);
        CellLook l{Nth(a, "get", base)["sprite"].get<std::string>(), ""};
        for (int b = 1; b <= 4; ++b)
            if (Nth(a, "get", base + b)["active"] == true) l.badge += Nth(a, "get", base + b)["name"].get<std::string>();
        return l;
    };
    const json first = Nth(a, "prefs", 0), worn = Nth(a, "prefs", 1), relaunched = Nth(a, "prefs", 2);
    const std::vector<std::string> bonusHats = CatalogueIds("Hat", "Bonus"), bonusSkins = CatalogueIds("Skin", "Bonus");
    const json hats = OwnedHats(first), skins = OwnedSkins(first);
    EXPECT_EQ(hats[0], "Normal");
    EXPECT_EQ(skins[0], "Normal");
    // The first items are bonus items too, so each stands once, at the front.
    EXPECT_EQ(std::set<std::string>(hats.begin(), hats.end()), std::set<std::string>(bonusHats.begin(), bonusHats.end()));
    EXPECT_EQ(std::set<std::string>(skins.begin(), skins.end()), std::set<std::string>(bonusSkins.begin(), bonusSkins.end()));
    EXPECT_EQ(Pref(first, "CurrentBallDataKey"), json()) << first;
    EXPECT_EQ(Pref(first, "CurrentPetDataKey"), json()) << first;
    const json inShop = Nth(a, "state", 0);
    EXPECT_TRUE(Open(inShop, "ShopPopup")) << inShop;
    EXPECT_FALSE(Open(inShop, "CoinContainer")) << inShop;

    struct Expect {
        std::size_t cell;
        const char* sprite;
        const char* badge;
    };
    const std::vector<std::vector<Expect>> rounds = {
        // Worn Normal, owned Hat2 (bonus), a video hat and a spin hat.
        {{0, "ShopCell_use", "Tick"}, {1, "ShopCell_active", ""}, {2, "ShopCell_lock", "Ads"}, {3, "ShopCell_lock", "Spin"}},
        // Hat2 worn: the tick moves, the locked cells stay as they were.
        {{0, "ShopCell_active", ""}, {1, "ShopCell_use", "Tick"}, {2, "ShopCell_lock", "Ads"}, {3, "ShopCell_lock", "Spin"}},
    };
    for (int round : {0, 1, 2}) {
        for (const Expect& e : rounds[static_cast<std::size_t>(std::min(round, 1))]) {
            SCOPED_TRACE(std::to_string(round) + " " + shown[e.cell]);
            const CellLook l = look(round, e.cell);
            EXPECT_EQ(l.sprite, std::string("Sprites/UI/") + e.sprite);
            EXPECT_EQ(l.badge, e.badge);
        }
    }
    EXPECT_EQ(Pref(worn, "CurrentBallDataKey"), "Hat2");
    EXPECT_EQ(Pref(worn, "ListBallActivesKey"), Pref(first, "ListBallActivesKey"));
    EXPECT_EQ(Pref(worn, "ListPetActivesKey"), Pref(first, "ListPetActivesKey"));
    EXPECT_EQ(Pref(worn, "CurrentPetDataKey"), json());
    EXPECT_EQ(Pref(relaunched, "ListBallActivesKey"), Pref(first, "ListBallActivesKey"));
    EXPECT_FALSE(Open(Nth(a, "state", 1), "ShopPopup"));
}

// A video item is won only when its video is watched to the end: then it is
// owned (appended), worn and its cell shows it; otherwise nothing changes.
TEST_F(Shop, AVideoCellIsWonOnlyByAVideoWatchedToTheEnd) {
    struct Case {
        const char* outcome;
        const char* tab;
        const char* item;
        const char* listKey;
        const char* wornKey;
    };
    const Case cases[] = {{"reward", "hat", "Hat1", "ListBallActivesKey", "CurrentBallDataKey"},
                          {"skip", "hat", "Hat1", "ListBallActivesKey", "CurrentBallDataKey"},
                          {"fail", "hat", "Hat1", "ListBallActivesKey", "CurrentBallDataKey"},
                          {"nofill", "hat", "Hat1", "ListBallActivesKey", "CurrentBallDataKey"},
                          {"reward", "skin", "Skin2", "ListPetActivesKey", "CurrentPetDataKey"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.outcome);
        FreshInstall();
        const std::string page = std::string(c.tab) == "hat" ? "Hats" : "Skins";
        auto a = Answers(std::string(kLoading) + "prefs\ntap @hud.shop\nwait 0.6\ntap @shop.tab." + c.tab + "\nads " +
                         c.outcome + "\ntap @shop.item." + c.item + "\n" + kVideo + "prefs\nget @shop.item." + c.item +
                         "\nget " + page + "/Content/" + c.item + "/Ads\nget GamePlay/UnlockItem/Icon\n");
        const json before = Nth(a, "prefs", 0), after = Nth(a, "prefs", 1);
        const bool won = std::string(c.outcome) == "reward";
        json list = json::parse(Pref(before, c.listKey).get<std::string>());
        if (won) list.push_back(c.item);
        EXPECT_EQ(json::parse(Pref(after, c.listKey).get<std::string>()), list);
        EXPECT_EQ(Pref(after, c.wornKey), won ? json(c.item) : json());
        EXPECT_EQ(Nth(a, "get", 0)["sprite"], won ? "Sprites/UI/ShopCell_use" : "Sprites/UI/ShopCell_lock");
        EXPECT_EQ(Nth(a, "get", 1)["active"], !won);
        // The HUD's suggestion was picked again and offers something still to win.
        if (won) {
            EXPECT_NE(Nth(a, "get", 2)["sprite"], std::string("Shop/HatReward/") + c.item) << Nth(a, "get", 2);
        }
    }
}

// Every offer is an item won by video that the player does not own: with every
// video hat owned, the suggestion and the gift offer skins; with every video
// item owned there is no suggestion anywhere and the gift popup never opens.
TEST_F(Shop, OffersNameOnlyVideoItemsNotOwnedAndVanishWhenNoneIsLeft) {
    const std::string allHats = OwnedList(CatalogueIds("Hat", "Video"));
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        FreshInstall();
        auto a = Answers(std::string(kReturning) + "setpref LastLevelKey int 3\nsetpref ListBallActivesKey string " +
                             allHats + "\nrestart\n" + kLoading +
                             "tap @menu.play\nwait 1.2\nstate\nget GamePlay/UnlockItem/Icon\n"
                             "get ShopUnlockPopup/Container/Card/Icon\n",
                         {"--seed", std::to_string(seed)});
        EXPECT_TRUE(Open(Nth(a, "state", -1), "ShopUnlockPopup")) << Nth(a, "state", -1);
        for (int g : {0, 1}) {
            const std::string icon = Nth(a, "get", g)["sprite"];
            EXPECT_EQ(icon.rfind("Shop/HatReward/Skin", 0), 0u) << icon;
        }
    }
    FreshInstall();
    auto a = Answers(std::string(kReturning) + "setpref LastLevelKey int 3\nsetpref ListBallActivesKey string " + allHats +
                     "\nsetpref ListPetActivesKey string " + OwnedList(CatalogueIds("Skin", "Video")) + "\nrestart\n" +
                     kLoading + "tap @menu.play\nwait 1.2\nstate\nget @hud.unlockitem\n" + LevelScript(3) +
                     "wait 1.6\nstate\nget @win.unlockitem\n");
    const json playing = Nth(a, "state", 0), won = Nth(a, "state", 1);
    EXPECT_FALSE(Open(playing, "ShopUnlockPopup")) << playing;
    EXPECT_EQ(Nth(a, "get", 0)["active"], false);
    EXPECT_TRUE(Open(won, "WinPopup")) << won;
    EXPECT_EQ(Nth(a, "get", 1)["active"], false);
}

// A suggestion's video wears its item and hides the icon; the analytics event
// says whether it was taken on the HUD or on the win popup.
TEST_F(Shop, TakingASuggestionWearsItsItemAndSaysWhereItWasTaken) {
    struct Case {
        const char* where;
        std::string before;
        const char* id;
        const char* event;
    };
    const Case cases[] = {{"HUD", "wait 0.5\n", "hud.unlockitem", "Item_Reward_GamePlay"},
                          {"win popup", LevelScript(1) + "wait 1.6\n", "win.unlockitem", "Item_Reward_Win"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        FreshInstall();
        const std::string icon = std::string(c.id) == "hud.unlockitem" ? "GamePlay/UnlockItem/Icon" : "WinPopup/Container/UnlockItem/Icon";
        auto a = Answers(c.before + "get " + icon + "\nads reward\ntap @" + c.id + "\n" + kVideo + "get @" + c.id +
                             "\nprefs\nevents\n",
                         {"--level", "1"});
        const std::string offered = Nth(a, "get", 0)["sprite"];
        const std::string item = offered.substr(offered.rfind('/') + 1);
        const json prefs = Nth(a, "prefs", 0);
        const bool hat = item.rfind("Hat", 0) == 0;
        EXPECT_EQ(Pref(prefs, hat ? "CurrentBallDataKey" : "CurrentPetDataKey"), item) << offered;
        EXPECT_EQ(Nth(a, "get", 1)["active"], false);
        const auto names = EventNames(Nth(a, "events", 0));
        EXPECT_TRUE(Has(names, c.event));
        EXPECT_EQ(Has(names, "Item_Reward_GamePlay") + Has(names, "Item_Reward_Win"), 1);
    }
}

// The gift popup follows the first load of levels 3, 8, 13 ..., not a replay
// and not level 4; its refusal grows in 3 s after it opened. Its video wears
// the gift; the analytics event goes out whatever the video does.
TEST_F(Shop, TheGiftPopupComesWithLevelsThreeEightThirteenButNotOnAReplay) {
    for (const auto& [level, opens] : std::vector<std::pair<int, bool>>{{3, true}, {8, true}, {13, true}, {4, false}}) {
        SCOPED_TRACE(level);
        FreshInstall();
        auto a = Answers(std::string(kReturning) + "setpref LastLevelKey int " + std::to_string(level) + "\nrestart\n" +
                         kLoading + "tap @menu.play\nwait 0.3\nstate\nwait 0.4\nstate\n");
        EXPECT_FALSE(Open(Nth(a, "state", 0), "ShopUnlockPopup"));  // 0.5 s after the load
        EXPECT_EQ(Open(Nth(a, "state", 1), "ShopUnlockPopup"), opens) << Nth(a, "state", 1);
    }
    {
        FreshInstall();
        auto a = Answers(std::string(kReturning) + "setpref LastLevelKey int 3\nrestart\n" + kLoading +
                         "tap @menu.play\nwait 1\nget @giftpopup.loseit\nwait 3\nget @giftpopup.loseit\n"
                         "tap @giftpopup.loseit\nstate\ntap @hud.replay\nwait 1.5\nstate\n");
        EXPECT_EQ(Nth(a, "get", 0)["scale"][0], 0);
        EXPECT_NEAR(Nth(a, "get", 1)["scale"][0].get<double>(), 0.01, 1e-4);  // full size on the 1/100 canvas
        EXPECT_FALSE(Open(Nth(a, "state", 0), "ShopUnlockPopup"));
        EXPECT_EQ(Nth(a, "state", 1)["level"]["id"], 3);
        EXPECT_FALSE(Open(Nth(a, "state", 1), "ShopUnlockPopup"));
    }
    for (const char* outcome : {"reward", "skip"}) {
        SCOPED_TRACE(outcome);
        FreshInstall();
        auto a = Answers(std::string(kReturning) + "setpref LastLevelKey int 8\nrestart\n" + kLoading +
                         "tap @menu.play\nwait 1\nget ShopUnlockPopup/Container/Card/Icon\nads " + outcome +
                         "\ntap @giftpopup.getit\n" + kVideo + "state\nprefs\nevents\n");
        const bool won = std::string(outcome) == "reward";
        const std::string offered = Nth(a, "get", 0)["sprite"];
        const std::string item = offered.substr(offered.rfind('/') + 1);
        const json prefs = Nth(a, "prefs", 0);
        const bool hat = item.rfind("Hat", 0) == 0;
        EXPECT_EQ(Pref(prefs, hat ? "CurrentBallDataKey" : "CurrentPetDataKey"), won ? json(item) : json()) << offered;
        EXPECT_EQ(Open(Nth(a, "state", 0), "ShopUnlockPopup"), !won);
        EXPECT_TRUE(Has(EventNames(Nth(a, "events", 0)), "Item_Reward_Popup"));
    }
}

// The coin popup pays 50 coins for a finished video and will not close while
// they fly to the counter; once they have landed, close closes it.
TEST_F(Shop, TheCoinPopupPaysFiftyForAVideoAndStaysOpenWhileTheCoinsFly) {
    auto a = Answers(std::string(kReturning) + "restart\n" + kLoading +
                     "tap @coins.counter\nwait 0.6\nstate\nads reward\ntap @coinpopup.free\nwait 5.4\n"
                     "tap @coinpopup.close\nstate\nwait 2\ntap @coinpopup.close\nstate\n"
                     "tap @coins.counter\nwait 0.6\nads skip\ntap @coinpopup.free\n" +
                     kVideo + "tap @coinpopup.close\nstate\n");
    const json open = Nth(a, "state", 0), flying = Nth(a, "state", 1), landed = Nth(a, "state", 2),
               skipped = Nth(a, "state", 3);
    EXPECT_TRUE(Open(open, "ShopCoinPopup")) << open;
    EXPECT_TRUE(Open(open, "CoinContainer")) << open;
    EXPECT_EQ(open["gameState"], "UI");
    EXPECT_EQ(flying["coins"], 50) << flying;
    EXPECT_TRUE(Open(flying, "ShopCoinPopup")) << flying;
    EXPECT_FALSE(Open(landed, "ShopCoinPopup")) << landed;
    EXPECT_TRUE(Open(landed, "MainMenu")) << landed;
    EXPECT_EQ(skipped["coins"], 50) << skipped;
    EXPECT_FALSE(Open(skipped, "ShopCoinPopup")) << skipped;
}

}  // namespace
