// The ads and services kit in the running game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/BinaryFixture.h"

using nlohmann::json;

namespace {

class AdsServices : public testsupport::BinaryTest {};

bool HasEvent(const json& answer, const std::string& name) {
    for (const auto& e : answer["events"])
        if (e["name"] == name) return true;
    return false;
}

// The load of level 1 is reported once the analytics service has started.
TEST_F(AdsServices, EventsListTheLevelLoad) {
    auto r = Run("events\nwait 2\nevents\nquit\n", {"--resources", TAPSTORY_TEST_FIXTURES, "--level", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = testsupport::JsonLines(r.out);
    ASSERT_EQ(a.size(), 4u) << r.out;
    EXPECT_FALSE(HasEvent(a[0], "LevelLoaded_01")) << "held until the service has started";
    EXPECT_TRUE(HasEvent(a[2], "LevelLoaded_01")) << a[2];
    EXPECT_NE(r.err.find("Load Level 01"), std::string::npos);
    EXPECT_NE(testsupport::ReadFile(dataDir + "/analytics.jsonl").find("LevelLoaded_01"), std::string::npos);
}

// Every network starts and keeps a rewarded ad loaded; the remote values are applied.
TEST_F(AdsServices, NetworksFillAndRemoteValuesAreApplied) {
    auto r = Run("remote backup_network 1\nremote ad_timeout x\nwait 4\nlog\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = testsupport::JsonLines(r.out);
    ASSERT_EQ(a.size(), 5u) << r.out;
    std::string lines;
    for (const auto& l : a[3]["lines"]) lines += l["text"].get<std::string>() + "\n";
    for (const char* expected :
         {"Zelko Ads initialization complete.", "Ad Loaded: Rewarded_Android", "Rewarded ad loaded with response : ",
          "OnRewardedAdLoaded", "Fetch completed successfully!", "key: backup_network - 1",
          "Remote value of ad_timeout is not a whole number: 'x'; skipped", "SubscribeAsync completed"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
}

// The ads test panel, in a copy of the game scene with testMode on (the shipped
// scene keeps it off): each tool button opens its own SDK's debugging tool, and
// the last button puts the panel away.
TEST_F(AdsServices, TheTestPanelsButtonsOpenEachSdksDebuggingTool) {
    std::string scene = testsupport::ReadFile(std::string(TAPSTORY_ASSETS_DIR) + "/Scenes/Game.json");
    const std::string off = "\"testMode\": false";
    ASSERT_NE(scene.find(off), std::string::npos) << "the shipped scene keeps test mode off";
    scene.replace(scene.find(off), off.size(), "\"testMode\": true");
    const std::string res = testsupport::MakeTempDir("tapstory-testmode");
    std::filesystem::create_directories(res + "/Scenes");
    std::ofstream(res + "/Scenes/Game.json") << scene;

    auto r =
        Run("wait 8\nlog\ntap @testmode.max\ntap @testmode.ironsource\ntap @testmode.admob\nlog\n"
            "tap @testmode.close\nframes 1\nget @testmode.max\nquit\n",
            {"--resources", res});
    auto a = testsupport::JsonLines(r.out);
    ASSERT_EQ(a.size(), 10u) << r.out;
    for (std::size_t i = 2; i <= 4; ++i) EXPECT_TRUE(a[i]["ok"]) << a[i];
    std::vector<std::string> lines;
    for (const auto& l : a[5]["lines"]) lines.push_back(l["text"]);
    const std::vector<std::string> expected = {"mediation1: debugging tool opened", "mediation2: debugging tool opened",
                                               "Opening ad Inspector.", "adNetwork: debugging tool opened",
                                               "Ad Inspector opened successfully."};
    std::vector<std::string> tools;
    for (const std::string& l : lines)
        if (std::find(expected.begin(), expected.end(), l) != expected.end()) tools.push_back(l);
    EXPECT_EQ(tools, expected);
    EXPECT_FALSE(a[8]["ok"]) << "the panel is gone: " << a[8];
    EXPECT_EQ(r.exitCode, 1) << "only the last get fails";
    std::filesystem::remove_all(res);

    // The game as shipped has no panel at all.
    auto shipped = testsupport::JsonLines(Run("wait 1\nget @testmode.max\nquit\n").out);
    ASSERT_EQ(shipped.size(), 3u);
    EXPECT_FALSE(shipped[1]["ok"]) << shipped[1];
}

}  // namespace
