// The binary driven through its automation contract.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/BinaryFixture.h"

using nlohmann::json;
using testsupport::RunProcess;

namespace {

// Starts the game binary as a child process, feeds it one command per line on standard input, and
// checks the JSON lines it prints, its error text and its exit status. Most tests hand a whole
// script to the fixture's Run and get the result once the process has ended, so answer i belongs
// to command i. The last test forks by hand, because it needs one game still alive while Run
// starts another on the same dataDir.
class CoreCommands : public testsupport::BinaryTest {};

}  // namespace

TEST_F(CoreCommands, WaitPrefsQuitAnswerThreeLinesAndExitZero) {
    auto r = Run("wait 1\nprefs\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // The whole object is compared, so an extra field in this answer fails the test too.
    EXPECT_EQ(lines[0], json::parse(R"({"cmd":"wait","ok":true})"));
    EXPECT_EQ(lines[1]["cmd"], "prefs");
    EXPECT_TRUE(lines[1]["values"].is_object());
    EXPECT_EQ(lines[2]["cmd"], "quit");
}

TEST_F(CoreCommands, RestartKeepsTheStoreAndTheClockCarriesOn) {
    // The indexes below are positions of commands in this script, so adding or removing a line
    // there shifts them. If it can't be opened, the script is empty and the count of 11 fails.
    std::ifstream f(std::string(TAPSTORY_E2E_DIR) + "/restart.play");
    std::stringstream script;
    script << f.rdbuf();
    auto r = Run(script.str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 11u) << r.out;
    const json& before = lines[6]["values"];
    EXPECT_EQ(before["CoinKey"], json::parse(R"({"type":"int","value":120})"));
    EXPECT_EQ(before["Name"], json::parse(R"({"type":"string","value":"Tap Story"})"));
    EXPECT_EQ(before["Volume"], json::parse(R"({"type":"float","value":0.5})"));
    // 23:59:30, a second of frames, then a minute more: past midnight.
    EXPECT_EQ(lines[7]["now"], "2026-12-24T00:00:31+01:00");
    EXPECT_FALSE(lines[9]["values"].contains("Name"));
}

TEST_F(CoreCommands, FailuresAnswerOkFalseAndTheExitStatusIsOne) {
    // Six bad commands stand between two good ones: a refused command doesn't stop the script, so
    // quit still answers, but the exit status becomes 1.
    auto r = Run(
        "frames 2\nsetpref K int notanumber\nsetpref K bool 1\nwait -1\nteleport 3\ntap @nowhere\nclock soon\nquit\n");
    EXPECT_EQ(r.exitCode, 1);
    auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(lines[0]["ok"]);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(lines[i]["ok"]) << lines[i];
        EXPECT_TRUE(lines[i]["error"].is_string());
    }
    EXPECT_EQ(lines[4]["error"], "unknown command 'teleport'");
    EXPECT_TRUE(lines[7]["ok"]);
}

// Every command docs/automation.md lists is served: called bare, each answers
// for itself (most refuse the missing arguments), none as an unknown command.
TEST_F(CoreCommands, EveryCommandOfTheContractIsServed) {
    const std::vector<std::string> commands = {"wait",    "frames",  "tap",        "press",   "move",  "release",
                                               "drag",    "path",    "pinch",      "get",     "state", "prefs",
                                               "setpref", "delpref", "events",     "sounds",  "log",   "clock",
                                               "network",
                                               "ads",     "remote",  "screenshot", "restart", "quit"};
    // Order matters at the end: quit ends the run, so it has to stay last for each command to get
    // its answer.
    std::string script;
    for (const auto& c : commands) script += c + "\n";
    auto r = Run(script);
    auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), commands.size()) << r.out << r.err;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(lines[i]["cmd"], commands[i]);
        // An answer without an error yields "", and rfind from position 0 matches only at the
        // start of the text.
        EXPECT_EQ(lines[i].value("error", "").rfind("unknown command", 0), std::string::npos) << lines[i];
    }
}

TEST_F(CoreCommands, BadFlagsExitTwo) {
    // The first entry spells out its type so that the list's element type can be deduced. The
    // third clock, moved to UTC by its +14:00 offset, falls before year 1.
    for (std::vector<std::string> flags : {std::vector<std::string>{"--clock", "tomorrow"},
                                           {"--clock", "1969-12-31T23:59:59Z"},
                                           {"--clock", "0001-01-01T00:00:00+14:00"},
                                           {"--screen", "wide"},
                                           {"--seed", "-4"},
                                           {"--level", "0"},
                                           {"--level", "51"},
                                           {"--level", "1000"},
                                           {"--resources", "/no/such/folder"},
                                           {"--frobnicate"}}) {
        auto r = Run("quit\n", flags);
        EXPECT_EQ(r.exitCode, 2) << flags[0] << " " << (flags.size() > 1 ? flags[1] : "");
        EXPECT_NE(r.err.find(flags[0]), std::string::npos) << "the error names the flag: " << r.err;
        EXPECT_TRUE(r.out.empty()) << "no command ran: " << r.out;
    }
    auto help = RunProcess({TAPSTORY_BINARY, "--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
}

TEST_F(CoreCommands, ASecondGameOnTheSameDataFolderRefusesToStart) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t first = fork();
    if (first == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        // execl returns only on failure; _exit then ends the child without running the test
        // program's exit handlers.
        execl(TAPSTORY_BINARY, TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With out[1] still open here, the read below would block instead of returning 0 if the child
    // died.
    close(in[0]);
    close(out[1]);
    ASSERT_EQ(write(in[1], "frames 1\n", 9), 9);
    char buf[256];
    // This blocks until the first answer, and the open input pipe then keeps that game waiting for
    // its next command.
    ASSERT_GT(read(out[0], buf, sizeof buf), 0) << "the first game answered, so it holds the folder";

    auto second = Run("quit\n");
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.err.find("another Tapstory is already running"), std::string::npos) << second.err;

    ASSERT_EQ(write(in[1], "quit\n", 5), 5);
    close(in[1]);
    int status = 0;
    // out[0] is closed only after this wait, so the answer to quit still has a reader.
    waitpid(first, &status, 0);
    close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
