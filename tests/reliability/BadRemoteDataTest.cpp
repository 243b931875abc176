// Remote data the game cannot use, against the real binary and a server on
// 127.0.0.1 that this test runs: a remote configuration larger than a fetch
// takes or one that stalls, and house ads whose video is no video, is larger
// than a download takes, or whose entry is very long. The game logs why, keeps
// its defaults, stores nothing half-made, and quits in order without waiting
// for the server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tests/support/BinaryFixture.h"
#include "tests/support/Interactive.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Remote values whose one value nests 50,000 arrays deep.
std::string DeepValues() {
    constexpr int kDepth = 50'000;
    return "{\"ad_timeout\": " + std::string(kDepth, '[') + "1" + std::string(kDepth, ']') + "}";
}

class BadRemoteData : public testsupport::BinaryTest {
protected:
    void SetUp() override {
        BinaryTest::SetUp();
        // Two megabytes of remote values: more than a fetch takes.
        server.Get("/remote/big.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"ad_timeout\": \"25\", \"pad\": \"" + std::string(2 << 20, 'x') + "\"}", "application/json");
        });
        // The start of an answer, then nothing until the test ends.
        server.Get("/remote/stall.json", [this](const httplib::Request&, httplib::Response& res) {
            ++stalledFetches;
            res.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
                sink.write("{\"ad_timeout\": ", 15);
                while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return false;
            });
        });
        // 300 KB of arrays nested 50,000 deep, under the fetch's 1 MB.
        server.Get("/remote/deep.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(DeepValues(), "application/json");
        });
        server.Get(R"(/video/text\d\.mp4)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>this is not a video</html>\n", "video/mp4");
        });
        // Beyond the 32 MB a house-ad video may take.
        server.Get("/video/big.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(33u << 20, 'v'), "video/mp4");
        });
        port = testsupport::ServeLocally(server, thread);
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        stopping = true;
        testsupport::StopServing(server, thread);
        BinaryTest::TearDown();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Settings of the simulated services whose remote values come from `path` of this server. A fetch
    // may take a day, so only the game can end one before the server does.
    std::string SdkConfig(const std::string& path) const {
        const std::string file = dataDir + "/sdk.json";
        std::ofstream(file) << json{{"remoteConfig", {{"url", Url(path)}, {"fetchTimeout", 86400}}}}.dump();
        return file;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> stalledFetches{0};
};

TEST_F(BadRemoteData, ARemoteConfigurationTooLargeOrStalledKeepsTheDefaultsAndTheGameQuitsAtOnce) {
    for (const char* path : {"/remote/big.json", "/remote/stall.json"}) {
        SCOPED_TRACE(path);
        const bool stalls = std::string(path) == "/remote/stall.json";
        testsupport::Interactive game(
            {TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir, "--sdk-config", SdkConfig(path)});
        EXPECT_EQ(game.Ask("setpref FirstOpenKey int 0")["ok"], true);
        if (stalls) {
            // The fetch hangs on its own thread; the game plays on meanwhile.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return stalledFetches > 0; },
                                               [&] { EXPECT_EQ(game.Ask("wait 0.1")["ok"], true); }))
                << "the fetch never reached the server";
            for (int i = 0; i < 20; ++i) EXPECT_EQ(game.Ask("wait 0.5")["ok"], true);
        } else {
            EXPECT_TRUE(game.WaitForLog("Fetch encountered an error."));
        }
        EXPECT_EQ(game.Ask("state")["ok"], true);
        game.Ask("log");
        EXPECT_FALSE(game.Logged("Remote data loaded and ready")) << "nothing was applied";
        // The server holds a stalled fetch until the test ends and the fetch itself would wait a day,
        // so a game that ends at all has cut it short.
        EXPECT_EQ(game.Quit(), 0) << "quitting waited for the server";
    }
}

// Nesting deeper than any reader allows, served, in the remote file or in the
// settings file itself: refused with an error naming the source, every start.
TEST_F(BadRemoteData, RemoteDataNestedTooDeepIsRefusedNamingItsSource) {
    const std::string deepFile = dataDir + "/deep.json";
    std::ofstream(deepFile) << DeepValues();
    const std::string fileConfig = dataDir + "/sdk-file.json";
    std::ofstream(fileConfig) << json{{"remoteConfig", {{"file", deepFile}}}}.dump();
    const std::string deepConfig = dataDir + "/sdk-deep.json";
    std::ofstream(deepConfig) << "{\"remoteConfig\": " << std::string(50'000, '[') << std::string(50'000, ']') << "}";
    struct Case {
        const char* name;
        std::string config;
        std::string source;  // what the error line names
    };
    const Case cases[] = {
        {"served", SdkConfig("/remote/deep.json"), "/remote/deep.json"},
        {"in the remote file", fileConfig, deepFile},
        {"the settings file", deepConfig, deepConfig},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Interactive game(
            {TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir, "--sdk-config", c.config});
        EXPECT_EQ(game.Ask("setpref FirstOpenKey int 0")["ok"], true);
        EXPECT_TRUE(game.WaitForLog("nested deeper than 64 levels"));
        EXPECT_TRUE(game.Logged(c.source)) << "the error names " << c.source;
        EXPECT_EQ(game.Ask("restart")["ok"], true) << "and the next start too";
        EXPECT_EQ(game.Ask("wait 1")["ok"], true);
        EXPECT_EQ(game.Quit(), 0);
    }
}

TEST_F(BadRemoteData, HouseAdsThatAreNoVideoTooLargeOrVeryLongLeaveNothingHalfMade) {
    const std::string longName(100'000, 'n');
    const std::string longId(5'000, '9');
    const std::string list = "1-" + Url("/video/text1.mp4") + "-https://store.example/1-Not a video;2-" +
                             Url("/video/big.mp4") + "-https://store.example/2-Too large;3-" + Url("/video/text3.mp4") +
                             "-https://store.example/3-" + longName + ";" + longId + "-" + Url("/video/text1.mp4") +
                             "-https://store.example/4-Long id";
    testsupport::Interactive game({TAPSTORY_BINARY, "--headless", "--script", "-", "--data-dir", dataDir});
    EXPECT_EQ(game.Ask("setpref FirstOpenKey int 0")["ok"], true);
    // The list arrives with the first fetch and the three downloads run.
    EXPECT_EQ(game.Ask("remote ad_inhouse " + list)["ok"], true);
    EXPECT_TRUE(game.WaitForLog("larger than")) << "the video beyond the cap is refused";
    EXPECT_TRUE(game.Logged("its id is not a number", "warning")) << "the entry with the long id";
    EXPECT_TRUE(game.WaitForLog("Completed Download!", 2));
    const json prefs = game.Ask("prefs")["values"];
    // Games 1 and 3 were downloaded (their files are there, whatever is in them); game 2 was refused whole.
    EXPECT_EQ(prefs.value("CROSS_ADS_TOTAL", json())["value"], 3);
    std::set<int> stored;
    for (int i = 0; i < 3; ++i) {
        const std::string key = "CROSS_ADS_INFO" + std::to_string(i);
        if (!prefs.contains(key)) continue;
        const json info = json::parse(prefs[key]["value"].get<std::string>(), nullptr, false);
        ASSERT_TRUE(info.is_object()) << key;
        stored.insert(info.value("id", 0));
        if (info.value("id", 0) == 3) {
            EXPECT_EQ(info.value("gameName", ""), longName) << "a very long name is kept whole";
        }
    }
    EXPECT_EQ(stored, (std::set<int>{1, 3}));
    for (const auto& e : fs::directory_iterator(dataDir)) {
        const std::string f = e.path().filename().string();
        EXPECT_EQ(f.find("cache2"), std::string::npos) << "nothing of the refused video stays: " << f;
    }
    // A later launch's menu offers a house ad whose file is no video: an error, and the game goes on.
    EXPECT_EQ(game.Ask("restart")["ok"], true);
    EXPECT_EQ(game.Ask("wait 8")["ok"], true);
    EXPECT_TRUE(game.WaitForLog("cannot be played"));
    EXPECT_EQ(game.Ask("state")["ok"], true);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
