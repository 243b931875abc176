// Every shipped level played through the real binary with the scripts that
// sit beside its template: the winning script must win it, the losing one lose it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Process.h"

using nlohmann::json;

namespace {

// Every level shipped so far (1 to 50, whichever have a template).
std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (int n = 1; n <= 50; ++n)
        if (std::filesystem::exists(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + ".json"))
            levels.push_back(n);
    return levels;
}

std::string LevelFile(int n, const std::string& suffix) {
    return std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + suffix;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<json> Lines(const std::string& out) {
    std::vector<json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) v.push_back(json::parse(line, nullptr, false));
    return v;
}

struct Played {
    int exitCode = -1;
    std::string err;
    std::vector<json> lines;
    // The answers to the commands appended after the level's own script.
    const json& Tail(std::size_t fromEnd) const { return lines[lines.size() - 1 - fromEnd]; }
};

class LevelPlays : public testing::TestWithParam<int> {
protected:
    void SetUp() override { dataDir = testsupport::MakeTempDir("tapstory-level"); }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    Played Play(const std::string& script) {
        const std::string level = std::to_string(GetParam());
        auto r = testsupport::RunProcess(
            {TAPSTORY_BINARY, "--headless", "--level", level, "--script", "-", "--data-dir", dataDir}, script);
        return {r.exitCode, r.err, Lines(r.out)};
    }

    // Every answer of the level's own script succeeded and nothing went wrong in the log.
    static void ExpectClean(const Played& run, std::size_t appended) {
        ASSERT_GE(run.lines.size(), appended);
        for (std::size_t i = 0; i + appended < run.lines.size(); ++i)
            EXPECT_TRUE(run.lines[i].value("ok", false)) << run.lines[i];
        for (const json& l : run.Tail(1)["lines"])
            EXPECT_NE(l.value("level", ""), "error") << l;
    }

    std::string dataDir;
};

}  // namespace

TEST_P(LevelPlays, TheWinningScriptWinsTheLevel) {
    const std::string script = ReadFile(LevelFile(GetParam(), ".play"));
    ASSERT_FALSE(script.empty()) << LevelFile(GetParam(), ".play");
    ASSERT_EQ(script.rfind("wait 0.5\n", 0), 0u) << "a level script starts with the level's start steps";
    Played run = Play(script + "state\nlog\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(run.lines.size(), 3u);
    ExpectClean(run, 3);
    const json& state = run.Tail(2);
    EXPECT_EQ(state["currentLevel"], GetParam());
    EXPECT_EQ(state["level"]["id"], GetParam());
    EXPECT_EQ(state["level"]["IsWin"], true) << state;
    EXPECT_EQ(state["level"]["IsLose"], false) << state;
}

// Right after the losing action the level reads as lost; once the closing
// sequence has played the level is loaded afresh and is playable again.
TEST_P(LevelPlays, TheLosingScriptLosesTheLevelAndItReloads) {
    const std::string path = LevelFile(GetParam(), ".lose.play");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "level " << GetParam() << " cannot be lost";
    const std::string script = ReadFile(path);
    Played run = Play(script + "state\nwait 2.5\nstate\nlog\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(run.lines.size(), 5u);
    ExpectClean(run, 5);
    const json& lost = run.Tail(4);
    EXPECT_EQ(lost["level"]["IsLose"], true) << lost;
    EXPECT_EQ(lost["level"]["IsWin"], false) << lost;
    const json& reloaded = run.Tail(2);
    EXPECT_EQ(reloaded["level"]["id"], GetParam());
    EXPECT_EQ(reloaded["level"]["IsLose"], false) << reloaded;
    EXPECT_EQ(reloaded["level"]["IsWin"], false) << reloaded;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlays, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<int>& p) { return "Level_" + std::to_string(p.param); });

namespace {

enum class Outcome { Playing, Won, Lost };

struct Look {
    std::string target, field;
    json value;
};

// What the designs promise beyond the winning and losing lines: the tempting
// taps that do nothing, the stages in between, and the after-a-loss variants.
struct Behaviour {
    int level;
    std::string what;
    std::string script;  // after the level's start steps
    Outcome outcome;
    std::vector<Look> looks;
};

// Numbers compare to a hundredth (positions come back as floats).
bool Same(const json& got, const json& want) {
    if (want.is_number() && got.is_number()) return std::abs(got.get<double>() - want.get<double>()) < 0.01;
    if (want.is_array() && got.is_array() && want.size() == got.size()) {
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!Same(got[i], want[i])) return false;
        return true;
    }
    return got == want;
}

std::string WinningLines(int n) {
    std::string s = ReadFile(LevelFile(n, ".play"));
    return s.substr(s.find('\n') + 1);  // without its leading `wait 0.5`
}

std::vector<Behaviour> Behaviours() {
    const json on = true, off = false;
    return {
        {1, "the lamp only wobbles", "tap Level_1/Lamp\nwait 1\n", Outcome::Playing, {{"Level_1/Clock", "active", on}}},
        {2, "the light shows the coat and the teddy", "tap Level_2/Switch\nwait 0.3\n", Outcome::Playing,
         {{"Level_2/Shadow", "active", off}, {"Level_2/Dark", "active", off}, {"Level_2/Switch/Off", "active", off},
          {"Level_2/Switch/On", "active", on}, {"Level_2/Coat", "active", on}, {"Level_2/Teddy", "active", on}}},
        {2, "the switch a second time changes nothing", "tap Level_2/Switch\nwait 0.3\ntap Level_2/Switch\nwait 0.5\n",
         Outcome::Playing, {{"Level_2/Teddy", "active", on}, {"Level_2/Dark", "active", off}}},
        {2, "the coat once lit only wobbles", "tap Level_2/Switch\nwait 0.3\ntap Level_2/Coat\nwait 1\n",
         Outcome::Playing, {}},
        {3, "the TV only wobbles", "tap Level_3/TV\nwait 1\n", Outcome::Playing, {{"Level_3/Cat", "active", on}}},
        {3, "the cushion lifted shows the remote", "tap Level_3/Cushion\nwait 0.3\n", Outcome::Playing,
         {{"Level_3/Cushion", "active", off}, {"Level_3/CushionUp", "active", on}, {"Level_3/Remote", "active", on},
          {"Level_3/CatBasket", "active", off}}},
        {3, "after a loss the cat sleeps in her basket", ReadFile(LevelFile(3, ".lose.play")) + "wait 2.5\n",
         Outcome::Playing, {{"Level_3/Cat", "active", off}, {"Level_3/CatBasket", "active", on}}},
        {4, "one item on the bread snaps to its spot and the level goes on",
         "drag Level_4/Cheese Level_4/Bread/CheeseSpot 0.4\nwait 0.5\n", Outcome::Playing,
         {{"Level_4/Cheese", "world", {0.6, -1.55, 0}}, {"Level_4/DogAsleep", "active", off}}},
        {4, "an item dropped on nothing flies back home", "drag Level_4/Tomato 0 960 0.4\nwait 0.5\n",
         Outcome::Playing, {{"Level_4/Tomato", "world", {-1.9, -1.75, 0}}}},
        {4, "after a loss the puppy sleeps, the bowl is gone and the level can still be won",
         ReadFile(LevelFile(4, ".lose.play")) + "wait 2.5\n" + WinningLines(4), Outcome::Won,
         {{"Level_4/Dog", "active", off}, {"Level_4/DogBowl", "active", off}, {"Level_4/DogAsleep", "active", on}}},
        {5, "two worms feed two chicks",
         "drag Level_5/Worm_1 Level_5/Nest 0.4\nwait 0.5\ndrag Level_5/Worm_2 Level_5/Nest 0.4\nwait 0.5\n",
         Outcome::Playing,
         {{"Level_5/Fed_1", "active", on}, {"Level_5/Fed_2", "active", on}, {"Level_5/Fed_3", "active", off}}},
        {5, "a worm dropped on the lawn crawls back", "drag Level_5/Worm_2 0 960 0.4\nwait 0.5\n", Outcome::Playing,
         {{"Level_5/Worm_2", "world", {-0.6, -6.3, 0}}, {"Level_5/Fed_1", "active", off}}},
        {5, "the snail and the chicks only wobble", "tap Level_5/Snail\ntap Level_5/Chick_1\nwait 1\n",
         Outcome::Playing, {}},
        {6, "a tap, a downward swipe or a tap on Bun does not pull the carrot",
         "tap Level_6/Carrot\ndrag Level_6/Carrot 380 150 0.3\ntap Level_6/Bun\nwait 1.5\n", Outcome::Playing,
         {{"Level_6/Carrot/Top", "active", on}, {"Level_6/Carrot/Whole", "active", off},
          {"Level_6/Carrot", "world", {-1.6, -4.6, 0}}}},
        {6, "after a loss a sign keeps the chili away", ReadFile(LevelFile(6, ".lose.play")) + "wait 2.5\n",
         Outcome::Playing, {{"Level_6/Chili", "active", off}, {"Level_6/SignNoChili", "active", on}}},
        {7, "the rubbed window shows the rainbow", WinningLines(7), Outcome::Won,
         {{"Level_7/Window", "sprite", "Sprites/Props/Window_clean"},
          {"Level_7/Kettle", "sprite", "Sprites/Props/Kettle"}}},
        {8, "spreading the gift opens the second stage", "pinch Level_8/Gift 3 0.5\nwait 0.3\n", Outcome::Playing,
         {{"Level_8/Gift", "active", off}, {"Level_8/Surprise", "active", on}}},
        {8, "pinching the small gift only shrinks it", "pinch Level_8/Gift 0.5\nwait 0.3\n", Outcome::Playing,
         {{"Level_8/Gift", "active", on}, {"Level_8/Surprise", "active", off}}},
        {8, "spreading the balloon does not win",
         "pinch Level_8/Gift 3 0.5\nwait 0.3\npinch Level_8/Surprise/Balloon 1.5\nwait 0.5\n", Outcome::Playing,
         {{"Level_8/Surprise/Balloon", "active", on}}},
        {14, "the sunglasses go back to the shelf", "drag Level_14/Sunglasses Level_14/Head/HatSpot 0.4\nwait 0.5\n",
         Outcome::Playing, {{"Level_14/Sunglasses", "world", {-2.6, 1.65, 0}}}},
        {14, "hat and scarf snap onto Pip and the level goes on",
         "drag Level_14/Hat Level_14/Head/HatSpot 0.4\nwait 0.5\ndrag Level_14/Scarf Level_14/Neck/ScarfSpot 0.4\nwait 0.5\n",
         Outcome::Playing, {{"Level_14/Hat", "world", {-1.2, -1.65, 0}}, {"Level_14/Scarf", "world", {-1.05, -3.75, 0}}}},
        {14, "after a loss the snowman wears a bucket and the level can still be won",
         ReadFile(LevelFile(14, ".lose.play")) + "wait 2.5\n" + WinningLines(14), Outcome::Won,
         {{"Level_14/Snowman", "active", off}, {"Level_14/SnowmanDressed", "active", on}}},
        {15, "in the dark the lamp and the flower only wobble", "tap Level_15/Lamp\ntap Level_15/FlowerAsleep\nwait 1\n",
         Outcome::Playing, {{"Level_15/Dark", "active", on}, {"Level_15/Flower", "active", off}}},
        {15, "the cord opens the curtains and lets the sunbeam onto the flower", "tap Level_15/Cord\nwait 0.3\n",
         Outcome::Playing,
         {{"Level_15/Window/Closed", "active", off}, {"Level_15/Window/Open", "active", on},
          {"Level_15/Dark", "active", off}, {"Level_15/Sunbeam", "active", on}, {"Level_15/FlowerAsleep", "active", off},
          {"Level_15/Flower", "active", on}}},
        {16, "tapping or spreading the giant tube squeezes nothing out",
         "tap Level_16/Tube\nwait 0.5\npinch Level_16/Tube 1.5\nwait 0.3\n", Outcome::Playing,
         {{"Level_16/Tube", "active", on}, {"Level_16/Brushing", "active", off}}},
        {16, "the pinched tube opens the brush and the small tube only wobbles",
         "pinch Level_16/Tube 0.3 0.5\nwait 0.3\ntap Level_16/Brushing/SmallTube\nwait 1\n", Outcome::Playing,
         {{"Level_16/Tube", "active", off}, {"Level_16/Brushing/Brush", "active", on}}},
        {17, "a toy dropped in the basket flies home", "drag Level_17/Duck Level_17/Basket 0.4\nwait 0.6\n",
         Outcome::Playing, {{"Level_17/Duck", "world", {3.6, -8.2, 0}}, {"Level_17/Star_1", "active", off}}},
        {17, "two toys in the box light two stars",
         "drag Level_17/Ball Level_17/BoxSpot 0.4\nwait 0.5\ndrag Level_17/Block Level_17/BoxSpot 0.4\nwait 0.5\n",
         Outcome::Playing,
         {{"Level_17/Star_1", "active", on}, {"Level_17/Star_2", "active", on}, {"Level_17/Star_3", "active", off}}},
        {18, "a tap, a slow push or a downward flick does not throw the plane",
         "tap Level_18/Plane\nwait 0.5\ndrag Level_18/Plane Level_18/FlickTo 2\nwait 0.5\n"
         "drag Level_18/Plane 440 100 0.15\nwait 1.5\n",
         Outcome::Playing, {{"Level_18/Plane", "world", {-1.0, -4.4, 0}}}},
        {45, "the moon only wobbles and a sun let go in the sky flies back",
         "tap Level_45/Moon\nwait 0.5\ndrag Level_45/Sun 540 1500 0.4\nwait 0.6\n", Outcome::Playing,
         {{"Level_45/Sun", "world", {-1.8, 4.6, 0}}, {"Level_45/Moon", "active", on}}},
        {45, "the sun snaps behind the hills and the night comes", WinningLines(45), Outcome::Won,
         {{"Level_45/Sun", "world", {-1.0, -1.2, 0}}, {"Level_45/Sun", "active", off},
          {"Level_45/Poses/Win/Sky", "active", on}}},
        {45, "after a loss the bucket lies empty and the level can still be won",
         ReadFile(LevelFile(45, ".lose.play")) + "wait 2.5\n" + WinningLines(45), Outcome::Won,
         {{"Level_45/Bucket", "active", off}, {"Level_45/BucketEmpty", "active", on}}},
        {46, "the empty case, the cushion and the lamp only wobble",
         "tap Level_46/Case\ntap Level_46/Cushion\ntap Level_46/Lamp\nwait 1\n", Outcome::Playing,
         {{"Level_46/Glasses", "active", on}, {"Level_46/Cat", "active", on}}},
        {47, "the lump in the bed is only a teddy and a cushion, and the search goes on",
         "tap Level_47/Lump\nwait 0.3\ntap Level_47/Lamp\nwait 1\n", Outcome::Playing,
         {{"Level_47/Lump", "active", off}, {"Level_47/Lifted", "active", on}, {"Level_47/Ears", "active", on}}},
        {47, "the plant finds Bun without lifting the blanket", "tap Level_47/Plant\nwait 3\n", Outcome::Won,
         {{"Level_47/Ears", "active", off}, {"Level_47/Lump", "active", on}}},
        {48, "the snail cannot be carried and a finish line dropped on nothing goes home",
         "drag Level_48/Snail Level_48/SnailFront/Spot 0.4\ntap Level_48/Snail\nwait 0.5\n"
         "drag Level_48/Finish 540 1500 0.4\nwait 0.6\n",
         Outcome::Playing, {{"Level_48/Snail", "world", {-3.4, -5.55, 0}}, {"Level_48/Finish", "world", {4.3, -4.6, 0}}}},
        {48, "the finish line snaps in front of the snail", WinningLines(48), Outcome::Won,
         {{"Level_48/Finish", "world", {-2.0, -4.6, 0}}}},
        {48, "after a loss Bun eats a carrot in the corner and the level can still be won",
         ReadFile(LevelFile(48, ".lose.play")) + "wait 2.5\n" + WinningLines(48), Outcome::Won,
         {{"Level_48/Bun", "active", off}, {"Level_48/BunFront", "active", off}, {"Level_48/BunSnack", "active", on}}},
        {49, "food floats on the water and the fish only dreams of a friend", "tap Level_49/Food\nwait 0.5\n",
         Outcome::Playing,
         {{"Level_49/Bowl/Flakes", "active", on}, {"Level_49/Thought", "active", on},
          {"Level_49/Bowl/Fish", "active", off}, {"Level_49/Bowl/FishFed", "active", on}}},
        {49, "fed or not, the mirror cheers him up", "tap Level_49/Food\nwait 0.5\n" + WinningLines(49),
         Outcome::Won, {{"Level_49/Mirror", "active", off}}},
        {50, "the present lets the party out", "tap Level_50/Present\nwait 0.3\n", Outcome::Playing,
         {{"Level_50/Present", "active", off}, {"Level_50/Party", "active", on}}},
        {50, "the cake, the balloons, a tap and other swipes on the popper do not pop it",
         "tap Level_50/Present\nwait 0.3\ntap Level_50/Party/Cake\ntap Level_50/Party/Balloons\n"
         "tap Level_50/Party/Popper\ndrag Level_50/Party/PopperFrom Level_50/Bunting 0.3\n"
         "drag Level_50/Party/PopperFrom Level_50/Party/Cake 0.3\nwait 1.5\n",
         Outcome::Playing, {{"Level_50/Party/Popper", "active", on}}},
    };
}

}  // namespace

TEST(LevelBehaviours, EachLevelDoesWhatItsDesignSays) {
    for (const Behaviour& b : Behaviours()) {
        SCOPED_TRACE("level " + std::to_string(b.level) + ": " + b.what);
        const std::string dataDir = testsupport::MakeTempDir("tapstory-level");
        std::string script = "wait 0.5\n" + b.script;
        for (const Look& l : b.looks) script += "get " + l.target + "\n";
        script += "state\nlog\nquit\n";
        auto r = testsupport::RunProcess(
            {TAPSTORY_BINARY, "--headless", "--level", std::to_string(b.level), "--script", "-", "--data-dir", dataDir},
            script);
        std::filesystem::remove_all(dataDir);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::vector<json> lines = Lines(r.out);
        ASSERT_GE(lines.size(), b.looks.size() + 3);
        const std::size_t first = lines.size() - 3 - b.looks.size();
        for (std::size_t i = 0; i < b.looks.size(); ++i) {
            const Look& l = b.looks[i];
            const json& got = lines[first + i];
            EXPECT_TRUE(Same(got[l.field], l.value)) << l.target << "." << l.field << " is " << got[l.field];
        }
        const json& level = lines[lines.size() - 3]["level"];
        EXPECT_EQ(level["id"], b.level);
        EXPECT_EQ(level["IsWin"], b.outcome == Outcome::Won) << level;
        EXPECT_EQ(level["IsLose"], b.outcome == Outcome::Lost) << level;
        for (const json& l : lines[lines.size() - 2]["lines"]) EXPECT_NE(l.value("level", ""), "error") << l;
    }
}
