// Start-up of the outside services, the analytics queue, remote values, messaging and the day of play.
#include <gmock/gmock.h>

#include <thread>

#include "engine/net/Application.h"
#include "game/foundation/RoundTripTime.h"
#include "game/services/RemoteValues.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

using testsupport::ServicesTest;

TEST_F(ServicesTest, EventsRaisedBeforeStartUpGoOutInOrderInTheFirstFrameAfterIt) {
    Start();
    manager->LogEventFirebase("a");
    // The thread is joined before "c" is raised, which fixes the order a, b, c although "b" comes
    // from another thread.
    std::thread([&] { manager->LogEventFirebase("b"); }).join();
    manager->LogEventFirebase("c");
    // One frame does not complete start-up, so the three events must still be waiting in the
    // queue.
    Frame();
    EXPECT_TRUE(controls->Events().empty());
    // Until() returns right after the frame in which the flag turned true, so no later frame can
    // have sent the events checked next.
    ASSERT_TRUE(Until([&] { return manager->IsFirebaseInitialized(); }));
    // The frame that started the services drained the queue too.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a", "b", "c"}));
    manager->LogEventFirebase("d");
    EXPECT_EQ(controls->Events().size(), 3u) << "raising only queues";
    Frame();
    EXPECT_EQ(EventNames().back(), "d");
    EXPECT_TRUE(Logged("Firebase services started"));
    EXPECT_TRUE(services->Analytics().collectionEnabled());
}

TEST_F(ServicesTest, AFailedDependencyCheckKeepsEventsQueuedAndStartsNothing) {
    // This has to come before Start(), which hands the settings to the services.
    settings.analytics.dependencies = "missing";
    Start();
    manager->LogEventFirebase("a");
    manager->LogEventFirebase("b");
    // Five seconds give start-up ample time to go on, so the checks below do not pass merely
    // because nothing has had time to happen.
    Seconds(5);
    EXPECT_FALSE(manager->IsFirebaseInitialized());
    EXPECT_TRUE(controls->Events().empty());
    // Two pending events show that they were kept, not dropped, when the check failed.
    EXPECT_EQ(manager->LogEventFirebaseQueue->Pending(), 2u);
    EXPECT_TRUE(LoggedStarting("Could not resolve all Firebase dependencies: "));
    EXPECT_FALSE(Logged("Fetching data..."));
    EXPECT_TRUE(services->Messaging().Topics().empty());
}

TEST_F(ServicesTest, StartUpSetsUpRemoteConfigurationAndMessagingInOrder) {
    Start();
    // Waits for both reports together, so the test does not depend on which of the two requests
    // ends first.
    ASSERT_TRUE(
        Until([&] { return Logged("RequestPermissionAsync completed") && Logged("SubscribeAsync completed"); }));
    EXPECT_EQ(services->Messaging().Topics(), std::set<std::string>{engine::Application::PackageIdentifier()});
    EXPECT_FALSE(services->Messaging().TokenRegistrationOnInitEnabled());
    // The token gets a wait of its own, because the two completed requests above do not promise
    // that it has arrived.
    ASSERT_TRUE(Until([&] { return !services->Attribution().PushToken().empty(); }));
    EXPECT_EQ(services->Attribution().PushToken(), "simulated-registration-token");
    EXPECT_TRUE(Logged("Received Registration Token: simulated-registration-token"));
    // Only the three lines of interest are collected, in log order. Other lines may come between
    // them, but a repeated one would be collected twice and fail the comparison.
    std::vector<std::string> order;
    for (const auto& l : engine::Log::All())
        for (const char* t : {"Firebase services started", "RemoteConfig configured and ready!", "Fetching data..."})
            if (l.text == t) order.push_back(t);
    EXPECT_EQ(order, (std::vector<std::string>{"Firebase services started", "RemoteConfig configured and ready!",
                                               "Fetching data..."}));
}

// Remote values as the service delivers them; each key applied on its own.
TEST_F(ServicesTest, RemoteValuesTuneTheAdLayer) {
    // The numbers are what the ad manager must hold after the fetch. A row that leaves ad_timeout
    // unset expects 15, not the 30 held before the fetch, so a default is applied for a key that
    // has no value. A row with "12.5" keeps the 30, because a value that does not parse is
    // skipped. `warned` tells whether the row must log at least one warning.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        float duration, timeout;
        KORVANE::BackupAdNetworkType backup;
        bool warned;
    } cases[] = {
        {"defaults only", {{"adduration", "15"}}, 15, 15, KORVANE::BackupAdNetworkType::ZelkoAds, false},
        {"backup 1", {{"backup_network", "1"}}, 15, 15, KORVANE::BackupAdNetworkType::Admob, false},
        {"backup 7 ignored", {{"backup_network", "7"}}, 15, 15, KORVANE::BackupAdNetworkType::ZelkoAds, false},
        {"blanks and sign",
         {{"adduration", " +20 "}, {"ad_timeout", "-5"}},
         20,
         -5,
         KORVANE::BackupAdNetworkType::ZelkoAds,
         false},
        {"bad number skipped, the others applied",
         {{"ad_timeout", "12.5"}, {"backup_network", "1"}, {"adduration", "9"}},
         9,
         30,
         KORVANE::BackupAdNetworkType::Admob,
         true},
        {"empty ad_inhouse",
         {{"ad_inhouse", ""}, {"ad_timeout", "40"}},
         15,
         40,
         KORVANE::BackupAdNetworkType::ZelkoAds,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a run of its own. The first TearDown() ends the run GoogleTest set up
        // before the test body, and the last SetUp() is matched by the TearDown() GoogleTest calls
        // after it.
        TearDown();
        SetUp();
        // SetUp() resets the settings but does not make new controls, so without this line the
        // remote values of one row would reach the next.
        controls = std::make_shared<sdk::Controls>();
        for (const auto& [k, v] : c.values) controls->SetRemoteValue(k, v);
        Start();
        // Checked before the fetch, so that a different value afterwards is known to come from it.
        EXPECT_EQ(ads->adTimeOut, 30);
        ASSERT_TRUE(Until([&] { return LoggedStarting("Remote data loaded and ready (last fetch time "); }));
        EXPECT_TRUE(Logged("Fetch completed successfully!"));
        EXPECT_EQ(ads->AdDuration(), c.duration);
        EXPECT_EQ(ads->adTimeOut, c.timeout);
        EXPECT_EQ(ads->BackupAdNetwork(), c.backup);
        // Compares in both directions: a row with a bad number must warn, and the other rows must
        // not warn at all.
        EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning) > 0, c.warned);
        EXPECT_TRUE(Logged("key: use_full_collapsible_banner - false"));
        EXPECT_EQ(Errors(), 0u);
    }
}

TEST_F(ServicesTest, AWholeNumberThatDoesNotParseIsLoggedWithItsKey) {
    controls->SetRemoteValue("ad_timeout", "soon");
    Start();
    ASSERT_TRUE(Until([&] { return LoggedStarting("Remote data loaded and ready"); }));
    EXPECT_TRUE(Logged("Remote value of ad_timeout is not a whole number: 'soon'; skipped"));
    // The value from before the fetch stays, since the skipped key is not replaced by zero or by a
    // default.
    EXPECT_EQ(ads->adTimeOut, 30);
}

TEST_F(ServicesTest, FailedFetchesLogWhyAndApplyNothing) {
    struct Case {
        const char* failure;
        std::vector<std::string> lines;
    } cases[] = {
        {"throttled", {"Fetch encountered an error."}},
        {"error", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {"cancelled", {"Fetch canceled."}},
        {"invalid", {"Fetch encountered an error."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        TearDown();
        SetUp();
        controls = std::make_shared<sdk::Controls>();
        // A usable value is set on purpose: if a failed fetch were applied after all, the timeout
        // would be 5 and not 30.
        controls->SetRemoteValue("ad_timeout", "5");
        settings.remoteConfig.failure = c.failure;
        Start();
        // Only the first expected line is waited for. The extra second after it lets later lines
        // arrive, such as the second one of the "error" row, and gives a wrongly applied value
        // time to show.
        ASSERT_TRUE(Until([&] { return Logged(c.lines.front()); }));
        Seconds(1);
        for (const auto& l : c.lines) EXPECT_TRUE(Logged(l)) << l;
        // The throttling line must appear for "throttled" and be absent for the three other
        // failures, so both sides are compared as truth values.
        EXPECT_EQ(LoggedStarting("Fetch throttled until "), std::string(c.failure) == "throttled");
        EXPECT_FALSE(LoggedStarting("Remote data loaded"));
        EXPECT_EQ(ads->adTimeOut, 30);
    }
}

TEST_F(ServicesTest, TheThrottledMessageCarriesTheEndOfThrottling) {
    settings.remoteConfig.failure = "throttled";
    Start();
    ASSERT_TRUE(Until([&] { return LoggedStarting("Fetch throttled until "); }));
    // The expected text is built from the end time the service itself reports, so the test holds
    // whatever the clock says.
    const std::string end = RoundTripTime::Format(services->RemoteConfig().Info().throttledEndTime);
    EXPECT_TRUE(Logged("Fetch throttled until " + end));
}

TEST_F(ServicesTest, TheDayOfPlayCountsWholeCalendarDaysFromTheFirstPlay) {
    Start();
    // The third step comes 20 minutes after the first, yet counts as D1, because calendar dates
    // are compared and not spans of 24 hours. In UTC that step would still fall on 23 December, at
    // 23:10, so it also shows that the days are not counted in UTC.
    struct Step {
        const char* clock;
        int level;
        const char* day;
    } steps[] = {
        {"2026-12-23T23:50:00+01:00", 1, "D0"},  // fresh install
        {"2026-12-23T23:59:00+01:00", 2, "D0"},  // same day
        {"2026-12-24T00:10:00+01:00", 4, "D1"},  // the next calendar day, 20 minutes later
        {"2026-12-25T12:00:00+01:00", 5, "D2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clock);
        engine::DeviceClock::Set(*engine::ParseIso8601(s.clock));
        manager->TrackLevelCompletion(s.level);
        // From the second step on there are earlier events in the list, so an empty list cannot be
        // demanded. The last event must simply not be the one just raised.
        EXPECT_TRUE(controls->Events().empty() ||
                    controls->Events().back().name != "completed_level_" + std::to_string(s.level))
            << "queued for the manager's frame";
        Frame();
        ASSERT_FALSE(controls->Events().empty());
        const auto e = controls->Events().back();
        const std::string n = std::to_string(s.level);
        EXPECT_EQ(e.name, "completed_level_" + n);
        EXPECT_EQ(e.params, nlohmann::ordered_json({{"day_of_play_level_" + n, s.day}}));
        // Adding 1 to the character pointer skips the "D", so "D1" is expected in the log as "day
        // 1".
        EXPECT_TRUE(Logged("Logged: Level " + n + " completed on day " + std::string(s.day + 1)));
        // The date stored at the first step must survive the later ones, or each day would become
        // day zero again.
        EXPECT_EQ(store().GetString("first_play_date"), "2026-12-23");
    }
}

TEST_F(ServicesTest, ABadStoredFirstPlayDateCountsAsDayZeroAndIsKept) {
    Start();
    // Day-first with slashes does not fit the year-first form that the stored date uses. It is
    // written before the first completed level, so that level finds it already there.
    store().SetString("first_play_date", "23/12/2026");
    manager->TrackLevelCompletion(3);
    Frame();
    ASSERT_FALSE(controls->Events().empty());
    EXPECT_EQ(controls->Events().back().params["day_of_play_level_3"], "D0");
    // The damaged text is neither repaired nor replaced by today's date.
    EXPECT_EQ(store().GetString("first_play_date"), "23/12/2026");
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 1u) << "a damaged stored value is an error naming its key";
}

TEST_F(ServicesTest, AttributionEventsAndMessagesFromOtherThreads) {
    Start();
    std::thread([&] { manager->LogEventAdjust("token-1"); }).join();
    // Raising from another thread only queues the token. The frame run next, on the test's own
    // thread, hands it to the attribution service.
    EXPECT_TRUE(services->Attribution().Events().empty());
    Frame();
    ASSERT_EQ(services->Attribution().Events().size(), 1u);
    EXPECT_EQ(services->Attribution().Events()[0].token, "token-1");

    ASSERT_TRUE(Until([&] { return manager->IsFirebaseInitialized(); }));
    // Each field is filled because each has a log line of its own, and the data pairs follow under
    // their heading with a leading blank.
    sdk::messaging::Message m;
    m.notification = sdk::messaging::Notification{"Hello", "Come back", std::string("default")};
    m.from = "sender";
    m.link = "https://tapstory.example/x";
    m.data = {{"k", "v"}};
    // No frame is run between the delivery and the checks, so the message has to be logged within
    // this call.
    services->Messaging().Deliver(m);
    for (const char* line : {"Received a new message", "title: Hello", "body: Come back", "android channel_id: default",
                             "from: sender", "link: https://tapstory.example/x", "data:", " k: v"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(ServicesTest, TaskReportsNameTheOperationAndEachError) {
    // Start() is not needed here, because the report is a static function that works from the
    // result alone. Only a successful result returns true; a cancelled one counts as not
    // completed, just like a failed one.
    EXPECT_TRUE(KORVANE::ServicesManager::LogTaskCompletion(sdk::TaskResult::Ok(), "SubscribeAsync"));
    EXPECT_FALSE(KORVANE::ServicesManager::LogTaskCompletion(sdk::TaskResult::Cancel(), "SubscribeAsync"));
    sdk::TaskResult failed = sdk::TaskResult::Fail("INVALID_ARGUMENT", "bad topic");
    // An error without a code is logged as its bare message, whereas one with a code gets
    // "Error.", the code and a colon in front.
    failed.errors.push_back({"", "plain failure"});
    EXPECT_FALSE(KORVANE::ServicesManager::LogTaskCompletion(failed, "RequestPermissionAsync"));
    for (const char* line :
         {"SubscribeAsync completed", "SubscribeAsync canceled.", "RequestPermissionAsync encounted an error.",
          "Error.INVALID_ARGUMENT: bad topic", "plain failure"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(ServicesTest, DestroyingTheManagerUnsubscribesAndEndsTheSingleton) {
    Start();
    ASSERT_TRUE(Until([&] { return manager->IsFirebaseInitialized(); }));
    scene().Destroy(&manager->gameObject());
    // The frame lets the destruction take effect before the message is delivered.
    Frame();
    sdk::messaging::Message m;
    // The service outlives the manager, so a handler left subscribed would still be called here
    // and log the message.
    services->Messaging().Deliver(m);
    EXPECT_FALSE(Logged("Received a new message"));
    // Asking for the instance after its end yields null and does not bring a new manager to life.
    EXPECT_EQ(KORVANE::ServicesManager::Instance(), nullptr);
}

TEST(RemoteValues, WholeNumbers) {
    using KORVANE::remote::ParseWholeNumber;
    // An empty pair of braces means that no number may come back. Blanks, tabs and newlines around
    // the number are accepted, and so is one sign. A fraction, trailing letters, a second sign or
    // a value too large for int rejects the whole text, so "12abc" does not become 12.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"15", 15},  {" 15 ", 15}, {"+3", 3},           {"-7", -7},    {"0", 0},
        {"", {}},    {" ", {}},    {"1.5", {}},         {"12abc", {}}, {"abc", {}},
        {"+-1", {}}, {"--1", {}},  {"99999999999", {}}, {"0x10", {}},  {"\t42\n", 42},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseWholeNumber(text), expected) << "'" << text << "'";
}

TEST(RemoteValues, Dates) {
    using namespace KORVANE::remote;
    EXPECT_EQ(FormatDate(engine::DateTime::FromParts(2026, 3, 7, 23, 59)), "2026-03-07");
    auto d = ParseDate("2026-03-07");
    ASSERT_TRUE(d);
    EXPECT_EQ(FormatDate(*d), "2026-03-07");
    // Month and day need two digits and the text must end after the day. "2026-02-30" has the
    // right shape but is refused because there is no such day.
    for (const char* bad : {"", "2026-3-7", "2026-02-30", "2026-13-01", "07-03-2026", "2026-03-07x", "2026/03/07"})
        EXPECT_FALSE(ParseDate(bad)) << bad;
    EXPECT_EQ(DaysSince(*d, engine::DateTime::FromParts(2026, 3, 7, 23, 59)), 0);
    // One minute after the case above the count goes from 0 to 1, as only the date matters and not
    // the time of day.
    EXPECT_EQ(DaysSince(*d, engine::DateTime::FromParts(2026, 3, 8, 0, 0)), 1);
    // There are 24 days from 7 to 31 March and 7 more in April, which makes 31.
    EXPECT_EQ(DaysSince(*d, engine::DateTime::FromParts(2026, 4, 7)), 31);
}

}  // namespace

namespace {

TEST_F(ServicesTest, TheSocialSdkIsStartedAndTheAppActivated) {
    // A null `line` means that the row expects no particular log line. When the start fails, the
    // app must not be activated either.
    struct Case {
        bool fails;
        int activations;
        const char* line;
    } cases[] = {{false, 1, nullptr}, {true, 0, "Failed to Initialize the Zelko SDK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fails);
        TearDown();
        SetUp();
        // Set after SetUp(), which puts the default settings back, and before Start(), which uses
        // them.
        settings.social.startFails = c.fails;
        Start();
        Seconds(2);
        EXPECT_EQ(services->Social().Activations(), c.activations);
        if (c.line) {
            EXPECT_TRUE(Logged(c.line));
        }
        // The hide callback is expected in both rows, so it must be connected even when the SDK
        // failed to start.
        services->Social().SimulateHide(false);
        EXPECT_TRUE(Logged("OnHideZelko"));
    }
}

}  // namespace
