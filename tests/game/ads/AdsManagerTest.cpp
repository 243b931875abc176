// Which network shows a rewarded video, and what reaches the caller.
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "game/ads/AdsBuildSettings.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using testsupport::AdsTest;
using testsupport::ScriptedAdSdk;

// Compares the whole text of a line, so a message that carries an extra prefix or suffix does not
// count as logged.
bool Logged(const std::string& text) {
    for (const auto& l : engine::Log::All())
        if (l.text == text) return true;
    return false;
}

// The identifiers come from the settings assets while the manager is being built. The starts are
// counted before any SDK has reported back, and the first loads only after StartAll has raised the
// started events and run a frame to deliver them.
TEST_F(AdsTest, StartUpReadsTheAndroidIdentifiersAndStartsEveryNetworkOnce) {
    Build();
    EXPECT_EQ(max->rewardedAdUnitId, "tapstory-max-rewarded-android");
    EXPECT_EQ(is->appKey, "tapstory-is-app-android");
    EXPECT_EQ(admob->rewardedAdUnitId, "tapstory-admob-rewarded-android");
    EXPECT_EQ(zelko->zelkoAdsGameId, "tapstory-zelko-game-android");
    EXPECT_EQ(zelko->zelkoAdsRewardedAdUnitId, "Rewarded_Android");
    for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk, &zelkoSdk}) EXPECT_EQ(s->starts, 1) << s->Name();
    // The admob adapter asks for its events on the main thread. The paid-impression test relies on
    // the same choice when it expects that report without a frame in between.
    EXPECT_TRUE(admobSdk.onMainThread);
    EXPECT_EQ(admob->testDeviceIds, std::vector<std::string>{"SIMULATOR"});
    StartAll();
    // Each network asks for its first ad once it has started.
    for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk, &zelkoSdk}) EXPECT_EQ(s->loads, 1) << s->Name();
    EXPECT_TRUE(max->isInitialized && admob->isInitialized && zelko->isInitialized);
    EXPECT_EQ(manager->adTimeOut, 30);
    EXPECT_EQ(manager->AdDuration(), 0);
    EXPECT_EQ(manager->BackupAdNetwork(), KORVANE::BackupAdNetworkType::ZelkoAds);
}

// Mediation revenues and load order decide; on equal revenue the network that first loaded later wins.
TEST_F(AdsTest, TheBetterPayingMediationNetworkShows) {
    // The two revenues belong to the order of loading, not to a fixed network: first is what the
    // network that loads first reports. In the third case max loads 0.03, then ironSource loads
    // 0.03, and the later one, ironSource, is expected.
    struct Case {
        const char* name;
        double first, second;
        bool maxFirst;
        const char* expected;
    } cases[] = {
        {"second pays more", 0.02, 0.05, true, "ironSource"},
        {"first pays more", 0.05, 0.02, true, "max"},
        {"tie, max loaded first", 0.03, 0.03, true, "ironSource"},
        {"tie, ironSource loaded first", 0.03, 0.03, false, "max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine run inside one test body. The scripted SDKs are members of
        // the fixture and outlive that, so they are reset by hand; otherwise shows from an earlier
        // case would still be counted in the checks for exactly one show.
        TearDown();
        SetUp();
        maxSdk.Reset();
        isSdk.Reset();
        Build();
        StartAll();
        // These must stay references: the events have to be raised on the fixture's own SDKs,
        // which the adapters point to.
        ScriptedAdSdk& a = c.maxFirst ? maxSdk : isSdk;
        ScriptedAdSdk& b = c.maxFirst ? isSdk : maxSdk;
        a.Loaded(c.first);
        // The frame between the two loads makes the first one reach the manager before the second,
        // which is what the tie cases depend on.
        Frame();
        b.Loaded(c.second);
        Frame();
        int runs = 0;
        Request(runs);
        // The request only queues the decision. The manager takes it in its next frame, which is
        // why the shows are counted after the Frame below.
        EXPECT_TRUE(maxSdk.shows.empty() && isSdk.shows.empty()) << "the request returns before any ad starts";
        Frame();
        ScriptedAdSdk& shown = std::string(c.expected) == "max" ? maxSdk : isSdk;
        ScriptedAdSdk& other = &shown == &maxSdk ? isSdk : maxSdk;
        EXPECT_EQ(shown.shows.size(), 1u);
        EXPECT_TRUE(other.shows.empty());
    }
}

// The clock runs on through the whole test: max loads at about 0 s, the first request comes at
// about 20 s and the second at about 31 s. ironSource wins each time with 0.05 against 0.02, so
// max is the loser whose ad may be loaded again.
TEST_F(AdsTest, TheLosingNetworksAdIsRefreshedOnlyWhenOlderThanTheTimeOut) {
    Build();
    StartAll();
    maxSdk.Loaded(0.02);
    Frame();
    Seconds(20);
    isSdk.Loaded(0.05);
    Frame();
    int runs = 0;
    Request(runs);
    Frame();
    ASSERT_EQ(isSdk.shows.size(), 1u);
    EXPECT_EQ(maxSdk.loads, 1) << "20 s is within the 30 s time-out";

    Seconds(11);  // max's ad is now 31 s old
    // The show before used up the ironSource ad and cleared its ready flag. Without a new load it
    // could not win the next request.
    isSdk.Loaded(0.05);
    Frame();
    Request(runs);
    Frame();
    EXPECT_EQ(isSdk.shows.size(), 2u);
    EXPECT_EQ(maxSdk.loads, 2);

    // The remote time-out replaces the 30 s.
    manager->SetAdTimeOut(100);
    // max has reported no new load, so its ad is still the one from the start, about 31 s old.
    // That is under the new limit of 100 s, and its load count stays at 2.
    isSdk.Loaded(0.05);
    Frame();
    Request(runs);
    Frame();
    EXPECT_EQ(maxSdk.loads, 2);
}

// The best network with nothing ready: the other mediation network, then the backups in the configured order.
TEST_F(AdsTest, FallsBackToTheOtherMediationNetworkThenTheBackupOrder) {
    // ironSource is the best payer in every row but has no ad left when the request comes, so the
    // flags describe the other three networks. In the third row ironSource, max and zelko are
    // passed over in turn and admob shows.
    struct Case {
        const char* name;
        bool otherReady, admobReady, zelkoReady;
        int backupSetting;  // -1: left at the construction value
        const char* expected;
    } cases[] = {
        {"other mediation ready", true, true, true, -1, "max"},
        {"zelko first by default", false, true, true, -1, "zelko"},
        {"zelko first, not ready", false, true, false, -1, "admob"},
        {"admob first", false, true, true, 1, "admob"},
        {"admob first, not ready", false, false, true, 1, "zelko"},
        {"zelko first again", false, true, true, 0, "zelko"},
        {"nothing ready", false, false, false, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk, &zelkoSdk}) s->Reset();
        Build();
        StartAll();
        // A setting of -1 skips the call altogether, so those rows test the order the manager is
        // built with and not one that was set to the same value.
        if (c.backupSetting >= 0) manager->SetBackupNetwork(c.backupSetting);
        maxSdk.Loaded(0.01);
        isSdk.Loaded(0.05);
        if (c.admobReady) admobSdk.Loaded(0);
        if (c.zelkoReady) zelkoSdk.Loaded(0);
        Frame();
        // The flags are changed directly, with no event raised. The manager therefore still holds
        // the load records of 0.05 and 0.01 and picks ironSource first, and only asking for
        // readiness shows that its ad is gone.
        isSdk.ready = false;  // shown elsewhere, the next one not loaded yet
        maxSdk.ready = c.otherReady;
        int runs = 0;
        Request(runs);
        Frame();
        const std::pair<const char*, ScriptedAdSdk*> all[] = {
            {"max", &maxSdk}, {"ironSource", &isSdk}, {"admob", &admobSdk}, {"zelko", &zelkoSdk}};
        // All four networks are checked, so a request that started two ads would fail too. With no
        // expected name every count must be 0.
        for (const auto& [name, sdk] : all)
            EXPECT_EQ(sdk->shows.size(), c.expected && std::string(c.expected) == name ? 1u : 0u) << name;
        EXPECT_EQ(Logged("Rewarded Ad is not ready"), c.expected == nullptr);
    }
}

// The backups' loads do not enter the collection, which holds the mediation networks' records.
// With it empty there is no best network to try, and setting 1 puts admob ahead of zelko although
// both are ready.
TEST_F(AdsTest, WithNoMediationAdEverLoadedTheBackupOrderDecides) {
    Build();
    StartAll();
    admobSdk.Loaded(0);
    zelkoSdk.Loaded(0);
    Frame();
    manager->SetBackupNetwork(1);
    int runs = 0;
    Request(runs);
    Frame();
    EXPECT_TRUE(manager->RewardedAdCollection.Empty());
    EXPECT_EQ(admobSdk.shows.size(), 1u);
    EXPECT_TRUE(zelkoSdk.shows.empty());
}

TEST_F(AdsTest, BackupNetworkIdsOtherThanZeroAndOneAreIgnored) {
    Build();
    manager->SetBackupNetwork(1);
    for (int id : {2, -1, 7}) {
        manager->SetBackupNetwork(id);
        EXPECT_EQ(manager->BackupAdNetwork(), KORVANE::BackupAdNetworkType::Admob) << id;
    }
    // The second half starts from the other network. Starting only from Admob would not tell
    // ignoring an id from falling back to Admob.
    manager->SetBackupNetwork(0);
    manager->SetBackupNetwork(2);
    EXPECT_EQ(manager->BackupAdNetwork(), KORVANE::BackupAdNetworkType::ZelkoAds);
}

TEST_F(AdsTest, TwoRequestsInOneFrameRunInOrderInTheNextFrame) {
    Build();
    StartAll();
    maxSdk.Loaded(0.05);
    Frame();
    // By default a shown ad clears the ready flag, and the second request would then find max
    // without an ad and look elsewhere.
    maxSdk.consumeOnShow = false;  // still ready for the second decision
    int first = 0, second = 0;
    manager->ShowRewardedAd(Callback<>([&] { ++first; }));
    manager->ShowRewardedAd(Callback<>([&] { ++second; }));
    EXPECT_TRUE(maxSdk.shows.empty());
    Frame();
    // Both queued requests run in the same frame and both reach max. The second show replaces the
    // callback of the first, so the single reward below pays the second caller alone.
    EXPECT_EQ(maxSdk.shows.size(), 2u);
    maxSdk.Rewarded();
    Frame();
    EXPECT_EQ(first, 0) << "the adapter keeps only the second callback";
    EXPECT_EQ(second, 1);
}

// This goes to the adapter directly, past the manager's queue. The reward takes the held callback
// with it, so the repeated report finds nothing left to run.
TEST_F(AdsTest, AnAdapterAskedToShowTwiceRunsOnlyTheSecondCallbackOnce) {
    Build();
    StartAll();
    maxSdk.Loaded(0.05);
    Frame();
    int first = 0, second = 0;
    max->ShowRewardedAd(Callback<>([&] { ++first; }));
    max->ShowRewardedAd(Callback<>([&] { ++second; }));
    maxSdk.Rewarded();
    maxSdk.Rewarded();  // reported twice: still one reward
    Frame(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(Logged("Rewarded ad received reward"));
}

TEST_F(AdsTest, ARewardWithNoCallbackHeldDoesNothing) {
    Build();
    StartAll();
    for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk}) s->Rewarded();
    // zelko pays on a completed show and not on a reward event, so its end of a video has to be
    // raised in this form.
    zelkoSdk.Completed(sdk::ads::ShowCompletion::Completed);
    Frame(2);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(AdsTest, EveryAdapterPaysOnlyWhenTheRewardIsEarned) {
    Build();
    StartAll();
    // Each row gives an adapter's way to show, the events of a watched video and the events of one
    // that ended without a reward. They differ by network: zelko tells the two apart by the
    // completion value, and the ironSource row ends its unpaid show with a show failure.
    struct Case {
        const char* name;
        std::function<void(Callback<>)> show;
        std::function<void()> earn, closeEarly;
    };
    Case cases[] = {
        {"max", [&](Callback<> c) { max->ShowRewardedAd(c); },
         [&] {
             // Reward and close are raised with no frame between them, so both wait for delivery
             // together. The close that follows must not drop the payment already earned.
             maxSdk.Rewarded();
             maxSdk.Closed();
         },
         [&] { maxSdk.Closed(); }},
        {"ironSource", [&](Callback<> c) { is->ShowRewardedAd(c); },
         [&] {
             isSdk.Rewarded();
             isSdk.Closed();
         },
         [&] { isSdk.ShowFailed(); }},
        {"admob", [&](Callback<> c) { admob->ShowRewardedAd(c); },
         [&] {
             admobSdk.Rewarded();
             admobSdk.Closed();
         },
         [&] { admobSdk.Closed(); }},
        {"zelko", [&](Callback<> c) { zelko->ShowRewardedAd(c); },
         [&] { zelkoSdk.Completed(sdk::ads::ShowCompletion::Completed); },
         [&] { zelkoSdk.Completed(sdk::ads::ShowCompletion::Skipped); }},
    };
    zelkoSdk.Loaded(0);
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        c.show(Callback<>([&runs] { ++runs; }));
        c.closeEarly();
        Frame(2);
        EXPECT_EQ(runs, 0);
        // Both callbacks of a row count into the same variable. If the unpaid show left its
        // callback behind and it ran along with the second one, the count would be 2.
        c.show(Callback<>([&runs] { ++runs; }));
        c.earn();
        Frame(2);
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(AdsTest, ASkippedVideoOnTheVideoAdNetworkPaysNothingAndReloads) {
    Build();
    StartAll();
    zelkoSdk.Loaded(0);
    Frame();
    ASSERT_TRUE(zelko->IsRewardedAdReady());
    EXPECT_EQ(zelkoSdk.loads, 1);
    int runs = 0;
    Request(runs);
    Frame();
    ASSERT_EQ(zelkoSdk.shows.size(), 1u);
    EXPECT_TRUE(Logged("Zelko Rewarded Ad Show: Rewarded_Android"));
    zelkoSdk.Rewarded();  // the video-ad SDK's own reward event is not what pays
    zelkoSdk.Completed(sdk::ads::ShowCompletion::Skipped);
    Frame();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(zelko->IsRewardedAdReady());
    EXPECT_EQ(zelkoSdk.loads, 2);
    EXPECT_FALSE(Logged("Zelko Ads Rewarded Ad Completed"));
    // A failed load is not retried.
    zelkoSdk.LoadFailed();
    // 70 s is longer than the longest back-off step of 64 s, so a retry scheduled at any step of
    // that sequence would have happened by now.
    Seconds(70);
    EXPECT_EQ(zelkoSdk.loads, 2);
}

TEST_F(AdsTest, ShowFailuresReloadExceptOnTheVideoAdNetwork) {
    Build();
    StartAll();
    // The failures are raised without a show before them; the reload hangs on the event alone. The
    // counts include the first load after start-up, so 2 means one reload and 1 means none.
    for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk, &zelkoSdk}) s->ShowFailed();
    Frame();
    EXPECT_EQ(maxSdk.loads, 2);
    EXPECT_EQ(isSdk.loads, 2);
    EXPECT_EQ(admobSdk.loads, 2);
    EXPECT_EQ(zelkoSdk.loads, 1);
    EXPECT_TRUE(Logged("Rewarded ad failed to open full screen content with error : show failed"));

    // A failed show on the video-ad network used its placement up: it no longer claims an ad.
    zelkoSdk.Loaded(0);
    Frame();
    ASSERT_TRUE(zelko->IsRewardedAdReady());
    zelko->ShowRewardedAd(nullptr);
    zelkoSdk.ShowFailed();
    Frame();
    // The adapter's own flag stays true after the failure while readiness turns false, because the
    // SDK no longer has an ad for the placement. Code that needs to know whether an ad can be
    // shown must call IsRewardedAdReady and not read the flag.
    EXPECT_TRUE(zelko->isRewardedAdLoaded);
    EXPECT_FALSE(zelko->IsRewardedAdReady());
}

// The identifiers are cleared in the configure step, after the settings have filled them in and
// before the SDKs start. Clearing them earlier would be undone by the settings.
TEST_F(AdsTest, AnEmptyIdentifierTakesANetworkOutOfTheCompetition) {
    Build([&] {
        max->rewardedAdUnitId.clear();
        is->appKey.clear();
        admob->rewardedAdUnitId.clear();
        zelko->zelkoAdsGameId.clear();
    });
    EXPECT_TRUE(Logged("ZelkoAds is not used."));
    EXPECT_EQ(zelkoSdk.starts, 0);
    EXPECT_EQ(isSdk.starts, 0);
    // The started event is raised on every SDK, even those that were not asked to start. With an
    // empty unit, max and admob must still not ask for a load.
    StartAll();
    EXPECT_EQ(maxSdk.loads, 0);
    EXPECT_EQ(admobSdk.loads, 0);
    // The SDKs now claim to have an ad, so a negative answer below can only come from the adapters
    // themselves.
    for (ScriptedAdSdk* s : {&isSdk, &admobSdk, &zelkoSdk}) s->ready = true;
    EXPECT_FALSE(is->IsRewardedAdReady());
    EXPECT_FALSE(admob->IsRewardedAdReady());
    EXPECT_FALSE(zelko->IsRewardedAdReady());
    int runs = 0;
    Request(runs);
    Frame();
    EXPECT_TRUE(Logged("Rewarded Ad is not ready"));
}

TEST_F(AdsTest, ReadinessAsksTheNetworksInOrderAndStopsAtTheFirstYes) {
    Build();
    StartAll();
    EXPECT_FALSE(manager->IsRewardedAdReady());
    admobSdk.Loaded(0);
    // No frame runs after the load, so the answer must be up to date at once. One ready backup is
    // enough for a yes, with no mediation ad loaded.
    EXPECT_TRUE(manager->IsRewardedAdReady());
}

TEST_F(AdsTest, FailedLoadsBackOffAndASuccessResetsTheSequence) {
    EXPECT_EQ(KORVANE::RetryDelaySeconds(1), 2);
    std::vector<float> delays;
    for (int attempt = 1; attempt <= 9; ++attempt) delays.push_back(KORVANE::RetryDelaySeconds(attempt));
    // The wait doubles with each failure, 2 to the power of the attempt, and is capped: attempt 5
    // gives 32 s, attempt 6 gives 64 s and attempt 9 still gives 64 s.
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64, 64}));

    Build();
    StartAll();
    // zelko is left out because it does not retry a failed load.
    for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk}) {
        SCOPED_TRACE(s->Name());
        const int before = s->loads;
        for (int failure = 1; failure <= 3; ++failure) {
            s->LoadFailed();
            // The failure is delivered in this frame and the wait counts from there, so the time
            // is read afterwards.
            Frame();
            const float failedAt = engine::Time::time();
            const float wait = KORVANE::RetryDelaySeconds(failure);
            // Checks just before and just after the due time. For the second failure the wait is 4
            // s: at 3.9 s the count is still before + 1, at 4.1 s it is before + 2.
            Seconds(wait - 0.1f);
            EXPECT_EQ(s->loads, before + failure - 1) << "too early after failure " << failure;
            Seconds(0.2f);
            ASSERT_EQ(s->loads, before + failure) << "failure " << failure;
            EXPECT_NEAR(s->loadTimes.back() - failedAt, wait, 0.05f);
        }
        s->Loaded(0.01);
        Frame();
        s->LoadFailed();
        Frame();
        Seconds(2.1f);
        // Three retries from the loop and one after the success make 4. Without the reset this
        // failure would be the fourth in a row and wait 16 s, so 2.1 s would not be enough.
        EXPECT_EQ(s->loads, before + 4) << "a success starts the waits again at 2 s";
    }
    // The success set the count back to 0 and the failure after it made it 1. Sending the retry
    // does not clear it; only a successful load does.
    EXPECT_EQ(max->retryRewardedAttempt, 1);
    EXPECT_EQ(is->retryRewardedAttempt, 1);
    EXPECT_EQ(admob->retryRewardedAttempt, 1);
}

// SDK threads call back; game state is touched in the adapter's next frame, once.
TEST_F(AdsTest, CallbacksFromOtherThreadsAreDeliveredOnceOnTheMainThread) {
    Build();
    StartAll();
    // The helper joins its thread before it returns, so the event has certainly been raised by
    // then. The empty collection below therefore means that it is waiting for a frame, not that it
    // is late.
    ScriptedAdSdk::OnOtherThread([&] { maxSdk.Loaded(0.05); });
    ScriptedAdSdk::OnOtherThread([&] { isSdk.Loaded(0.01); });
    EXPECT_TRUE(manager->RewardedAdCollection.Empty()) << "not before the adapters' frame";
    Frame();
    ASSERT_EQ(manager->RewardedAdCollection.Entries().size(), 2u);
    EXPECT_EQ(manager->RewardedAdCollection.Entries()[0].key, "MAXMediation");

    const std::thread::id mainThread = std::this_thread::get_id();
    int runs = 0;
    bool onMain = true;
    manager->ShowRewardedAd(Callback<>([&] {
        ++runs;
        onMain = onMain && std::this_thread::get_id() == mainThread;
    }));
    Frame();
    ASSERT_EQ(maxSdk.shows.size(), 1u);
    // The two threads race, so the close may arrive before the reward. One payment and one reload
    // are expected in either order.
    std::thread a([&] { maxSdk.Rewarded(); });
    std::thread b([&] { maxSdk.Closed(); });
    a.join();
    b.join();
    EXPECT_EQ(runs, 0);
    Frame(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(maxSdk.loads, 2) << "closed: the next ad is asked for";
}

TEST_F(AdsTest, PaidImpressionsReachAnalyticsAndAttribution) {
    Build();
    StartAll();
    sdk::ads::PaidRevenue paid;
    paid.network = "NetA";
    paid.adUnit = "unit-1";
    paid.placement = "hint";
    // The amount and the micros state the same value, 20000 / 1,000,000 = 0.02, so an adapter may
    // read either one.
    paid.amount = 0.02;
    paid.micros = 20000;
    ScriptedAdSdk::OnOtherThread([&] { maxSdk.Paid(paid); });
    EXPECT_TRUE(controls->Events().empty());
    Frame();
    ScriptedAdSdk::OnOtherThread([&] { isSdk.Paid(paid); });
    Frame();
    admobSdk.Paid(paid);  // main-thread event: reported at once
    zelkoSdk.Paid(paid);  // the video-ad network reports nothing
    // This amount is in micros: 1500000 becomes the 1.5 EUR checked in the last revenue and in the
    // log line.
    manager->ImmersiveAdsHandleAdPaidEvent({1500000, "EUR"});

    const auto events = controls->Events();
    // Only max and ironSource report to analytics. The admob and immersive impressions go to
    // attribution alone, which is why 2 events stand against 4 revenues below.
    ASSERT_EQ(events.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(events[i].name, "ad_impression");
        std::vector<std::string> keys;
        for (auto it = events[i].params.begin(); it != events[i].params.end(); ++it) keys.push_back(it.key());
        // The comparison includes the order of the keys, so reordering the parameters fails here
        // even when their values are right.
        EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency",
                                                  "value"}));
        EXPECT_EQ(events[i].params["ad_source"], "NetA");
        EXPECT_EQ(events[i].params["currency"], "USD");
        EXPECT_DOUBLE_EQ(events[i].params["value"].get<double>(), 0.02);
    }
    EXPECT_EQ(events[0].params["ad_platform"], KORVANE::adsbuild::kMaxPlatform);
    EXPECT_EQ(events[1].params["ad_platform"], KORVANE::adsbuild::kIronSourcePlatform);

    const auto revenues = services->Attribution().AdRevenues();
    ASSERT_EQ(revenues.size(), 4u);
    EXPECT_EQ(revenues[0].source, KORVANE::adsbuild::kMaxAttributionSource);
    EXPECT_EQ(revenues[0].unit, "unit-1");
    EXPECT_EQ(revenues[1].source, KORVANE::adsbuild::kIronSourceAttributionSource);
    EXPECT_EQ(revenues[1].unit, "REWARDED") << "the second network reports its ad format as the unit";
    EXPECT_EQ(revenues[2].source, KORVANE::adsbuild::kAdmobAttributionSource);
    EXPECT_FLOAT_EQ(static_cast<float>(revenues[2].revenue), 0.02f);
    EXPECT_EQ(revenues[2].network, "NetA");
    EXPECT_EQ(revenues[3].source, KORVANE::adsbuild::kAdmobAttributionSource);
    EXPECT_FLOAT_EQ(static_cast<float>(revenues[3].revenue), 1.5f);
    EXPECT_EQ(revenues[3].currency, "EUR");
    EXPECT_TRUE(revenues[3].network.empty());

    const auto tokens = services->Attribution().Events();
    // Each of the four revenues is accompanied by one attribution event, all with the token that
    // the fixture gave the manager.
    ASSERT_EQ(tokens.size(), 4u);
    for (const auto& t : tokens) EXPECT_EQ(t.token, "impression-token");
    EXPECT_EQ(tokens[3].currency, "EUR");
    EXPECT_TRUE(Logged("Track Immersive Ad Revenue: 1.5 - EUR"));
}

TEST_F(AdsTest, TheTestPanelOpensUnderTheManagerAndItsButtonsOpenEachSdksTool) {
    Build({}, true);
    KORVANE::TestMode* panel = manager->testPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject().name(), "TestMode");
    EXPECT_EQ(panel->transform().parent(), &object->transform());
    ASSERT_NE(panel->container.get(), nullptr);
    EXPECT_TRUE(panel->container->activeSelf());
    EXPECT_TRUE(is->testSuiteEnabled == false) << "asked before the settings gave it an app key";

    // Each button opens its own SDK's tool, and only that one.
    struct Case {
        engine::ui::Button* button;
        testsupport::ScriptedAdSdk* sdk;
    };
    for (const Case c : {Case{panel->btnShowMAXMediationDebugger.get(), &maxSdk},
                         Case{panel->btnShowIronSourceTestSuite.get(), &isSdk},
                         Case{panel->btnShowAdmobAdInspector.get(), &admobSdk}}) {
        SCOPED_TRACE(c.sdk->Name());
        ASSERT_NE(c.button, nullptr);
        // The sum over the three SDKs may grow by only 1 per click, which catches a button that
        // opens a second tool besides its own.
        const int before = maxSdk.debugToolOpens + isSdk.debugToolOpens + admobSdk.debugToolOpens;
        c.button->Click();
        EXPECT_EQ(c.sdk->debugToolOpens, 1);
        EXPECT_EQ(maxSdk.debugToolOpens + isSdk.debugToolOpens + admobSdk.debugToolOpens, before + 1);
    }
    EXPECT_TRUE(Logged("Opening ad Inspector."));
    EXPECT_TRUE(Logged("Ad Inspector opened successfully."));
    // The scripted SDK answers with this text during the click itself, so the log can be checked
    // without running a frame.
    admobSdk.debugToolError = "not started";
    panel->btnShowAdmobAdInspector->Click();
    EXPECT_TRUE(Logged("Ad Inspector failed to open with error: not started"));

    // A frame is allowed to pass before the manager is expected to report that it has no panel.
    panel->OnClose();
    Frame();
    EXPECT_EQ(manager->testPanel(), nullptr);
}

}  // namespace
