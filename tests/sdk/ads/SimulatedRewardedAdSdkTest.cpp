// The simulated rewarded-ad SDKs: start, load, fill, show and how a show ends.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/sdk/SdkFixture.h"

namespace {
using sdk::AdOutcome;
using sdk::AdSdk;
using sdk::ads::ShowCompletion;

// Records every event of the SDKs under test as one text line in `calls`, so a test compares what
// arrived and in which order with a plain list of strings. A test needs services from Make, then
// Listen before Start; a handler set later would miss the "started" line.
class RewardedAds : public testsupport::SdkTest {
protected:
    // Wires an SDK's events to `calls`, one line per event.
    void Listen(sdk::ads::RewardedAdSdk& ad) {
        // The handlers can run on the SDKs' own threads, so they touch nothing but `calls`, which
        // takes its own lock. They capture `this`, which holds because TearDown drops the services
        // before the fixture's members go.
        sdk::ads::RewardedAdEvents e;
        e.started = [this](bool ok, const std::string& err) { calls.Add(ok ? "started" : "start failed: " + err); };
        e.loaded = [this](const std::string& u, double rev) {
            // A stream prints 0.05 as "0.05", where std::to_string would give "0.050000"; the
            // expected lines rely on the short form.
            std::ostringstream s;
            s << "loaded " << u << " " << rev;
            calls.Add(s.str());
        };
        e.loadFailed = [this](const std::string& u, const std::string& err) {
            calls.Add("load failed " + u + ": " + err);
        };
        e.displayed = [this](const std::string& u) { calls.Add("displayed " + u); };
        e.rewardEarned = [this](const std::string& u) { calls.Add("reward " + u); };
        e.showCompleted = [this](const std::string&, ShowCompletion c) {
            calls.Add(c == ShowCompletion::Completed ? "completed" : "skipped");
        };
        e.closed = [this](const std::string& u) { calls.Add("closed " + u); };
        e.showFailed = [this](const std::string& u, const std::string& err) {
            calls.Add("show failed " + u + ": " + err);
        };
        e.revenuePaid = [this](const sdk::ads::PaidRevenue& p) {
            std::ostringstream s;
            s << "paid " << p.network << " " << p.adUnit << " " << p.format << " " << p.placement << " " << p.amount
              << " " << p.currency;
            calls.Add(s.str());
        };
        ad.SetEvents(e);
    }
    // Starts and loads one ad on `which`, ready to show.
    sdk::ads::SimulatedRewardedAdSdk& Loaded(AdSdk which, const sdk::Settings& settings = sdk::Settings::Defaults()) {
        // Make replaces the services of an earlier call, so a reference returned from here is good
        // only until the next Make or the end of the test.
        auto& services = Make(settings);
        auto& ad = services.Ads(which);
        Listen(ad);
        ad.Start("app");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(Until([&] { return ad.IsStarted(); }));
        ad.LoadRewarded("unit");
        EXPECT_TRUE(Until([&] { return ad.IsRewardedReady("unit"); }));
        // Drops the "started" and "loaded" lines, so a test that goes on to show the ad sees only
        // the events of the show.
        calls.Clear();
        return ad;
    }
    testsupport::Calls calls;
};

TEST_F(RewardedAds, ByDefaultEveryNetworkStartsAndFillsWithinTwoSecondsWithDistinctRevenues) {
    auto& services = Make();
    std::vector<double> revenues;
    for (int i = 0; i < 4; ++i) {
        auto& ad = services.Ads(static_cast<AdSdk>(i));
        Listen(ad);
        ad.Start("app");
    }
    Seconds(1.2f);
    for (int i = 0; i < 4; ++i) {
        auto& ad = services.Ads(static_cast<AdSdk>(i));
        EXPECT_TRUE(ad.IsStarted()) << ad.Name();
        ad.LoadRewarded("unit");
    }
    Seconds(1.7f);
    for (int i = 0; i < 4; ++i) {
        auto& ad = services.Ads(static_cast<AdSdk>(i));
        EXPECT_TRUE(ad.IsRewardedReady("unit")) << ad.Name();
        revenues.push_back(ad.settings().revenue);
    }
    EXPECT_GT(revenues[0], revenues[1]);
    EXPECT_GT(revenues[1], revenues[2]);
    EXPECT_GT(revenues[2], revenues[3]);
    // Four SDKs with two events each, "started" and "loaded", all written to the same `calls`.
    EXPECT_EQ(calls.Size(), 8u);
    // This would also hold for an empty list; the count above is what makes it say something.
    EXPECT_FALSE(calls.AnyOnMain()) << "the SDKs call back on their own threads";
}

TEST_F(RewardedAds, NothingArrivesBeforeItsDelayAndLoadsReportTheExpectedRevenue) {
    sdk::Settings s = sdk::Settings::Defaults();
    s.ads[0].startDelay = 2;
    s.ads[0].loadDelay = 3;
    s.ads[0].revenue = 0.05;
    auto& ad = Make(s).Ads(AdSdk::Mediation1);
    Listen(ad);
    ad.Start("app");
    ad.Start("app");  // asking twice starts once
    Seconds(1.9f);
    EXPECT_FALSE(ad.IsStarted());
    // 1.9 + 0.2 = 2.1 seconds, just past the start delay of 2. The load below is bracketed the
    // same way, 2.9 and then 3.1 around its delay of 3, counted from the LoadRewarded call.
    Seconds(0.2f);
    EXPECT_TRUE(ad.IsStarted());
    ad.LoadRewarded("unit");
    Seconds(2.9f);
    EXPECT_FALSE(ad.IsRewardedReady("unit"));
    Seconds(0.2f);
    EXPECT_TRUE(ad.IsRewardedReady("unit"));
    EXPECT_FALSE(ad.IsRewardedReady("another unit"));
    // The whole list is compared, so a second "started" from the repeated Start would fail here.
    EXPECT_EQ(calls.Lines(), (std::vector<std::string>{"started", "loaded unit 0.05"}));
}

TEST_F(RewardedAds, EventsComeOnTheMainThreadWhenAskedTo) {
    auto& ad = Make().Ads(AdSdk::AdNetwork);
    Listen(ad);
    // Set before Start, so that the "started" event is covered as well as "loaded".
    ad.SetEventsOnMainThread(true);
    ad.Start("app");
    ASSERT_TRUE(Until([&] { return ad.IsStarted(); }));
    ad.LoadRewarded("unit");
    // Waits for the recorded lines and not for readiness, so both events have been delivered
    // before their threads are looked at. AllOnMain is true for an empty list, hence the ASSERT.
    ASSERT_TRUE(Until([&] { return calls.Size() == 2; }));
    EXPECT_TRUE(calls.AllOnMain());
}

// Each case spoils one condition and leaves the other two good, so the reason reported can only
// come from that one.
struct LoadFailureCase {
    const char* name;
    bool startFails;
    double fill;
    bool online;
    const char* expected;
};

class LoadFailures : public RewardedAds, public testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailures, FailWithTheirReason) {
    const auto& c = GetParam();
    sdk::Settings s = sdk::Settings::Defaults();
    s.ads[1].startFails = c.startFails;
    s.ads[1].fill = c.fill;
    auto& ad = Make(s).Ads(AdSdk::Mediation2);
    Listen(ad);
    ad.Start("app");
    Seconds(1);
    EXPECT_EQ(ad.IsStarted(), !c.startFails);
    // Switched only after the start has had its second, so in the offline case the SDK is started
    // and it is the load that fails. TearDown clears the override again.
    engine::Reachability::SetOverride(c.online);
    ad.LoadRewarded("unit");
    Seconds(2);
    EXPECT_FALSE(ad.IsRewardedReady("unit"));
    auto lines = calls.Lines();
    // One line for the start, whether it worked or not, and one for the load: a load on an SDK
    // that failed to start is still answered with an event.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string("load failed unit: ") + c.expected);
}

// The case's name becomes part of the test's name, where googletest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoadFailures,
                         testing::Values(LoadFailureCase{"startFailed", true, 1, true, "the SDK has not started"},
                                         LoadFailureCase{"noFill", false, 0, true, "No fill"},
                                         LoadFailureCase{"offline", false, 1, false, "No network connection"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedAds, AWatchedVideoCountsDownOnTheScreenThenRewardsAndCloses) {
    sdk::Settings s = sdk::Settings::Defaults();
    s.ads[0].videoSeconds = 4;
    auto& ad = Loaded(AdSdk::Mediation1, s);
    auto& screen = services->Video();
    ad.ShowRewarded("unit", "hint");
    EXPECT_FALSE(ad.IsRewardedReady("unit")) << "a shown ad is used up";
    Frame();
    auto state = screen.Showing();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->title, "Rewarded video");
    EXPECT_FLOAT_EQ(state->length, 4);
    // The revenue is reported as the video appears, not when it ends. "hint" is the placement
    // passed to ShowRewarded.
    EXPECT_EQ(calls.Lines(),
              (std::vector<std::string>{"displayed unit", "paid SimNetworkA unit REWARDED hint 0.02 USD"}));
    Seconds(2);
    ASSERT_TRUE(screen.Showing());
    // One frame and two seconds of the four have run, so slightly less than 2 is left; the
    // tolerance covers that frame.
    EXPECT_NEAR(screen.Showing()->secondsLeft, 2, 0.05);
    Seconds(2.05f);
    EXPECT_FALSE(screen.Showing());
    auto lines = calls.Lines();
    // Skips the "displayed" and "paid" lines checked above. The reward has to come before the
    // close.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{"reward unit", "completed", "closed unit"}));
}

struct OutcomeCase {
    const char* name;
    std::vector<AdOutcome> queued;
    // Differs from the queued outcome wherever one is queued, so the events show which of the two
    // was used.
    AdOutcome configured;
    std::vector<std::string> events;  // after the show, in order
};

class ShowOutcomes : public RewardedAds, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(ShowOutcomes, EndAsQueuedElseAsConfigured) {
    const auto& c = GetParam();
    sdk::Settings s = sdk::Settings::Defaults();
    s.ads[3].showOutcome = c.configured;
    s.ads[3].videoSeconds = 2;
    // Queued before the ad is loaded: starting and loading must leave the outcome in place for the
    // show.
    for (AdOutcome o : c.queued) controls->QueueAdOutcome(o);
    auto& ad = Loaded(AdSdk::VideoAds, s);
    ad.ShowRewarded("unit", "spin");
    Seconds(2.5f);
    std::vector<std::string> lines;
    // Leaves out the revenue line, which the expected lists do not carry. rfind with position 0
    // matches only at the start of the line.
    for (auto& l : calls.Lines())
        if (l.rfind("paid", 0) != 0) lines.push_back(l);
    EXPECT_EQ(lines, c.events);
    EXPECT_EQ(controls->QueuedAdOutcomes(), 0u);
    EXPECT_FALSE(services->Video().Showing());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowOutcomes,
    testing::Values(
        OutcomeCase{
            "nothingQueued", {}, AdOutcome::Reward, {"displayed unit", "reward unit", "completed", "closed unit"}},
        OutcomeCase{"queuedSkip", {AdOutcome::Skip}, AdOutcome::Reward, {"displayed unit", "skipped", "closed unit"}},
        OutcomeCase{"queuedFail", {AdOutcome::Fail}, AdOutcome::Reward, {"show failed unit: Simulated show failure"}},
        OutcomeCase{"queuedReward",
                    {AdOutcome::Reward},
                    AdOutcome::Fail,
                    {"displayed unit", "reward unit", "completed", "closed unit"}},
        OutcomeCase{"configuredSkip", {}, AdOutcome::Skip, {"displayed unit", "skipped", "closed unit"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedAds, ClosingEarlyEarnsNothing) {
    auto& ad = Loaded(AdSdk::Mediation1);
    ad.ShowRewarded("unit", "");
    Seconds(1);
    ASSERT_TRUE(services->Video().Showing());
    services->Video().Close();
    EXPECT_FALSE(services->Video().Showing());
    // Runs on well after the close, so a reward arriving late would be caught too.
    Seconds(10);
    EXPECT_EQ(calls.Lines().back(), "closed unit");
    // The search is case-sensitive: the "REWARDED" in a revenue line does not match, only a
    // "reward" event does.
    for (auto& l : calls.Lines()) EXPECT_EQ(l.find("reward"), std::string::npos) << l;
}

TEST_F(RewardedAds, QueuedOutcomesAreUsedInOrderShowAfterShow) {
    controls->QueueAdOutcome(AdOutcome::Skip);
    controls->QueueAdOutcome(AdOutcome::Reward);
    auto& ad = Loaded(AdSdk::Mediation1);
    std::vector<bool> rewarded;
    for (int i = 0; i < 2; ++i) {
        calls.Clear();
        ad.ShowRewarded("unit", "");
        Seconds(6);
        const auto lines = calls.Lines();
        rewarded.push_back(std::find(lines.begin(), lines.end(), "reward unit") != lines.end());
        // A show uses up its ad, so the next round needs a fresh load.
        ad.LoadRewarded("unit");
        ASSERT_TRUE(Until([&] { return ad.IsRewardedReady("unit"); }));
    }
    EXPECT_EQ(rewarded, (std::vector<bool>{false, true}));
}

TEST_F(RewardedAds, NoFillHidesEveryAdForTheFrameOfOneRequestOnly) {
    auto& ad = Loaded(AdSdk::Mediation1);
    auto& other = services->Ads(AdSdk::Mediation2);
    Listen(other);
    other.Start("app");
    Seconds(1);
    other.LoadRewarded("unit");
    Seconds(2);
    controls->QueueAdOutcome(AdOutcome::NoFill, 1);
    controls->QueueAdOutcome(AdOutcome::Reward, 1);
    Frame();  // nobody asked: the no fill waits for a request
    // Asking whether an ad is ready is itself the request that takes the no fill. It then holds
    // for the rest of this frame, so the other SDK has nothing either.
    EXPECT_FALSE(ad.IsRewardedReady("unit"));
    EXPECT_FALSE(other.IsRewardedReady("unit"));
    Frame();
    // The loaded ad was only hidden, not lost: it is back a frame later without another load.
    EXPECT_TRUE(ad.IsRewardedReady("unit"));
    // The no fill has left the queue, while the reward behind it stays, since nothing was shown.
    EXPECT_EQ(controls->PeekAdOutcome(), AdOutcome::Reward);
}

TEST_F(RewardedAds, ShowingWithNothingLoadedFails) {
    auto& ad = Loaded(AdSdk::Mediation1);
    ad.ShowRewarded("other unit", "");
    Frame();
    // "unit" is loaded, yet it does not stand in for the unit asked for. The failure is the only
    // event, with no "displayed" or "paid" before it.
    EXPECT_EQ(calls.Lines(), (std::vector<std::string>{"show failed other unit: No ad is loaded for other unit"}));
    EXPECT_FALSE(services->Video().Showing());
}

// The debugging tool opens once the SDK has started, and says so in the log.
TEST_F(RewardedAds, TheDebugToolOpensOnlyOnAStartedSdk) {
    auto& ad = Make().Ads(AdSdk::AdNetwork);
    std::vector<std::string> answers;
    auto done = [&](const std::string& error) { answers.push_back(error); };
    ad.OpenDebugTool(done);
    ad.Start("app");
    ASSERT_TRUE(Until([&] { return ad.IsStarted(); }));
    ad.OpenDebugTool(done);
    ad.OpenDebugTool(nullptr);  // nobody waiting for the answer
    // An empty string means the tool opened. The request made before Start is answered with the
    // reason, and the one without a callback adds nothing.
    EXPECT_EQ(answers, (std::vector<std::string>{"the SDK has not started", ""}));
    int opened = 0;
    for (const auto& l : engine::Log::All()) opened += l.text == ad.Name() + ": debugging tool opened";
    // Both requests after the start are logged, the one without a callback included; the refused
    // one is not.
    EXPECT_EQ(opened, 2);
}

}  // namespace
