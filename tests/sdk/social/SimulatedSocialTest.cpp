// The simulated social-network SDK: a delayed start that may fail, activation only once started.
#include <gtest/gtest.h>

#include "tests/sdk/SdkFixture.h"

namespace {

// Steps engine time past the social SDK's start delay and checks that the start callback arrives
// whether or not the start succeeds, while activations count only after a successful one.
class Social : public testsupport::SdkTest {};

TEST_F(Social, StartsAfterItsDelayAndCallsBackOnTheMainThread) {
    sdk::Settings s = sdk::Settings::Defaults();
    s.social.startDelay = 1;
    auto& social = Make(s).Social();
    testsupport::Calls calls;
    std::vector<bool> hides;
    social.ActivateApp();  // too early: refused
    social.Start([&] { calls.Add("started"); }, [&](bool shown) { hides.push_back(shown); });
    // The two steps straddle the one-second delay: 0.9 is still short of it, and 0.9 + 0.2 = 1.1
    // is past it.
    Seconds(0.9f);
    EXPECT_FALSE(social.IsStarted());
    Seconds(0.2f);
    EXPECT_TRUE(social.IsStarted());
    EXPECT_EQ(calls.Lines(), std::vector<std::string>{"started"});
    EXPECT_TRUE(calls.AllOnMain());
    social.ActivateApp();
    // One, not two: the call made before the start left no trace and was not queued for later.
    EXPECT_EQ(social.Activations(), 1);
    social.SimulateHide(false);
    EXPECT_EQ(hides, std::vector<bool>{false});
}

TEST_F(Social, AFailedStartStillCompletesButNeverStarts) {
    sdk::Settings s = sdk::Settings::Defaults();
    s.social.startFails = true;
    auto& social = Make(s).Social();
    bool completed = false;
    social.Start([&] { completed = true; }, nullptr);
    Seconds(1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(social.IsStarted());
    social.ActivateApp();
    EXPECT_EQ(social.Activations(), 0);
}

}  // namespace
