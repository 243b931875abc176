// The ads and services kit in the running game.
#include <gtest/gtest.h>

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

}  // namespace
