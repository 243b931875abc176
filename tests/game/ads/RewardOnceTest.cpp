// A thousand rewarded videos with random endings (watched, closed early,
// failed to show, no ad at all) through the ad manager and its adapters over
// the simulated SDKs, which call back from their own threads: the caller's
// callback runs exactly once for each watched video and never otherwise.
#include <gmock/gmock.h>

#include "engine/core/Random.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

class RewardOnce : public testsupport::AdsTest {
protected:
    void SetUp() override {
        testsupport::GameTest::SetUp();
        // Short videos and quick loads, so that a thousand shows take seconds of game time.
        sdk::Settings settings = sdk::Settings::Defaults();
        for (auto& ad : settings.ads) {
            ad.startDelay = 0.05;
            ad.loadDelay = 0.05;
            ad.videoSeconds = 0.1;
        }
        services = &engine_->AddSystem<sdk::Services>(*engine_, settings, controls, dataDir_);
    }
};

TEST_F(RewardOnce, EachWatchedVideoPaysExactlyOnceOverAThousandRandomOutcomes) {
    constexpr std::uint64_t kSeed = 20261223;
    engine::Random::Seed(kSeed);
    BuildOnSimulation();
    ASSERT_TRUE(Until([&] { return manager->RewardedAdCollection.Entries().size() == 2; }));
    const sdk::AdOutcome outcomes[] = {sdk::AdOutcome::Reward, sdk::AdOutcome::Skip, sdk::AdOutcome::Fail,
                                       sdk::AdOutcome::NoFill};
    int earned = 0, paid = 0;
    std::map<sdk::AdOutcome, int> seen;
    for (int n = 0; n < 1000; ++n) {
        ASSERT_TRUE(Until([&] { return manager->IsRewardedAdReady(); })) << "video " << n << ", seed " << kSeed;
        const sdk::AdOutcome outcome = outcomes[engine::Random::Range(0, 4)];
        ++seen[outcome];
        controls->QueueAdOutcome(outcome);
        int runs = 0;
        manager->ShowRewardedAd(Callback<>([&runs] { ++runs; }));
        // The decision, the video and its callbacks, then the reload; a random pause after.
        Frame(2);
        ASSERT_TRUE(Until([&] { return !services->Video().Showing(); }, 5)) << "video " << n;
        Frame(12 + engine::Random::Range(0, 12));
        const int expected = outcome == sdk::AdOutcome::Reward ? 1 : 0;
        ASSERT_EQ(runs, expected) << "video " << n << " ended in " << sdk::AdOutcomeName(outcome) << ", seed "
                                  << kSeed;
        ASSERT_EQ(controls->QueuedAdOutcomes(), 0u) << "video " << n << ": its outcome was not used";
        earned += expected;
        paid += runs;
    }
    EXPECT_EQ(paid, earned);
    for (const sdk::AdOutcome o : outcomes) EXPECT_GT(seen[o], 150) << sdk::AdOutcomeName(o);
}

}  // namespace
