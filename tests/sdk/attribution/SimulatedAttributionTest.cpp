// Simulated attribution keeps what it was given, in memory and in the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/sdk/SdkFixture.h"

namespace {

// Sends a push token, two events and one ad revenue through simulated attribution and expects each
// of them both from its getters and in attribution.jsonl.
class Attribution : public testsupport::SdkTest {};

TEST_F(Attribution, RecordsTokenEventsAndAdRevenue) {
    auto& a = Make().Attribution();
    a.SetPushToken("push-1");
    a.TrackEvent({"abc123", std::nullopt, ""});
    a.TrackEvent({"imp456", 0.02, "USD"});
    a.TrackAdRevenue({"applovin_max_sdk", 0.02, "USD", "SimNetworkA", "unit-1", "hint"});
    EXPECT_EQ(a.PushToken(), "push-1");
    ASSERT_EQ(a.Events().size(), 2u);
    EXPECT_EQ(a.Events()[1].revenue, 0.02);
    ASSERT_EQ(a.AdRevenues().size(), 1u);
    EXPECT_EQ(a.AdRevenues()[0].placement, "hint");

    std::ifstream in(std::filesystem::path(dir) / "attribution.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    // One line per call in call order: the token, two events, the ad revenue. The first event has
    // no revenue, so its line leaves the key out and does not write zero or null.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["pushToken"], "push-1");
    EXPECT_FALSE(lines[1].contains("revenue"));
    EXPECT_EQ(lines[2]["currency"], "USD");
    EXPECT_EQ(lines[3]["network"], "SimNetworkA");
}

}  // namespace
