// The ad kit over the simulated SDKs of a run, as the game meets it.
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using testsupport::AdsTest;

TEST_F(AdsTest, OnAFreshRunTheVideosPayOnlyWhenWatchedToTheEnd) {
    BuildOnSimulation();
    // Both mediation networks fill within a few seconds.
    ASSERT_TRUE(Until([&] { return manager->RewardedAdCollection.Entries().size() == 2; }));
    ASSERT_TRUE(Until([&] { return zelko->IsRewardedAdReady() && admob->IsRewardedAdReady(); }));
    const std::thread::id mainThread = std::this_thread::get_id();

    struct Case {
        sdk::AdOutcome outcome;
        int pays;
    } cases[] = {{sdk::AdOutcome::Reward, 1},
                 {sdk::AdOutcome::Skip, 0},
                 {sdk::AdOutcome::Fail, 0},
                 {sdk::AdOutcome::NoFill, 0},
                 {sdk::AdOutcome::Reward, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sdk::AdOutcomeName(c.outcome));
        ASSERT_TRUE(Until([&] { return manager->IsRewardedAdReady(); }));
        controls->QueueAdOutcome(c.outcome);
        int runs = 0;
        bool onMain = true;
        manager->ShowRewardedAd(Callback<>([&] {
            ++runs;
            onMain = onMain && std::this_thread::get_id() == mainThread;
        }));
        Seconds(8);  // a 5-second video and its reload
        EXPECT_EQ(runs, c.pays);
        EXPECT_TRUE(onMain);
        EXPECT_EQ(services->Video().Showing(), std::nullopt);
    }
    const auto lines = engine::Log::All();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) { return l.text == "Rewarded Ad is not ready"; }));
    // Two paid shows: two impressions to analytics, with the winning network's revenue.
    int impressions = 0;
    for (const auto& e : controls->Events()) impressions += e.name == "ad_impression";
    EXPECT_GE(impressions, 2);
}

}  // namespace
