// Broken content and broken scripts against the real binary. A start-up
// resource that does not load (the game scene, or the level `--level` names)
// stops the start with exit status 2 and an error that names the file, the
// JSON path and the reason; a script's unknown commands and targets fail
// their command (exit status 1) and the game carries on. Never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/BinaryFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// `depth` times `open`, then `middle`, then `depth` times `close`.
std::string Nested(int depth, const std::string& open, const std::string& middle, const std::string& close) {
    // Built in a loop, so the depth costs no stack here. Nested(2, "[", "x", "]") gives "[[x]]".
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += middle;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Each test gets a resource folder of its own, which it fills with broken files and can pass to
// the binary through --resources. The folder is removed again before the base class tears down.
class BadContent : public testsupport::BinaryTest {
protected:
    void SetUp() override {
        BinaryTest::SetUp();
        resources = testsupport::MakeTempDir("tapstory-resources");
    }
    void TearDown() override {
        fs::remove_all(resources);
        BinaryTest::TearDown();
    }
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = fs::path(resources) / path;
        // The parent folders are made first, because opening a stream for "Levels/Level_1.json"
        // does not create "Levels".
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is
        // written out before the binary is started.
        std::ofstream(file) << text;
    }
    std::string resources;
};

TEST_F(BadContent, AStartUpTemplateThatDoesNotLoadExitsTwoNamingFilePathAndReason) {
    // A row gives the files to write, the flags that make the binary load them and the pieces its
    // error output must contain. A JSON path counts array elements from 0: /children/0/position/0
    // is the first coordinate of the first child.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> flags;
        std::vector<std::string> errorHas;
    } cases[] = {
        {"unknown field of a level",
         {{"Levels/Level_1.json", R"({ "name": "Level_1", "components": [ { "type": "Level", "colour": 3 } ] })"}},
         {"--level", "1"},
         {"Levels/Level_1.json", "/components/0/colour", "unknown field 'colour' of Level"}},
        {"broken reference",
         {{"Levels/Level_2.json",
           R"({ "name": "Level_2", "components": [ { "type": "Level", "poseWin": { "ref": "Poses/Nowhere" } } ] })"}},
         {"--level", "2"},
         {"Levels/Level_2.json", "/components/0/poseWin", "no object at path 'Poses/Nowhere'"}},
        {"cycle of nested templates",
         {{"Levels/Level_3.json", R"({ "name": "Level_3", "children": [ { "template": "Common/LoopA" } ] })"},
          {"Common/LoopA.json", R"({ "name": "A", "children": [ { "template": "Common/LoopB" } ] })"},
          {"Common/LoopB.json", R"({ "name": "B", "children": [ { "template": "Common/LoopA" } ] })"}},
         {"--level", "3"},
         {"Levels/Level_3.json", "nested templates form a cycle: Common/LoopA -> Common/LoopB -> Common/LoopA"}},
        {"malformed level",
         {{"Levels/Level_4.json", "{ \"name\": \"Level_4\", "}},
         {"--level", "4"},
         {"Levels/Level_4.json", "malformed JSON"}},
        // Deep enough to overflow the stack of anything that walks it level by level.
        {"children nested 50,000 deep",
         {{"Levels/Level_5.json",
           R"({ "name": "Level_5", "children": )" + Nested(50'000, R"([{ "children": )", "[]", " }]") + " }"}},
         {"--level", "5"},
         {"Levels/Level_5.json", "nested deeper than 256 levels"}},
        {"a position beyond a float",
         {{"Levels/Level_6.json",
           R"({ "name": "Level_6", "children": [ { "name": "Far", "position": [1e39, -1e300, 0] } ] })"}},
         {"--level", "6"},
         {"Levels/Level_6.json", "/children/0/position/0", "finite number"}},
        {"a position a million units away",
         {{"Levels/Level_7.json",
           R"({ "name": "Level_7", "children": [ { "name": "Far", "position": [1, -2e6, 0] } ] })"}},
         {"--level", "7"},
         {"Levels/Level_7.json", "/children/0/position", "within -1e6 to 1e6"}},
        {"a number beyond a double",
         {{"Levels/Level_8.json", R"({ "name": "Level_8", "children": [ { "name": "Huge", "scale": 1e400 } ] })"}},
         {"--level", "8"},
         {"Levels/Level_8.json", "malformed JSON", "1e400"}},
        {"a scale a million times the size",
         {{"Levels/Level_8.json", R"({ "name": "Level_8", "children": [ { "name": "Huge", "scale": [1, 3e6] } ] })"}},
         {"--level", "8"},
         {"Levels/Level_8.json", "/children/0/scale", "within -1e6 to 1e6"}},
        {"a component's number beyond a float",
         {{"Levels/Level_9.json",
           R"({ "name": "Level_9", "children": [ { "name": "Cup", "components": [ { "type": "HandleDragDrop", "scaleFactor": 1e39 } ] } ] })"}},
         {"--level", "9"},
         {"Levels/Level_9.json", "/children/0/components/0/scaleFactor", "finite number"}},
        {"unknown component in the game scene",
         {{"Scenes/Game.json",
           R"({ "name": "Game", "children": [ { "name": "X", "components": [ { "type": "Teleporter" } ] } ] })"}},
         {},
         {"Scenes/Game.json", "/children/0/components/0/type", "unknown component type 'Teleporter'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(resources);
        fs::create_directories(resources);
        for (const auto& [path, text] : c.files) Write(path, text);
        std::vector<std::string> flags = {"--resources", resources};
        flags.insert(flags.end(), c.flags.begin(), c.flags.end());
        // The commands are there to be left unrun: had the start gone through, "state" would have
        // printed a line, and the output is required to be empty.
        auto r = Run("state\nquit\n", flags);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // A signal other than 0 would mean that the process was killed, for instance by a stack
        // overflow on the deeply nested level, instead of exiting by itself.
        EXPECT_EQ(r.signal, 0);
        for (const auto& part : c.errorHas) EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << "no command ran: " << r.out;
    }
}

TEST_F(BadContent, UnknownCommandsAndTargetsFailTheirLineAndTheRestRuns) {
    const std::string longLine(200000, 'x');
    // An array and not a pointer, so that sizeof counts past the NUL inside the key. The octal
    // escape ends before the "x", which is no octal digit. A reader that cut the key at the NUL
    // would store 777 under CoinKey.
    constexpr char kNulKey[] = "setpref CoinKey\0x int 777\n";
    // Each command answers with one line, and the checks below find an answer by its position. The
    // first 25 commands must be refused; the five from "frames 2" on must work. A command added or
    // moved here changes the indices used below.
    const std::string script = std::string("teleport 3 4\n") +  // unknown command
                               "tap @no.such.id\n"              // unknown automation id
                               "tap Game/Nowhere/Deep\n"        // unknown path
                               "get @\n"                        // an empty id
                               "drag @a @b 0.3\n"               // unknown targets
                               "press 1e400 5\n"                // a point beyond any screen
                               "pinch Game 0 0.5\n"             // a factor of nothing
                               "wait nan\n"                     // not a number
                               "frames -1\n"                    // negative frames
                               "setpref K\n"                    // too few words
                               "ads everything 3\n"             // unknown outcome
                               "clock 2026-02-30T10:00:00Z\n"   // no such day
                               "clock 1969-12-31T23:59:59Z\n"   // before the clock's years
                               "clock +1e15\n"                  // past the year 9999
                               "clock +1e308\n"                 // past any arithmetic
                               "clock -1e308\n"
                               "tap 1e308 1e308\n"  // points far from any screen
                               "drag 0 0 1e308 1e308\n"
                               "path 0 0 20 20 1e308 1e308\n"
                               "press -11000 0\n" +
                               std::string(kNulKey, sizeof kNulKey - 1) +  // keys with control characters
                               "setpref Coin\x01Key int 777\n"
                               "release\n"           // nothing pressed
                               + longLine + "\n" +   // one very long word
                               "\x01\x02\xff\xfe\n"  // bytes that are no text
                               "frames 2\n"
                               "restart\n"  // the refused keys were not stored under a shorter name either
                               "state\n"
                               "prefs\n"
                               "quit\n";
    auto r = Run(script, {"--level", "1"});
    // Status 1 stays although the last five commands succeed: one failed command is enough to set
    // it.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.signal, 0);
    const auto lines = testsupport::JsonLines(r.out);
    // Must equal the number of commands before "frames 2", since the later answers are found by
    // counting on from it: frames at +0, restart at +1, state at +2, prefs at +3 and quit at +4.
    constexpr std::size_t kRefused = 25;
    ASSERT_EQ(lines.size(), kRefused + 5) << r.out;
    for (std::size_t i = 0; i < kRefused; ++i) {
        EXPECT_EQ(lines[i]["ok"], false) << lines[i].dump();
        // A refusal has to give a reason in words, not just a false "ok".
        EXPECT_TRUE(lines[i]["error"].is_string() && !lines[i]["error"].get<std::string>().empty()) << lines[i].dump();
    }
    EXPECT_EQ(lines[0]["error"], "unknown command 'teleport'");
    EXPECT_NE(lines[1]["error"].get<std::string>().find("no.such.id"), std::string::npos) << "the target is named";
    EXPECT_NE(lines[2]["error"].get<std::string>().find("Game/Nowhere/Deep"), std::string::npos);
    EXPECT_EQ(lines[kRefused]["ok"], true) << "the game carries on";
    EXPECT_EQ(lines[kRefused + 1]["ok"], true) << lines[kRefused + 1].dump();
    // Taken after the restart, so the level and the coins shown here also reflect what was stored
    // by the lines before.
    const json& state = lines[kRefused + 2];
    ASSERT_EQ(state["ok"], true);
    ASSERT_TRUE(state["level"].is_object()) << state.dump();
    EXPECT_EQ(state["level"]["id"], 1);
    EXPECT_EQ(state["coins"], 0) << "a key with a NUL byte is no other key";
    const json& prefs = lines[kRefused + 3];
    // The length of 2 is needed: built from the literal alone, the set would end at its leading
    // NUL and be empty, and the search could never find anything.
    for (const auto& [key, value] : prefs["values"].items())
        EXPECT_EQ(key.find_first_of(std::string("\0\x01", 2)), std::string::npos)
            << "a key with a control character was stored";
    EXPECT_EQ(lines[kRefused + 4]["ok"], true);
}

TEST_F(BadContent, AScriptThatCannotBeReadExitsTwo) {
    // The process is started directly with an empty input, because the script is named by a flag
    // here and not fed in as text. SetUp has made the resource folder but nothing has been written
    // to it, so missing.play does not exist.
    auto r = testsupport::RunProcess({TAPSTORY_BINARY, "--headless", "--script", resources + "/missing.play",
                                      "--data-dir", dataDir},
                                     "");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("missing.play"), std::string::npos) << r.err;
    // A folder is a case apart from a missing file: on Linux it can be opened for reading, and
    // only the read itself fails. The test asks just for a failing status and an ordinary exit,
    // not for status 2.
    r = testsupport::RunProcess({TAPSTORY_BINARY, "--headless", "--script", resources, "--data-dir", dataDir}, "");
    EXPECT_NE(r.exitCode, 0) << "a folder is no script";
    EXPECT_EQ(r.signal, 0);
}

}  // namespace
