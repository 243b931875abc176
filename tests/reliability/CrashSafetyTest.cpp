// Crash safety: the headless game is killed with SIGKILL at random moments of
// a scripted session and started again on the same data folder each time.
// Every value whose setter had returned before the kill (its command's answer
// had been printed) must be there afterwards, and the store must open cleanly.
//
// A session is a list of steps; each step is a few automation commands, and
// either the values it promises once its last command has answered (a
// `setpref`) or the ways it may change the stored keys while it plays (winning
// a level, buying an item, claiming a reward). A `prefs` snapshot closes each
// such step. Every snapshot, and the first one after a kill, must follow from
// the snapshot before it through the changes of the steps in between: a key no
// step touches keeps its value, the wallet only moves by amounts a step pays
// or charges, and the owned items only grow.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// How one stored key may change while a step plays. A kill can come anywhere
// in the step, so each change also allows the value from before it.
struct Change {
    enum class Kind { To, Adds, Owns, Created, Anything };
    Kind kind = Kind::To;
    std::vector<json> to;          // To: the `prefs` entries ({"type", "value"}) it may leave
    std::set<int> adds = {0};      // Adds: the amounts it may have added to a whole number (absent reads 0)
    std::set<std::string> owns;    // Owns: the members it may add to an owned list; empty for any
};
// Keyed by the stored key, or by a key prefix ending in '*'.
using Changes = std::map<std::string, Change>;

Change To(std::vector<json> entries) { return {Change::Kind::To, std::move(entries), {0}, {}}; }
Change Adds(std::set<int> amounts) {
    amounts.insert(0);
    return {Change::Kind::Adds, {}, std::move(amounts), {}};
}
Change Owns(std::set<std::string> members = {}) { return {Change::Kind::Owns, {}, {0}, std::move(members)}; }
Change Created() { return {Change::Kind::Created, {}, {0}, {}}; }
Change Anything() { return {Change::Kind::Anything, {}, {0}, {}}; }
json IntEntry(int v) { return json{{"type", "int"}, {"value", v}}; }
json TextEntry(const std::string& v) { return json{{"type", "string"}, {"value", v}}; }

// The changes of several steps that may all have played: payments add up.
void Merge(Changes& into, const Changes& more) {
    for (const auto& [key, c] : more) {
        auto it = into.find(key);
        if (it == into.end()) {
            into.emplace(key, c);
            continue;
        }
        Change& have = it->second;
        if (have.kind != c.kind) {
            have = Anything();
        } else if (c.kind == Change::Kind::To) {
            have.to.insert(have.to.end(), c.to.begin(), c.to.end());
        } else if (c.kind == Change::Kind::Adds) {
            std::set<int> sums;
            for (int a : have.adds)
                for (int b : c.adds) sums.insert(a + b);
            have.adds = std::move(sums);
        } else if (c.kind == Change::Kind::Owns) {
            if (have.owns.empty() || c.owns.empty()) have.owns.clear();
            else have.owns.insert(c.owns.begin(), c.owns.end());
        }
    }
}

const Change* ChangeOf(const Changes& may, const std::string& key) {
    if (auto it = may.find(key); it != may.end()) return &it->second;
    const Change* found = nullptr;
    std::size_t longest = 0;
    for (const auto& [pattern, c] : may)
        if (!pattern.empty() && pattern.back() == '*' && pattern.size() - 1 >= longest &&
            key.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0) {
            found = &c;
            longest = pattern.size() - 1;
        }
    return found;
}

std::optional<std::vector<std::string>> OwnedList(const json* entry) {
    if (!entry) return std::vector<std::string>{};
    if (entry->value("type", "") != "string") return std::nullopt;
    const json list = json::parse(entry->value("value", ""), nullptr, false);
    if (!list.is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const json& n : list) {
        if (n.is_string()) names.push_back(n);
        else if (n.is_number_integer()) names.push_back(n.dump());  // the rooms' lists of item ids
        else return std::nullopt;
    }
    return names;
}

// Why `after` (a `prefs` answer's values) cannot follow from `before` through
// `may`; empty when it can.
std::string Violation(const json& before, const json& after, const Changes& may) {
    std::set<std::string> keys;
    for (const auto& [k, v] : before.items()) keys.insert(k);
    for (const auto& [k, v] : after.items()) keys.insert(k);
    for (const std::string& key : keys) {
        const json* was = before.contains(key) ? &before[key] : nullptr;
        const json* is = after.contains(key) ? &after[key] : nullptr;
        const std::string seen = (was ? was->dump() : "absent") + " -> " + (is ? is->dump() : "absent");
        if (was && is && *was == *is) continue;
        const Change* c = ChangeOf(may, key);
        if (!c) return key + ": no step changes it, yet " + seen;
        switch (c->kind) {
            case Change::Kind::Anything:
                break;
            case Change::Kind::Created:
                if (was) return key + ": once there it stays, yet " + seen;
                break;
            case Change::Kind::To:
                if (!is || std::find(c->to.begin(), c->to.end(), *is) == c->to.end())
                    return key + ": not a value the step writes, " + seen;
                break;
            case Change::Kind::Adds: {
                auto whole = [](const json* e) -> std::optional<long long> {
                    if (!e) return 0;
                    if (e->value("type", "") != "int") return std::nullopt;
                    return (*e)["value"].get<long long>();
                };
                const auto a = whole(was), b = whole(is);
                if (!a || !b || !is) return key + ": a whole number that is lost or retyped, " + seen;
                if (!c->adds.count(static_cast<int>(*b - *a)))
                    return key + ": moved by " + std::to_string(*b - *a) + ", which no step pays or charges, " + seen;
                break;
            }
            case Change::Kind::Owns: {
                const auto a = OwnedList(was), b = OwnedList(is);
                if (!a || !b || !is) return key + ": the owned list is lost or unreadable, " + seen;
                for (const std::string& name : *a)
                    if (std::find(b->begin(), b->end(), name) == b->end()) return key + ": lost " + name + ", " + seen;
                for (const std::string& name : *b)
                    if (std::find(a->begin(), a->end(), name) == a->end() && !c->owns.empty() && !c->owns.count(name))
                        return key + ": gained " + name + ", which the step does not give, " + seen;
                break;
            }
        }
    }
    return "";
}

// One automation command, the stored value it promises once it has answered,
// and the changes its step may make (carried by the step's first command).
struct Command {
    std::string line;
    std::optional<std::pair<std::string, json>> promise;  // key -> {"type", "value"} as `prefs` answers
    Changes may = {};
};

// A running game whose answers are read line by line until it is killed.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& script) {
        const testsupport::Spawned child = testsupport::SpawnProcess(argv);
        pid_ = child.pid;
        in_ = child.in;
        out_ = child.out;
        err_ = child.err;
        fcntl(out_, F_SETFL, O_NONBLOCK);
        fcntl(err_, F_SETFL, O_NONBLOCK);
        // The script fits the pipe; standard input stays open, so the game waits for more
        // once it is through instead of quitting in order.
        std::size_t written = 0;
        while (written < script.size()) {
            const ssize_t w = write(in_, script.data() + written, script.size() - written);
            if (w <= 0) break;
            written += static_cast<std::size_t>(w);
        }
    }
    ~Child() {
        if (pid_ > 0) Kill();
        for (int fd : {in_, out_, err_})
            if (fd >= 0) close(fd);
    }

    // Reads answers until `until` or until `answers` of them have come.
    void ReadUntil(std::chrono::steady_clock::time_point until, std::size_t answers) {
        while (lines_.size() < answers && std::chrono::steady_clock::now() < until && !exited_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            poll(fds, 2, static_cast<int>(std::max<long long>(1, std::min<long long>(left.count(), 50))));
            Drain();
        }
    }
    void Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // What the game printed before it died is still in the pipe: those commands had finished.
        Drain();
    }
    const std::vector<json>& answers() const { return lines_; }
    const std::string& err() const { return errText_; }

private:
    void Drain() {
        char buf[65536];
        for (;;) {
            const ssize_t got = read(out_, buf, sizeof buf);
            if (got > 0) {
                partial_.append(buf, static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0) exited_ = true;
            break;
        }
        for (;;) {
            const ssize_t got = read(err_, buf, sizeof buf);
            if (got <= 0) break;
            errText_.append(buf, static_cast<std::size_t>(got));
        }
        std::size_t nl;
        while ((nl = partial_.find('\n')) != std::string::npos) {
            const std::string line = partial_.substr(0, nl);
            partial_.erase(0, nl + 1);
            if (!line.empty()) lines_.push_back(json::parse(line, nullptr, false));
        }
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool exited_ = false;
    std::string partial_, errText_;
    std::vector<json> lines_;
};

std::vector<int> LevelsWithPlays() {
    std::vector<int> levels;
    for (int n = 1; n <= 50; ++n)
        if (fs::exists(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + ".play"))
            levels.push_back(n);
    return levels;
}

std::vector<std::string> PlayLines(int level) {
    std::ifstream in(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(level) + ".play");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') lines.push_back(line);
    }
    return lines;
}

Command Set(const std::string& key, int value) {
    return {"setpref " + key + " int " + std::to_string(value), std::pair{key, IntEntry(value)},
            {{key, To({IntEntry(value)})}}};
}
Command SetText(const std::string& key, const std::string& value) {
    return {"setpref " + key + " string " + value, std::pair{key, TextEntry(value)}, {{key, To({TextEntry(value)})}}};
}

// Appends a step: its commands, then a snapshot of the store.
void Step(std::vector<Command>& s, const std::vector<std::string>& lines, const Changes& may) {
    for (std::size_t i = 0; i < lines.size(); ++i) s.push_back({lines[i], std::nullopt, i == 0 ? may : Changes{}});
    s.push_back({"prefs", std::nullopt});
}

// What a launch may store: the first run's set-up and the day's bookkeeping.
Changes LaunchChanges() {
    // Each run is a day later: the daily quests start over when the game starts. The
    // rooms and the vehicles are set up once.
    return {{"LastQuestTime", Anything()},      {"Quest*", Anything()},           {"DailyQuestID*", Anything()},
            {"TrophyID*", Anything()},          {"CurrentRoomDataKey", Created()}, {"ListRoomUnlockKey", Created()},
            {"ListVehicleActivesKey", Created()}};
}

// Winning a level: its state, the frontier, the first win's coins, the anger
// point, the rating card's schedule and the quests that count wins.
Changes LevelWinChanges() {
    return {{"LevelStatusKey*", Anything()}, {"LastLevelKey", Anything()},        {"CoinKey", Adds({50})},
            {"AmountAngryWinLevel", Anything()}, {"IsReplyLevelLoseKey", Anything()}, {"Quest*", Anything()},
            {"RateLevelKey", Anything()},        {"HasRateKey", Anything()}};
}

// The video items a session buys from the shop's first page, in turn; once all
// are owned the same taps only wear them.
const std::vector<std::string> kShopHats = {"Hat1", "Hat3", "Hat4", "Hat6"};
const std::vector<std::string> kShopSkins = {"Skin2", "Skin3", "Skin5", "Skin6"};
// At most this many coins gather on a room's floor.
constexpr int kMaxFloorCoins = 20;

// The shop opened from `opener`: one cell of the tab, its video watched to the end.
void BuyFromShop(std::vector<Command>& s, const std::string& opener, bool hat, const std::string& item) {
    Step(s,
         {"tap " + opener, "wait 0.6", std::string("tap @shop.tab.") + (hat ? "hat" : "skin"), "ads reward",
          "tap @shop.item." + item, "wait 6", "tap @shop.close", "wait 0.3"},
         {{hat ? "ListBallActivesKey" : "ListPetActivesKey", Owns({item})},
          {hat ? "CurrentBallDataKey" : "CurrentPetDataKey", To({TextEntry(item)})}});
}

// 50 coins for a video: from the gameplay screen's free-coin button, or from the
// coin popup that the menu's counter opens, closed once they have landed.
void FreeCoins(std::vector<Command>& s, bool inLevel) {
    if (inLevel)
        Step(s, {"ads reward", "tap @hud.coinfree", "wait 7.5"}, {{"CoinKey", Adds({50})}});
    else
        Step(s,
             {"tap @coins.counter", "wait 0.6", "ads reward", "tap @coinpopup.free", "wait 7.5",
              "tap @coinpopup.close", "wait 0.3"},
             {{"CoinKey", Adds({50})}});
}

json ReadAsset(const std::string& path) {
    return json::parse(testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/" + path + ".json"), nullptr, false, true);
}

// The catalogue's hats and skins won only on the lucky spin.
std::pair<std::set<std::string>, std::set<std::string>> SpinItems() {
    std::set<std::string> hats, skins;
    const json catalogue = ReadAsset("Data/Shop/Catalogue");
    for (const json& path : catalogue["items"]) {
        const json item = ReadAsset(path.get<std::string>());
        if (item.value("UnlockType", "") != "Spin") continue;
        if (item.value("Type", "") == "Hat") hats.insert(item.value("HatID", ""));
        else skins.insert(item.value("SkinID", ""));
    }
    return {hats, skins};
}

// Every component of type `type` in a template.
void FindComponents(const json& node, const std::string& type, std::vector<json>& found) {
    if (node.is_object()) {
        if (node.value("type", "") == type) found.push_back(node);
        for (const auto& [k, v] : node.items()) FindComponents(v, type, found);
    } else if (node.is_array()) {
        for (const json& v : node) FindComponents(v, type, found);
    }
}
std::vector<json> Components(const std::string& path, const std::string& type) {
    std::vector<json> found;
    FindComponents(ReadAsset(path), type, found);
    return found;
}

// Worn items a prize may put on: any of `ids`.
std::vector<json> Worn(const std::set<std::string>& ids) {
    std::vector<json> entries;
    for (const auto& id : ids) entries.push_back(TextEntry(id));
    return entries;
}

// What winning one of the spin-only items may change: it is owned and worn.
void MayWinASpinItem(Changes& may) {
    const auto [hats, skins] = SpinItems();
    may["ListBallActivesKey"] = Owns(hats);
    may["ListPetActivesKey"] = Owns(skins);
    may["CurrentBallDataKey"] = To(Worn(hats));
    may["CurrentPetDataKey"] = To(Worn(skins));
}

// One spin for a video, its prize paid, the popup closed: any one piece of the wheel.
void SpinOnce(std::vector<Command>& s) {
    std::map<std::string, std::set<int>> amounts;
    for (const json& piece : Components("Screens/SpinPopup", "RewardSpin")) {
        const std::string kind = piece.value("rewardType", "");
        const char* key = kind == "Coin" ? "CoinKey" : kind == "Hint" ? "HintKey" : kind == "SkipLv" ? "SkipKey" : nullptr;
        if (key) amounts[key].insert(piece.value("amount", 0));
    }
    ASSERT_FALSE(amounts.empty()) << "the wheel's pieces were not found";
    Changes may;
    for (const auto& [key, set] : amounts) may[key] = Adds(set);
    MayWinASpinItem(may);
    Step(s, {"tap @menu.spin", "wait 1", "ads reward", "tap @spin.spin", "wait 15", "tap @spin.close", "wait 0.5"}, may);
}

// The daily popup closed on its calendar, which claims the waiting day: any one
// day's hints, power-ups and coins, and the last day's outfit from the spin's items.
void ClaimDaily(std::vector<Command>& s) {
    std::map<std::string, std::set<int>> amounts;
    std::vector<json> days;
    for (const json& day : Components("Screens/DailyPopup", "DailyRewardItem")) {
        amounts["HintKey"].insert(day.value("_hintAmount", 0));
        amounts["PowerUpKey"].insert(day.value("_powerAmount", 0));
        amounts["CoinKey"].insert(day.value("_coinAmount", 0));
        days.push_back(IntEntry(day.value("day", 0)));
    }
    ASSERT_FALSE(days.empty()) << "the calendar's days were not found";
    Changes may = {{"LastReward", To(days)}, {"LastRewardTime", Anything()}};
    for (const auto& [key, set] : amounts) may[key] = Adds(set);
    MayWinASpinItem(may);
    Step(s, {"tap @menu.daily", "tap @daily.tab.reward", "tap @daily.close", "wait 0.5"}, may);
}

// The vehicles the room shop sells for a video, in turn.
const std::vector<std::string> kRoomShopVehicles = {"Vehicle1", "Vehicle2", "Vehicle3"};

// The living room: a sofa bought with coins (placed for nothing once owned), a
// window won by a video, a vehicle from the room shop. Pip picks up the coins
// that gathered on the floor while the player was away, one coin each.
void FurnishRoom(std::vector<Command>& s, const std::string& vehicle) {
    std::set<int> wallet;
    for (int picked = 0; picked <= kMaxFloorCoins; ++picked) wallet.insert({picked, picked - 200});
    Step(s,
         {"tap @menu.room", "wait 1", "tap @room.group.2", "tap @room.cell.11", "wait 0.5", "ads reward",
          "tap @room.group.1", "tap @room.cell.2", "wait 6", "tap @room.shop", "wait 0.6", "ads reward",
          "tap @roomshop.item." + vehicle, "wait 6", "tap @roomshop.close", "wait 0.6", "tap @room.close", "wait 1"},
         {{"CoinKey", Adds(wallet)},
          {"CurrentRoomDataKey", Anything()},
          {"ListRoomUnlockKey", Owns()},
          {"RoomClaimCoinLastTimeKey", Anything()},
          {"FirstOpenRoomKey", Anything()},
          {"ListVehicleActivesKey", Owns({vehicle})},
          {"CurrentVehicleDataKey", To({TextEntry(vehicle)})}});
}

// Setting values of every kind, one key each, promised once answered.
void SetValues(std::vector<Command>& s, const std::string& k, int& n, int count, std::mt19937& random) {
    for (int i = 0; i < count; ++i) s.push_back(Set(k + std::to_string(n++), static_cast<int>(random() % 100000) - 50000));
}

// The session of run `run`. Even runs play level `level` (started with --level)
// and visit the shop and the coin popup from its HUD; odd runs go through the
// main menu to the shop, the coin popup, the lucky spin, the daily popup and the
// rooms. Writes of every kind stand between the steps.
std::vector<Command> SessionSteps(int run, int level, std::mt19937& random) {
    std::vector<Command> s = {{"prefs", std::nullopt}};
    const std::string k = "crash." + std::to_string(run) + ".";
    int n = 0;
    const std::size_t turn = static_cast<std::size_t>(run / 2);
    if (run % 2 == 0) {
        BuyFromShop(s, "@hud.shop", true, kShopHats[turn % kShopHats.size()]);
        SetValues(s, k, n, 3, random);
        FreeCoins(s, true);
        s.push_back({"ads reward 2", std::nullopt});
        const Changes win = LevelWinChanges();
        bool first = true;
        for (const std::string& line : PlayLines(level)) {
            s.push_back({line, std::nullopt, first ? win : Changes{}});
            first = false;
            s.push_back(Set(k + std::to_string(n++), static_cast<int>(random() % 100000)));
        }
        // The win popup opens and pays its first-win coins, a change the level's first line carries.
        Step(s, {"wait 4"}, {});
    } else {
        // The loading bar; the menu then refreshes the day's quests.
        s.push_back({"wait 7.2", std::nullopt, LaunchChanges()});
        BuyFromShop(s, "@menu.shop", false, kShopSkins[turn % kShopSkins.size()]);
        SetValues(s, k, n, 3, random);
        FreeCoins(s, false);
        SpinOnce(s);
        ClaimDaily(s);
        FurnishRoom(s, kRoomShopVehicles[turn % kRoomShopVehicles.size()]);
    }
    SetValues(s, k, n, 17, random);
    s.push_back(SetText(k + "text", "run " + std::to_string(run) + " played level " + std::to_string(level)));
    if (run % 3 == 0) s.push_back({"restart", std::nullopt, LaunchChanges()});
    s.push_back({"frames 5", std::nullopt});
    for (int i = 0; i < 10; ++i) s.push_back(Set(k + std::to_string(n++), i));
    s.push_back({"prefs", std::nullopt});
    return s;
}

// The device clock of run `run`: a day later each run, so each has a daily reward to claim.
std::string ClockOfRun(int run) {
    using namespace std::chrono;
    const year_month_day day{sys_days{year{2027} / January / 10} + days{run}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT10:00:00+01:00", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

int KillCount() {
    if (const char* n = std::getenv("TAPSTORY_CRASH_KILLS")) return std::max(1, std::atoi(n));
    // CI keeps to a smaller sample; a local run takes the full two hundred.
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") return 40;
    return 200;
}

TEST(CrashSafety, EveryValueWhoseSetterReturnedSurvivesSigkillAtRandomMoments) {
    const std::string dataDir = testsupport::MakeTempDir("tapstory-crash");
    const std::vector<int> levels = LevelsWithPlays();
    ASSERT_FALSE(levels.empty());
    // TAPSTORY_CRASH_SEED runs another sample (and repeats a failing one).
    const char* seedText = std::getenv("TAPSTORY_CRASH_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261223u;
    std::mt19937 random(seed);
    std::map<std::string, json> mustHave;                    // answered before a kill
    std::map<std::string, json> mayHave;                     // sent, perhaps not done
    int killsDuringSession = 0, sessionsFinished = 0, snapshotsChecked = 0;
    int killsMidPayment = 0;  // while a step that pays, charges or gives an item was in flight
    std::vector<double> sessionSeconds;                      // of the first, uninterrupted runs
    const int kills = KillCount();

    // A returning player who has the living room (from level 5): the menu, not level 1,
    // comes up after the loading screen. The set-up's snapshot is the first one; `pending`
    // holds the changes of every command that may have played since the last snapshot answered.
    json lastSnapshot;
    {
        auto setup = testsupport::RunProcess({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir},
                                             "setpref FirstOpenKey int 0\nsetpref LastLevelKey int 5\nprefs\nquit\n");
        ASSERT_EQ(setup.exitCode, 0) << setup.err;
        lastSnapshot = testsupport::JsonLines(setup.out).at(2)["values"];
    }
    Changes pending;

    auto checkPrefs = [&](const json& prefs, int run) {
        ASSERT_TRUE(prefs.is_object() && prefs.value("ok", false)) << "run " << run << ": " << prefs.dump();
        const json& values = prefs["values"];
        for (const auto& [key, want] : mustHave) {
            ASSERT_TRUE(values.contains(key)) << "run " << run << " (seed " << seed << "): lost " << key;
            ASSERT_EQ(values[key], want) << "run " << run << ": " << key;
        }
        for (const auto& [key, want] : mayHave) {
            if (values.contains(key)) {
                ASSERT_EQ(values[key], want) << "run " << run << ": half-written " << key;
            }
        }
        for (const auto& e : fs::directory_iterator(dataDir))
            ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos)
                << "run " << run << ": the store was found damaged and moved aside";
    };
    // A snapshot must follow from the one before through what played in between.
    auto checkSnapshot = [&](const json& prefs, int run, std::size_t at) {
        const std::string why = Violation(lastSnapshot, prefs["values"], pending);
        ASSERT_EQ(why, "") << "run " << run << " (seed " << seed << "), answer " << at;
        lastSnapshot = prefs["values"];
        pending.clear();
        ++snapshotsChecked;
    };

    for (int run = 0; run <= kills; ++run) {
        const int level = levels[static_cast<std::size_t>(run) % levels.size()];
        const std::vector<Command> session = SessionSteps(run, level, random);
        std::string script;
        for (const auto& c : session) script += c.line + "\n";
        for (const auto& c : session)
            if (c.promise) mayHave[c.promise->first] = c.promise->second;

        std::vector<std::string> argv = {TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir,
                                         "--seed", std::to_string(run), "--clock", ClockOfRun(run)};
        if (run % 2 == 0) argv.insert(argv.end(), {"--level", std::to_string(level)});
        Merge(pending, LaunchChanges());
        Child game(argv, script);
        const auto start = std::chrono::steady_clock::now();
        if (run < 2) {
            // One uninterrupted session of each kind.
            game.ReadUntil(start + std::chrono::seconds(300), session.size());
            sessionSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ASSERT_EQ(game.answers().size(), session.size()) << game.err();
        } else {
            // A random moment of the session: after a random number of answers (none: during the
            // launch), up to a few milliseconds into whatever runs next.
            const auto answered = std::uniform_int_distribution<std::size_t>(0, session.size() - 1)(random);
            game.ReadUntil(start + std::chrono::seconds(120), answered);
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        }
        if (game.answers().size() < session.size()) ++killsDuringSession;
        else ++sessionsFinished;
        game.Kill();

        const auto& answers = game.answers();
        if (!answers.empty()) checkPrefs(answers[0], run);
        if (HasFatalFailure()) return;
        for (std::size_t i = 0; i < answers.size() && i < session.size(); ++i) {
            ASSERT_TRUE(answers[i].is_object()) << "run " << run << ": answer " << i << " is no JSON";
            ASSERT_EQ(answers[i].value("cmd", ""), session[i].line.substr(0, session[i].line.find(' ')));
            ASSERT_TRUE(answers[i].value("ok", false)) << "run " << run << ": " << session[i].line << ": " << answers[i].dump()
                                                       << "\n" << game.err();
            if (const auto& p = session[i].promise) {
                mustHave[p->first] = p->second;
                mayHave.erase(p->first);
            }
            if (session[i].line == "prefs") {
                checkSnapshot(answers[i], run, i);
                if (HasFatalFailure()) return;
            } else {
                Merge(pending, session[i].may);
            }
        }
        // The command that was running when the kill came may have done its part.
        if (answers.size() < session.size()) {
            Merge(pending, session[answers.size()].may);
            for (const char* key : {"CoinKey", "ListBallActivesKey", "ListPetActivesKey", "ListVehicleActivesKey"})
                if (pending.count(key)) {
                    ++killsMidPayment;
                    break;
                }
        }
        EXPECT_EQ(game.err().find("could not be opened"), std::string::npos) << "run " << run << ":\n" << game.err();
    }

    // A last, clean launch: everything answered is there and the game quits in order.
    auto last = testsupport::RunProcess({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir},
                                        "prefs\nquit\n");
    EXPECT_EQ(last.exitCode, 0) << last.err;
    const auto lines = testsupport::JsonLines(last.out);
    ASSERT_FALSE(lines.empty());
    checkPrefs(lines[0], kills + 1);
    Merge(pending, LaunchChanges());
    checkSnapshot(lines[0], kills + 1, 0);
    // The test's own aim: a fair share of the kills cut a session short (the rest land
    // just after its last answer, which checks a clean quit just as well).
    EXPECT_GT(killsDuringSession, kills / 4) << "a fair share of the kills should land inside the session";
    std::cout << "[ crash    ] " << kills << " kills (" << killsDuringSession << " inside the session, " << sessionsFinished
              << " after it; " << killsMidPayment << " while a payment or an item was in flight), " << mustHave.size()
              << " values and " << snapshotsChecked
              << " snapshots checked; sessions of " << sessionSeconds[0] << " s (level) and " << sessionSeconds[1]
              << " s (menu), seed " << seed << "\n";
    fs::remove_all(dataDir);
}

}  // namespace
