// The service commands of the automation contract, through the binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Process.h"

using nlohmann::json;

namespace {

// Each test pipes a script into the binary, run headless, then checks the exit code and the JSON
// it printed. Every script command, `quit` included, answers with one JSON object on its own line,
// so the tests index the parsed answers by the command's position in the script. The fixture gives
// each test a fresh data folder and deletes it afterwards, so a `restart` inside one script works
// on the same folder while separate tests share nothing.
std::vector<json> Answers(const std::string& out) {
    std::vector<json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) v.push_back(json::parse(line));
    return v;
}

class ServiceCommands : public testing::Test {
protected:
    void SetUp() override { dataDir = testsupport::MakeTempDir("tapstory-e2e-sdk"); }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    testsupport::ProcessResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return testsupport::RunProcess(argv, script);
    }
    std::string dataDir;
};

TEST_F(ServiceCommands, AdsQueueOutcomesThatOutliveARestart) {
    // The count adds up over commands: 1, then 1 + 3 = 4, and 4 + 2 = 6 after the restart. Index 2
    // is the answer of `restart` itself.
    auto r = Run("ads reward\nads skip 3\nrestart\nads nofill 2\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto a = Answers(r.out);
    ASSERT_EQ(a.size(), 5u) << r.out;
    EXPECT_EQ(a[0], json::parse(R"({"cmd":"ads","ok":true,"queued":1})"));
    EXPECT_EQ(a[1]["queued"], 4);
    EXPECT_EQ(a[3]["queued"], 6);
}

TEST_F(ServiceCommands, BadArgumentsFailWithAReason) {
    // A failed command does not stop the script: all seven lines answer, and the failures show up
    // in the exit code at the end.
    auto r = Run("ads\nads maybe\nads reward 0\nads reward x\nnetwork sideways\nremote\nquit\n");
    EXPECT_EQ(r.exitCode, 1);
    auto a = Answers(r.out);
    ASSERT_EQ(a.size(), 7u) << r.out;
    // Stops before index 6, which is the answer to `quit`.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(a[i]["ok"].get<bool>()) << a[i];
        EXPECT_TRUE(a[i].contains("error")) << a[i];
    }
}

TEST_F(ServiceCommands, NetworkAndOfflineSetTheReachabilityTheGameSees) {
    auto r = Run("network off\nnetwork on\nquit\n");
    auto a = Answers(r.out);
    ASSERT_EQ(a.size(), 3u) << r.out;
    EXPECT_EQ(a[0], json::parse(R"({"cmd":"network","ok":true,"reachable":false})"));
    EXPECT_EQ(a[1]["reachable"], true);
    // --offline holds across a restart until the script says otherwise.
    r = Run("log\nrestart\nlog\nnetwork on\nrestart\nlog\nquit\n", {"--offline"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    a = Answers(r.out);
    ASSERT_EQ(a.size(), 7u) << r.out;
    auto unreachable = [](const json& log) {
        for (const auto& l : log["lines"])
            if (l["text"] == "The network reports unreachable") return true;
        return false;
    };
    EXPECT_TRUE(unreachable(a[0])) << a[0];
    EXPECT_TRUE(unreachable(a[2])) << a[2];
    // `network on` outlives the second restart and so overrides --offline. This also needs the
    // last `log` not to repeat the lines the earlier ones showed.
    EXPECT_FALSE(unreachable(a[5])) << a[5];
}

TEST_F(ServiceCommands, RemoteAndEventsAnswer) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // binary starts.
    std::ofstream(std::filesystem::path(dataDir) / "sdk.json") << R"({"ads": {"mediation1": {"revenue": "x"}}})";
    auto r = Run("remote ad_inhouse 1-http://a/v.mp4-http://a/g-Game One\nevents\nlog\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto a = Answers(r.out);
    ASSERT_EQ(a.size(), 4u) << r.out;
    EXPECT_TRUE(a[0]["ok"].get<bool>());
    EXPECT_EQ(a[1], json::parse(R"({"cmd":"events","ok":true,"events":[]})"));
    // The data folder's sdk.json was read: its bad value is reported.
    bool warned = false;
    for (const auto& l : a[2]["lines"])
        warned = warned || l["text"].get<std::string>().find("revenue") != std::string::npos;
    EXPECT_TRUE(warned) << a[2];
}

TEST_F(ServiceCommands, AMissingSdkConfigIsAnErrorLineNotAFailedStart) {
    auto r = Run("log\nquit\n", {"--sdk-config", dataDir + "/absent.json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto a = Answers(r.out);
    // An assertion, because a[0] is read next.
    ASSERT_FALSE(a.empty());
    bool error = false;
    for (const auto& l : a[0]["lines"]) error = error || l["level"] == "error";
    EXPECT_TRUE(error) << a[0];
}

}  // namespace
