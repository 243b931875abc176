// Every shipped level played through the real binary with the scripts that
// sit beside its template: the winning script must win it, the losing one lose it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Process.h"

using nlohmann::json;

namespace {

constexpr int kLevels = 8;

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

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlays, testing::Range(1, kLevels + 1),
                         [](const testing::TestParamInfo<int>& p) { return "Level_" + std::to_string(p.param); });
