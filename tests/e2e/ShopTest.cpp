// The cosmetics shop and the item offers in the running game: what a first run
// owns and wears, wearing and winning items from the shop's cells, the offer
// pick behind the suggestion icons and the gift popup, when the gift popup
// comes up, and the coin popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/support/BinaryFixture.h"

using nlohmann::json;

namespace {

constexpr const char* kLoading = "wait 7.2\n";
constexpr const char* kVideo = "wait 6\n";  // a simulated rewarded video ends about 5 s after the tap
// A returning player: the menu comes up after the loading screen.
constexpr const char* kReturning = "setpref FirstOpenKey int 0\n";

std::string LevelScript(int n) {
    return testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + ".play");
}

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

class Shop : public testsupport::BinaryTest {
protected:
    void FreshInstall() {
        std::filesystem::remove_all(dataDir);
        dataDir = testsupport::MakeTempDir("tapstory-e2e");
    }
    // The answers of a script in which every command must succeed.
    std::vector<json> Answers(const std::string& script, std::vector<std::string> flags = {}) {
        auto r = Run(script + "quit\n", std::move(flags));
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        auto lines = testsupport::JsonLines(r.out);
        for (const json& l : lines) EXPECT_TRUE(l.value("ok", false)) << l;
        return lines;
    }
    // The k-th answer to `cmd`, from the end when k is negative.
    static json Nth(const std::vector<json>& a, const std::string& cmd, int k) {
        std::vector<json> found;
        for (const json& l : a)
            if (l.value("cmd", "") == cmd) found.push_back(l);
        const int i = k < 0 ? static_cast<int>(found.size()) + k : k;
        return i >= 0 && i < static_cast<int>(found.size()) ? found[static_cast<std::size_t>(i)] : json();
    }
    static bool Open(const json& state, const std::string& screen) {
        for (const json& s : state["open"])
            if (s == screen) return true;
        return false;
    }
    static json Pref(const json& prefs, const std::string& key) {
        return prefs["values"].contains(key) ? prefs["values"][key]["value"] : json();
    }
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

}  // namespace
