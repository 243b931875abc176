// Every shipped level played through the real binary with the scripts that
// sit beside its template: the winning script must win it, the losing one lose it.
#include <algorithm>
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
    // Collects the level numbers in ascending order, and gaps are allowed: with templates for 1, 2
    // and 5 on disk it returns {1, 2, 5}. A level whose Level_N.json is absent gets no test cases,
    // so it is neither failed nor skipped.
    std::vector<int> levels;
    // The upper bound 50 appears again in the winning test, where the current level is capped with
    // std::min(n + 1, 50). The two limits have to move together when levels are added.
    for (int n = 1; n <= 50; ++n)
        if (std::filesystem::exists(std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + ".json"))
            levels.push_back(n);
    return levels;
}

// The suffix carries its own dot, so LevelFile(7, ".lose.play") ends in /Levels/Level_7.lose.play.
// The template and both scripts of a level share the same stem, which is how a script is paired
// with its level.
std::string LevelFile(int n, const std::string& suffix) {
    return std::string(TAPSTORY_ASSETS_DIR) + "/Levels/Level_" + std::to_string(n) + suffix;
}

// A file that cannot be opened gives an empty string, not an exception. The winning test relies on
// that to report a missing .play file, while the losing test asks the file system first because a
// missing .lose.play is allowed.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Splits the program's output into one JSON value per non-empty line, in output order. Callers
// find answers by position, so the order must be kept.
std::vector<json> Lines(const std::string& out) {
    std::vector<json> v;
    std::istringstream in(out);
    // With exceptions turned off, a line that is not JSON becomes a discarded value and still
    // takes its place in the vector. The indexes counted from the end therefore stay aligned with
    // the output.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) v.push_back(json::parse(line, nullptr, false));
    return v;
}

// Holds the result of one run. Tail counts backwards, so the answers to the appended commands are
// found without knowing how long the level's script is: after "state, log, quit", Tail(0) is the
// answer to quit, Tail(1) to log and Tail(2) to state. The index must be smaller than the number
// of lines, since the unsigned subtraction would otherwise wrap around; callers assert the size
// first.
struct Played {
    // Play fills this struct with a braced list, so the order of exitCode, err and lines matters.
    int exitCode = -1;
    std::string err;
    std::vector<json> lines;
    // The answers to the commands appended after the level's own script.
    const json& Tail(std::size_t fromEnd) const { return lines[lines.size() - 1 - fromEnd]; }
};

// The test parameter is the level number. It selects the level to start, the script files to read
// and the id expected in the state answers.
class LevelPlays : public testing::TestWithParam<int> {
protected:
    // A new directory for each test case keeps the progress saved by one level's run from changing
    // the starting state of another.
    void SetUp() override { dataDir = testsupport::MakeTempDir("tapstory-level"); }
    // Googletest calls this after a failed assertion or a skip in the test body as well, so the
    // directory goes away on those paths too.
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // Starts the binary headless directly on the parameter's level, feeds it the script and parses
    // its standard output. The process has ended by the time this returns, so a test must put
    // everything it wants to ask into the script beforehand. A second call in the same test would
    // reuse the same data directory.
    Played Play(const std::string& script) {
        const std::string level = std::to_string(GetParam());
        // The script argument is "-" and the script text itself goes along as the second argument
        // of RunProcess, so no script file has to be written.
        auto r = testsupport::RunProcess(
            {TAPSTORY_BINARY, "--headless", "--level", level, "--script", "-", "--data-dir", dataDir}, script);
        return {r.exitCode, r.err, Lines(r.out)};
    }

    // Every answer of the level's own script succeeded and nothing went wrong in the log.
    static void ExpectClean(const Played& run, std::size_t appended) {
        // A fatal assertion in a helper only leaves the helper, not the test that called it. Both
        // tests therefore check the number of lines themselves before they call this and index
        // into the answers.
        ASSERT_GE(run.lines.size(), appended);
        // The last `appended` answers are left out and everything before them must say ok; an
        // answer without an "ok" field counts as a failure. Adding on the left of the comparison
        // avoids the unsigned underflow that size() - appended could give. With 10 answers and 3
        // appended, indexes 0 to 6 are checked.
        for (std::size_t i = 0; i + appended < run.lines.size(); ++i)
            EXPECT_TRUE(run.lines[i].value("ok", false)) << run.lines[i];
        // Tail(1) is the log answer only because both callers end their script with "log" and then
        // "quit". Any new command has to go before those two.
        for (const json& l : run.Tail(1)["lines"])
            EXPECT_NE(l.value("level", ""), "error") << l;
    }

    // Set by SetUp before each test body and passed to the binary by Play.
    std::string dataDir;
};

}  // namespace

TEST_P(LevelPlays, TheWinningScriptWinsTheLevel) {
    // A shipped level without a .play file fails here: ReadFile gives an empty string, and the
    // message names the path it looked for.
    const std::string script = ReadFile(LevelFile(GetParam(), ".play"));
    ASSERT_FALSE(script.empty()) << LevelFile(GetParam(), ".play");
    // rfind with position 0 can only match at the very beginning, so this is a prefix test.
    // WinningLines cuts off the first line of the same file without looking at it, so a script
    // that began with a real action would lose that action there.
    ASSERT_EQ(script.rfind("wait 0.5\n", 0), 0u) << "a level script starts with the level's start steps";
    // The first line runs on the level's first frame: what the level hides as it
    // starts (the check mark beside the answer) is already hidden there.
    const std::string tick = "Level_" + std::to_string(GetParam()) + "/Tick";
    // The get stands in front of the script so that it is answered first, as lines[0], before the
    // opening wait lets the level run on. The script file has to end with a newline, or the
    // appended "state" would join its last command.
    Played run = Play("get " + tick + "\n" + script + "state\nlog\nquit\n");
    // Standard error is printed with the failure because a run that stopped early may have few or
    // no answers to show.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Four is the least the fixed commands give: one answer for the get in front and three for
    // state, log and quit. It makes lines[0] and Tail(2) valid to read.
    ASSERT_GE(run.lines.size(), 4u);
    // Three answers are set aside for state, log and quit, so the get in front of the script must
    // also have succeeded.
    ExpectClean(run, 3);
    EXPECT_EQ(run.lines[0]["active"], false) << run.lines[0];
    // Counting from the end gives quit at 0, log at 1 and state at 2.
    const json& state = run.Tail(2);
    // The win popup is up: the win is recorded, so the next level is the current one.
    EXPECT_EQ(state["currentLevel"], std::min(GetParam() + 1, 50));
    // The level on screen is still the one that was played, although the current level has moved
    // on: after winning level 7 the id is 7 and currentLevel is 8. For level 50 both are 50.
    EXPECT_EQ(state["level"]["id"], GetParam());
    EXPECT_EQ(state["level"]["IsWin"], true) << state;
    EXPECT_EQ(state["level"]["IsLose"], false) << state;
    // The search runs over the serialized text of "open", so it does not depend on how the entries
    // are laid out, and it matches any entry whose text contains WinPopup.
    EXPECT_NE(state["open"].dump().find("WinPopup"), std::string::npos) << state;
}

// Right after the losing action the level reads as lost; once the closing
// sequence has played the level is loaded afresh and is playable again.
TEST_P(LevelPlays, TheLosingScriptLosesTheLevelAndItReloads) {
    // The losing script is optional, unlike the winning one. Without it the case is reported as
    // skipped, so a level that cannot be lost remains visible in the test results.
    const std::string path = LevelFile(GetParam(), ".lose.play");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "level " << GetParam() << " cannot be lost";
    const std::string script = ReadFile(path);
    // The level is asked twice in one run. The first state comes straight after the script, before
    // the closing sequence can reload the level and clear IsLose; the wait of 2.5 s then gives
    // that sequence time to finish. For the first answer to be right, the .lose.play file must not
    // end with a long wait of its own.
    Played run = Play(script + "state\nwait 2.5\nstate\nlog\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Five commands are appended, so five answers are needed before Tail(4) can be read.
    ASSERT_GE(run.lines.size(), 5u);
    // All five appended answers are excluded from the ok check, including the wait between the two
    // states.
    ExpectClean(run, 5);
    // From the end: quit 0, log 1, second state 2, wait 3, first state 4.
    const json& lost = run.Tail(4);
    EXPECT_EQ(lost["level"]["IsLose"], true) << lost;
    EXPECT_EQ(lost["level"]["IsWin"], false) << lost;
    // The second state is asked after the wait. The same id with both flags false shows that the
    // level was loaded again instead of staying lost or moving on to another level.
    const json& reloaded = run.Tail(2);
    EXPECT_EQ(reloaded["level"]["id"], GetParam());
    EXPECT_EQ(reloaded["level"]["IsLose"], false) << reloaded;
    EXPECT_EQ(reloaded["level"]["IsWin"], false) << reloaded;
}

// Runs both tests once for each level found on disk. The last argument names the cases, so level 7
// shows up as Level_7 and can be picked with a test filter. Googletest requires these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlays, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<int>& p) { return "Level_" + std::to_string(p.param); });

namespace {

// Playing means neither won nor lost. The test compares IsWin and IsLose separately, so for
// Playing both have to be false.
enum class Outcome { Playing, Won, Lost };

// One check on one object: the test sends "get target" and compares the named field of the answer
// with value. Two checks on the same target, such as the world position and the active flag of the
// sun in level 45, send two gets.
struct Look {
    std::string target, field;
    json value;
};

// What the designs promise beyond the winning and losing lines: the tempting
// taps that do nothing, the stages in between, and the after-a-loss variants.
struct Behaviour {
    // Selects the level to start, and is compared with the id in the final state, so a script that
    // ended up in another level fails.
    int level;
    // Shown in the failure trace together with the level number, which is what tells the rows of
    // one level apart.
    std::string what;
    // It must end with a newline because the get commands are appended directly to it. It must not
    // start with the opening wait, which the test puts in front.
    std::string script;  // after the level's start steps
    // Checked after the whole script has run. A row that loses the level and then plays on expects
    // the result of the reloaded level, not the loss.
    Outcome outcome;
    // Taken one after the other when the script has ended, so they describe the final state and
    // not a stage in the middle. An empty list means that only the outcome and the log are
    // checked.
    std::vector<Look> looks;
};

// Numbers compare to a hundredth (positions come back as floats).
bool Same(const json& got, const json& want) {
    // A position of 0.6 may come back as 0.60000002, which exact comparison would reject. The
    // conversion to double also lets an integer in the table match a float in the answer, such as
    // 0 against 0.0.
    if (want.is_number() && got.is_number()) return std::abs(got.get<double>() - want.get<double>()) < 0.01;
    // Arrays are compared element by element so that the tolerance reaches the numbers inside
    // them. Arrays of different lengths skip this branch and are unequal in the final comparison.
    if (want.is_array() && got.is_array() && want.size() == got.size()) {
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!Same(got[i], want[i])) return false;
        return true;
    }
    // Booleans, strings and values of different types must match exactly.
    return got == want;
}

// The level's winning script without its leading `wait 0.5`, and with its last
// wait cut to 1.5 s: the looks are taken once the win has played but before the
// win popup shrinks the level away.
std::string WinningLines(int n) {
    // Level_N.play serves both the winning test and the behaviour rows, so a change to a level's
    // solution is made in one place. For example "wait 0.5\ntap A\nwait 1\nwait 2\n" becomes "tap
    // A\nwait 1.5\n".
    std::string s = ReadFile(LevelFile(n, ".play"));
    // Removes the first line whatever it says; the winning test is what asserts that it is the
    // opening wait. The behaviour test puts that wait in front of every script itself, and after a
    // loss these lines follow a wait that is already there.
    s = s.substr(s.find('\n') + 1);
    for (;;) {  // drop the trailing waits, however many
        while (!s.empty() && s.back() == '\n') s.pop_back();
        // After the newlines at the end are gone, the text behind the last remaining newline is
        // the last line. When there is no newline left, the whole string is that line and it
        // starts at 0.
        const std::size_t last = s.rfind('\n');
        const std::size_t from = last == std::string::npos ? 0 : last + 1;
        // The loop ends at the first line from the bottom that is not a wait, so waits between
        // actions are kept. An empty string also ends it, since comparing from position 0 is valid
        // there and does not match.
        if (s.compare(from, 5, "wait ") != 0) break;
        // This leaves the newline of the line above in place; the next pass strips it before
        // looking at that line.
        s.erase(from);
    }
    // The newline in front closes the last action, whose own newline was stripped. The one at the
    // end lets more commands be appended.
    return s + "\nwait 1.5\n";
}

// Builds the table on each call, reading the level scripts from disk for the rows that use them.
// Rows about the time after a loss join the losing script, a wait of 2.5 s for the reload and,
// where the level must still be winnable, WinningLines. The losing script has to end with a
// newline, or that wait would run into its last command.
std::vector<Behaviour> Behaviours() {
    // Braced numbers in a look turn into a JSON array, so {0.6, -1.55, 0} is a world position that
    // Same compares number by number.
    const json on = true, off = false;
    // Each row runs in its own process with its own data directory, so their order is free; a row
    // of level 21 stands among those of level 43. The timing inside a script is part of the case:
    // the same path dragged in 0.15 s or in 2 s separates a flick from a slow push in level 33.
    // The toppled pile in level 36 is followed by no wait because the loss must be read before the
    // level reloads, and the pouring can in level 23 is looked at while the press is still held.
    return {
        {1, "the lamp only wobbles", "tap Level_1/Lamp\nwait 1\n", Outcome::Playing, {{"Level_1/Clock", "active", on}}},
        {2, "the light shows the coat and the teddy", "tap Level_2/Switch\nwait 0.3\n", Outcome::Playing,
         {{"Level_2/Shadow", "active", off}, {"Level_2/Dark", "active", off}, {"Level_2/Switch/Off", "active", off},
          {"Level_2/Switch/On", "active", on}, {"Level_2/Coat", "active", on}, {"Level_2/Teddy", "active", on},
          {"Level_2/Hints/Hint", "active", off}, {"Level_2/Hints/Hint2", "active", on}}},
        {2, "the free hint starts on the switch", "wait 0.1\n", Outcome::Playing,
         {{"Level_2/Hints/Hint", "active", on}, {"Level_2/Hints/Hint2", "active", off}}},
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
        {16, "a squeeze in the middle, a push up the tube or a tap on the bare brush gets no paste out",
         "tap Level_16/Tube\nwait 0.5\ndrag Level_16/Tube/RollTo Level_16/Tube/RollFrom 0.3\nwait 0.6\n"
         "tap Level_16/BareBrush\nwait 1\n",
         Outcome::Playing,
         {{"Level_16/Tube/Empty", "active", on}, {"Level_16/Tube/Rolled", "active", off},
          {"Level_16/Brush", "active", off}, {"Level_16/Tube", "world", {1.1, 1.05, 0}}}},
        {16, "the rolled tube puts paste on the brush and moves the bought hint on; the brush dropped away from Pip goes back",
         "tap @hud.hint\nwait 7\ndrag Level_16/Tube/RollFrom Level_16/Tube/RollTo 0.3\nwait 0.6\ndrag Level_16/Brush 300 1700 0.4\nwait 0.5\n",
         Outcome::Playing,
         {{"Level_16/Tube/Rolled", "active", on}, {"Level_16/BareBrush", "active", off},
          {"Level_16/Brush", "world", {-0.3, -0.35, 0}}, {"Level_16/Hints/Hint/Carry", "active", on},
          {"Level_16/Hints/Hint/Roll", "active", off}}},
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
        {23, "while the finger is down the can pours, wherever it pressed", "press Level_23/Sun\nwait 0.5\n",
         Outcome::Playing, {{"Level_23/Watering/Pouring", "active", on}, {"Level_23/Watering/Can", "active", off}}},
        {23, "a tap is one drop: the can stands again and the flower has not grown up to the sun",
         "tap Level_23/Watering/Can\nwait 1\n", Outcome::Playing,
         {{"Level_23/Watering/Pouring", "active", off}, {"Level_23/Watering/Can", "active", on}}},
        {23, "two short holds add up: the flower keeps what it grew between them",
         "press Level_23/Watering/Can\nwait 1.4\nrelease\nwait 1\npress Level_23/Watering/Can\nwait 1.4\nrelease\nwait 1.5\n",
         Outcome::Won, {}},
        {24, "the balloons dropped away from Pip float back to the table", "drag Level_24/Balloons 900 1500 0.4\nwait 0.5\n",
         Outcome::Playing, {{"Level_24/Balloons", "world", {-3.3, -2.3, 0}}, {"Level_24/Jar", "active", on}}},
        {27, "a tap or a squeeze leaves the bubble tiny", "tap Level_27/Bubble\nwait 0.5\npinch Level_27/Bubble 0.5\nwait 0.5\n",
         Outcome::Playing, {{"Level_27/Bubble", "active", on}, {"Level_27/Blown", "active", off}}},
        {27, "the spread bubble floats over Bun, waiting to be popped", "pinch Level_27/Bubble 5 0.5\nwait 0.5\n",
         Outcome::Playing, {{"Level_27/Bubble", "active", off}, {"Level_27/Blown/Giant", "active", on}}},
        {30, "the empty bucket is too light: it goes back from either seat",
         "drag Level_30/EmptyBucket Level_30/HighSeat/Spot 0.4\nwait 0.5\ndrag Level_30/EmptyBucket Level_30/BunSeat 0.4\n"
         "wait 0.5\n",
         Outcome::Playing, {{"Level_30/EmptyBucket", "world", {-4.0, -6.4, 0}}, {"Level_30/Bun", "active", on}}},
        {31, "the backpack opens on the marshmallow", "tap Level_31/Backpack\nwait 0.3\n", Outcome::Playing,
         {{"Level_31/Backpack", "active", off}, {"Level_31/BackpackOpen", "active", on}, {"Level_31/Stick", "active", on}}},
        {31, "the marshmallow dropped in the sky goes back to the backpack",
         "tap Level_31/Backpack\nwait 0.3\ndrag Level_31/Stick 540 1500 0.4\nwait 0.5\n", Outcome::Playing,
         {{"Level_31/Stick", "world", {-2.1, -3.3, 0}}}},
        {31, "after a loss the grate keeps the marshmallow out of the flames",
         ReadFile(LevelFile(31, ".lose.play")) + "wait 2.5\ntap Level_31/Backpack\nwait 0.3\n"
         "drag Level_31/Stick Level_31/Campfire 0.4\nwait 0.5\n",
         Outcome::Playing,
         {{"Level_31/Flames", "active", off}, {"Level_31/Grate", "active", on}, {"Level_31/Stick", "world", {-2.1, -3.3, 0}}}},
        {31, "after a loss the level can still be won", ReadFile(LevelFile(31, ".lose.play")) + "wait 2.5\n" + WinningLines(31),
         Outcome::Won, {}},
        {32, "a tap, a downward swipe or the flag on the covered castle change nothing",
         "tap Level_32/Bucket\nwait 0.5\ndrag Level_32/LiftTo Level_32/BucketFrom 0.3\nwait 1\n"
         "drag Level_32/Flag Level_32/BucketFrom 0.4\nwait 0.5\n",
         Outcome::Playing,
         {{"Level_32/Bucket", "active", on}, {"Level_32/CastleTop", "active", off},
          {"Level_32/Flag", "world", {-1.6, -5.9, 0}}}},
        {32, "the bucket swiped up turns out the castle", "drag Level_32/BucketFrom Level_32/LiftTo 0.3\nwait 1\n",
         Outcome::Playing, {{"Level_32/Bucket", "active", off}, {"Level_32/CastleTop", "active", on}}},
        {33, "a flick before the flat stone is picked up throws nothing",
         "drag Level_33/FlickFrom Level_33/FlickTo 0.15\nwait 1.5\n", Outcome::Playing,
         {{"Level_33/Throw", "active", off}, {"Level_33/FlatStone", "active", on}}},
        {33, "the round stone wobbles; a slow push or a leftward flick does not throw",
         "tap Level_33/RoundStone\nwait 0.5\ntap Level_33/FlatStone\nwait 0.3\n"
         "drag Level_33/FlickFrom Level_33/FlickTo 2\nwait 0.5\ndrag Level_33/FlickTo Level_33/FlickFrom 0.15\nwait 1.5\n",
         Outcome::Playing,
         {{"Level_33/FlatStone", "active", off}, {"Level_33/Throw/SkipStone", "world", {-2.55, -4.7, 0}}}},
        {33, "a flick up, towards the pond, throws the stone as well",
         "tap Level_33/FlatStone\nwait 0.3\ndrag Level_33/FlickFrom 420 1000 0.15\nwait 2\n", Outcome::Won, {}},
        {34, "tapping or pinching the reeds does not part them",
         "tap Level_34/Reeds\nwait 0.5\npinch Level_34/Reeds 0.5\nwait 0.3\n", Outcome::Playing,
         {{"Level_34/Reeds", "active", on}, {"Level_34/Found", "active", off}}},
        {34, "the reeds spread apart show the duckling", "pinch Level_34/Reeds 2.2 0.5\nwait 0.3\n", Outcome::Playing,
         {{"Level_34/Reeds", "active", off}, {"Level_34/Found/Duckling", "active", on}}},
        {34, "after a loss the cat sleeps and the level can still be won",
         ReadFile(LevelFile(34, ".lose.play")) + "wait 2.5\n" + WinningLines(34), Outcome::Won,
         {{"Level_34/Cat", "active", off}, {"Level_34/CatAsleep", "active", on}}},
        {35, "the eraser only wobbles and a rub across the sum or the chalk ledge redraws nothing",
         "tap Level_35/Eraser\nwait 1\ndrag Level_35/Chalk Level_35/Eraser 0.5\nwait 0.5\ndrag 290 680 640 680 0.5\nwait 1\n",
         Outcome::Playing,
         {{"Level_35/Answer", "sprite", "Sprites/Props/ChalkFive"}, {"Level_35/Chalk/Stick", "sprite", "Sprites/Props/Chalk"},
          {"Level_35/Eraser/Felt", "sprite", "Sprites/Props/BoardEraser"}}},
        {35, "the rubbed answer becomes a four", WinningLines(35), Outcome::Won,
         {{"Level_35/Answer", "sprite", "Sprites/Props/ChalkFour"}}},
        {36, "after a loss the bottom row is boarded up and the top orange still wins",
         ReadFile(LevelFile(36, ".lose.play")) + "wait 2.5\n" + WinningLines(36), Outcome::Won,
         {{"Level_36/Pile/Bottom", "active", off}, {"Level_36/Pile/Crate", "active", on}}},
        {36, "a middle orange topples the pile too", "tap Level_36/Pile/Lower_2\n", Outcome::Lost, {}},
        {37, "a swipe to the right, one from the left-hand page or a tap does not turn the page",
         "drag Level_37/TurnTo Level_37/PageFrom 0.3\nwait 1\ndrag Level_37/Page 1000 815 0.3\nwait 1\n"
         "tap Level_37/Page\nwait 1\n",
         Outcome::Playing,
         {{"Level_37/Page/Leaf/Front", "active", on}, {"Level_37/Page/Leaf/Back", "active", off},
          {"Level_37/Page/Leaf", "scale", {1, 1, 1}}}},
        {37, "the turned page lies on the left", WinningLines(37), Outcome::Won,
         {{"Level_37/Page/Leaf/Front", "active", off}, {"Level_37/Page/Leaf/Back", "active", on},
          {"Level_37/Page/Leaf", "scale", {-1, 1, 1}}}},
        {38, "without a stamp the letter stays on the table",
         "drag Level_38/LetterPlain Level_38/Slot/Spot 0.4\nwait 0.5\n", Outcome::Playing,
         {{"Level_38/LetterPlain", "world", {-1.5, -2.5, 0}}, {"Level_38/Letter", "active", off}}},
        {38, "the stamp goes on and a letter dropped on the pavement goes back to the table",
         "tap Level_38/Stamp\nwait 0.3\ndrag Level_38/Letter 540 400 0.4\nwait 0.5\n", Outcome::Playing,
         {{"Level_38/Stamp", "active", off}, {"Level_38/LetterPlain", "active", off},
          {"Level_38/Letter", "world", {-1.5, -2.5, 0}}}},
        {39, "under the cloth a rub kneads nothing and the oven only wobbles",
         "drag 480 805 700 790 0.5\nwait 0.5\ntap Level_39/Oven\nwait 1\n", Outcome::Playing,
         {{"Level_39/Cloth/Picture", "sprite", "Sprites/Props/ClothCover"},
          {"Level_39/Oven/Picture", "sprite", "Sprites/Props/BakeryOven"}, {"Level_39/Dough", "active", off}}},
        {39, "the lifted cloth shows the dough and the level goes on", "tap Level_39/Cloth\nwait 0.5\n",
         Outcome::Playing,
         {{"Level_39/Cloth", "active", off}, {"Level_39/Dough", "active", on}, {"Level_39/ClothFolded", "active", on}}},
        {39, "the kneaded dough is smooth", WinningLines(39), Outcome::Won,
         {{"Level_39/Dough", "sprite", "Sprites/Props/Dough_smooth"}}},
        {40, "the head rolls back off the little snowball, which only shrinks when pinched",
         "drag Level_40/Head Level_40/Snowball 0.4\nwait 0.5\npinch Level_40/Snowball 0.5\nwait 0.3\n", Outcome::Playing,
         {{"Level_40/Head", "world", {3.0, -6.6, 0}}, {"Level_40/Snowball", "active", on}, {"Level_40/Stage2", "active", off}}},
        {40, "the spread snowball becomes the body", "pinch Level_40/Snowball 4 0.5\nwait 0.3\n", Outcome::Playing,
         {{"Level_40/Snowball", "active", off}, {"Level_40/Stage2", "active", on}}},
        {41, "the basket only wobbles and an upward swipe does not fold the parasol",
         "tap Level_41/Basket\ndrag Level_41/CanopyFrom 500 1100 0.3\nwait 1\n", Outcome::Playing,
         {{"Level_41/Parasol/Canopy", "scale", {1, 1, 1}}}},
        {42, "with a bare hook the rod does nothing", "tap Level_42/RodFrom\ndrag Level_42/RodFrom Level_42/RodTo 0.3\nwait 1\n",
         Outcome::Playing, {{"Level_42/Rod", "active", on}, {"Level_42/RodBaited", "active", off}}},
        {42, "the bait tin puts the float on the water", "tap Level_42/BaitTin\nwait 0.3\n", Outcome::Playing,
         {{"Level_42/Rod", "active", off}, {"Level_42/RodBaited", "active", on}, {"Level_42/BootOut", "active", off}}},
        {42, "after a loss the boot is out of the water and the level can still be won",
         ReadFile(LevelFile(42, ".lose.play")) + "wait 2.5\n" + WinningLines(42), Outcome::Won,
         {{"Level_42/Shadow", "active", off}, {"Level_42/BootOut", "active", on}}},
        {43, "a tap or a spread does not fit the elephant in", "tap Level_43/Elephant\npinch Level_43/Elephant 1.2\nwait 0.5\n",
         Outcome::Playing, {{"Level_43/Elephant", "active", on}, {"Level_43/Stage2", "active", off}}},
        {43, "the camera's body and lens only wobble, and settle back on the tripod",
         "tap Level_43/Camera\nwait 0.5\n", Outcome::Playing,
         {{"Level_43/Camera", "world", {3.4, -5.3, 0}}, {"Level_43/Stage2", "active", off}}},
        {21, "the door pushed the wrong way gives a little and springs back shut",
         "drag Level_21/Door 1000 885 0.3\nwait 0.5\n", Outcome::Playing, {{"Level_21/Door", "world", {1.5, -0.75, 0}}}},
        {43, "the elephant pinched to fit opens the second stage", "pinch Level_43/Elephant 0.3 0.5\nwait 0.3\n",
         Outcome::Playing, {{"Level_43/Elephant", "active", off}, {"Level_43/Stage2", "active", on}}},
        {44, "a tap or a leftward swipe only swings the piñata",
         "tap Level_44/PinataFrom\ndrag Level_44/PinataTo Level_44/PinataFrom 0.3\nwait 1\n", Outcome::Playing,
         {{"Level_44/PinataSwing/Pinata", "active", on}, {"Level_44/Balloons", "active", on}}},
        {44, "after a loss the balloons float out of reach and the level can still be won",
         ReadFile(LevelFile(44, ".lose.play")) + "wait 2.5\n" + WinningLines(44), Outcome::Won,
         {{"Level_44/Balloons", "active", off}, {"Level_44/BalloonsHigh", "active", on}}},
        {45, "the moon only wobbles and a sun let go in the sky flies back",
         "tap Level_45/Moon\nwait 0.5\ndrag Level_45/Sun 540 1500 0.4\nwait 0.6\n", Outcome::Playing,
         {{"Level_45/Sun", "world", {-1.8, 4.6, 0}}, {"Level_45/Moon", "active", on}}},
        {45, "the sun snaps behind the hills and the night comes", WinningLines(45), Outcome::Won,
         {{"Level_45/Sun", "world", {-1.0, -1.2, 0}}, {"Level_45/Sun", "active", off},
          {"Level_45/Poses/Win/Sky", "active", on}}},
        {45, "after a loss the bucket lies empty and the level can still be won",
         ReadFile(LevelFile(45, ".lose.play")) + "wait 2.5\n" + WinningLines(45), Outcome::Won,
         {{"Level_45/Bucket", "active", off}, {"Level_45/BucketEmpty", "active", on}}},
        {46, "a tap on Bun or on the peeking glasses, or a push upwards, leaves Bun sitting on them",
         "tap Level_46/Bun/From\nwait 0.5\ntap Level_46/Peeking\nwait 0.5\ndrag Level_46/Bun/From 700 1000 0.3\nwait 1\n",
         Outcome::Playing,
         {{"Level_46/Bun", "world", {1.6, -3.35, 0}}, {"Level_46/Peeking", "active", on}, {"Level_46/Glasses", "active", off}}},
        {46, "Bun shooed off the sofa hops onto the rug, the glasses lie there and the bought hint points at them",
         "tap @hud.hint\nwait 7\ndrag Level_46/Bun/From Level_46/RugSpot 0.3\nwait 0.6\n", Outcome::Playing,
         {{"Level_46/Bun", "world", {-0.6, -6.6, 0}}, {"Level_46/Peeking", "active", off}, {"Level_46/Glasses", "active", on},
          {"Level_46/Hints/Hint/Take", "active", on}, {"Level_46/Hints/Hint/Shoo", "active", off}}},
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

// Plays every row of the table through the binary and checks its looks, its outcome and its log.
// All rows belong to one test, so a failed EXPECT lets the remaining rows run while a failed
// ASSERT ends the test at that row.
TEST(LevelBehaviours, EachLevelDoesWhatItsDesignSays) {
    for (const Behaviour& b : Behaviours()) {
        // Lives until the end of the loop body and adds the level and the description to each
        // failure reported in it.
        SCOPED_TRACE("level " + std::to_string(b.level) + ": " + b.what);
        const std::string dataDir = testsupport::MakeTempDir("tapstory-level");
        // The opening wait stands for the level's start steps, which the rows leave out.
        // WinningLines drops it for the same reason.
        std::string script = "wait 0.5\n" + b.script;
        // One get for each look, in table order, so the answer to look i is the i-th of this
        // block.
        for (const Look& l : b.looks) script += "get " + l.target + "\n";
        // These three commands must stay last and in this order, because the indexes below count
        // back from the end: quit is at size - 1, log at size - 2 and state at size - 3.
        script += "state\nlog\nquit\n";
        auto r = testsupport::RunProcess(
            {TAPSTORY_BINARY, "--headless", "--level", std::to_string(b.level), "--script", "-", "--data-dir", dataDir},
            script);
        // Removed as soon as the process has ended and before the first check, so a fatal
        // assertion further down does not leave the directory behind.
        std::filesystem::remove_all(dataDir);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::vector<json> lines = Lines(r.out);
        // Guards the unsigned subtractions below: with fewer answers than looks plus three, the
        // index of the first look would wrap around.
        ASSERT_GE(lines.size(), b.looks.size() + 3);
        // Index of the answer to the first get. With 12 answers and 2 looks it is 12 - 3 - 2 = 7,
        // so the looks are at 7 and 8, the state at 9, the log at 10 and quit at 11. The length of
        // the row's own script does not matter.
        const std::size_t first = lines.size() - 3 - b.looks.size();
        for (std::size_t i = 0; i < b.looks.size(); ++i) {
            const Look& l = b.looks[i];
            const json& got = lines[first + i];
            // The message gives the target, the field and the value that came back, since a failed
            // Same alone would only print false.
            EXPECT_TRUE(Same(got[l.field], l.value)) << l.target << "." << l.field << " is " << got[l.field];
        }
        // The state is asked after the looks, with no wait in between, so both describe the same
        // stage of the level.
        const json& level = lines[lines.size() - 3]["level"];
        EXPECT_EQ(level["id"], b.level);
        // Together with the next check this covers all three outcomes: Won needs true and false,
        // Lost needs false and true, and Playing needs both to be false.
        EXPECT_EQ(level["IsWin"], b.outcome == Outcome::Won) << level;
        EXPECT_EQ(level["IsLose"], b.outcome == Outcome::Lost) << level;
        // The log is the second answer from the end. An error logged anywhere in the run fails the
        // row, even when its looks and outcome are right.
        for (const json& l : lines[lines.size() - 2]["lines"]) EXPECT_NE(l.value("level", ""), "error") << l;
    }
}
