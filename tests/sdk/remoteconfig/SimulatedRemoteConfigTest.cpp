// Simulated remote configuration: where values come from, how fetches fail, activation and reads.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "tests/sdk/SdkFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {
using sdk::TaskStatus;
using sdk::remoteconfig::FailureReason;
using sdk::remoteconfig::FetchStatus;

// Drives the simulated remote configuration through its whole cycle: defaults are set, a fetch
// brings values in from a file, an HTTP address or the test's scripted values, and activation
// makes them readable. Config builds the services from a Settings value and installs the defaults,
// so a test first prepares its settings and then calls Config, Fetch and Activate in that order.
// Fetch and Activate turn callbacks into plain return values by waiting for the answer. Reading
// "15" for adduration therefore means that the defaults are still being served. The failure table
// runs the same path once per row, and the last test checks text-to-boolean reading by itself.
class RemoteConfig : public testsupport::SdkTest {
protected:
    sdk::remoteconfig::SimulatedRemoteConfig& Config(const sdk::Settings& s) {
        auto& rc = Make(s).RemoteConfig();
        // One default is text and the other a boolean, so both kinds are covered. The null
        // callback means that nobody waits for a completion.
        rc.SetDefaults({{"adduration", std::string("15")}, {"use_full_collapsible_banner", false}}, nullptr);
        return rc;
    }
    sdk::Settings WithFile(const std::string& json) {
        const auto path = std::filesystem::path(dir) / "remote.json";
        std::ofstream(path) << json;
        // Only the file differs from the defaults, so the outcome of a fetch depends on the JSON
        // passed in.
        sdk::Settings s = sdk::Settings::Defaults();
        s.remoteConfig.file = path;
        return s;
    }
    // Fetches and waits for the answer.
    std::optional<sdk::TaskResult> Fetch(sdk::remoteconfig::RemoteConfig& rc, double cache = 0) {
        // Stays empty when no answer arrives, which is why callers assert on the result before
        // they look at its status. The mutex lets the callback store the answer from another
        // thread while the wait below polls for it.
        std::optional<sdk::TaskResult> result;
        std::mutex m;
        rc.Fetch(cache, [&](sdk::TaskResult r) {
            std::lock_guard lock(m);
            result = r;
        });
        UntilWallClock([&] {
            std::lock_guard lock(m);
            return result.has_value();
        });
        return result;
    }
    bool Activate(sdk::remoteconfig::RemoteConfig& rc) {
        std::optional<bool> activated;
        rc.Activate([&](sdk::TaskResult, bool a) { activated = a; });
        Until([&] { return activated.has_value(); });
        // No answer at all also comes back as false, so a false result alone does not show that
        // the activation completed.
        return activated.value_or(false);
    }
};

TEST_F(RemoteConfig, WithNoSourceAFetchFailsAsOneWithoutANetwork) {
    auto& rc = Config(sdk::Settings::Defaults());
    auto r = Fetch(rc);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, TaskStatus::Failed);
    EXPECT_EQ(rc.Info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FailureReason::Error);
    // The failed fetch left nothing to activate, so both defaults are still what the reads return.
    EXPECT_FALSE(Activate(rc));
    EXPECT_EQ(rc.GetString("adduration"), "15");
    EXPECT_FALSE(rc.GetBool("use_full_collapsible_banner"));
}

TEST_F(RemoteConfig, FileValuesAreFetchedThenServedOnlyAfterActivation) {
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:00:00+01:00"));
    auto& rc = Config(WithFile(R"({"adduration": 30, "use_full_collapsible_banner": true, "ad_inhouse": "1-a-b-c"})"));
    EXPECT_EQ(rc.Info().lastFetchStatus, FetchStatus::Pending);
    auto r = Fetch(rc);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, TaskStatus::Completed);
    EXPECT_EQ(rc.Info().lastFetchStatus, FetchStatus::Success);
    // The clock was set to 09:00 at +01:00, which is 08:00 in UTC. Expecting 9 shows that the
    // fetch time keeps the device's own offset.
    EXPECT_EQ(rc.Info().fetchTime.Hour(), 9);
    EXPECT_EQ(rc.GetString("adduration"), "15") << "fetched values wait for activation";
    EXPECT_TRUE(Activate(rc));
    EXPECT_FALSE(Activate(rc)) << "nothing new the second time";
    // The file holds the number 30, not a string: GetString returns it as text.
    EXPECT_EQ(rc.GetString("adduration"), "30");
    EXPECT_TRUE(rc.GetBool("use_full_collapsible_banner"));
    EXPECT_EQ(rc.GetString("ad_inhouse"), "1-a-b-c");
    EXPECT_EQ(rc.GetString("unknown"), "");
    // The comparison depends on order: the two defaults come first, then the key that only the
    // file has. A key present in both is listed once.
    EXPECT_EQ(rc.Keys(), (std::vector<std::string>{"adduration", "use_full_collapsible_banner", "ad_inhouse"}));
    engine::DeviceClock::UseSystemClock();
}

TEST_F(RemoteConfig, ScriptedValuesGoOverTheSourceAndServeEvenWithoutOne) {
    // Scripted before either Config call, and both configurations below serve these values.
    controls->SetRemoteValue("backup_network", "1");
    controls->SetRemoteValue("adduration", "45");
    auto& withFile = Config(WithFile(R"({"adduration": "30", "ad_timeout": "20"})"));
    ASSERT_EQ(Fetch(withFile)->status, TaskStatus::Completed);
    Activate(withFile);
    // The three reads cover the merge: a key in both places takes the scripted 45 over the file's
    // 30, while a key found only in the file or only in the script comes through unchanged.
    EXPECT_EQ(withFile.GetString("adduration"), "45");
    EXPECT_EQ(withFile.GetString("ad_timeout"), "20");
    EXPECT_EQ(withFile.GetString("backup_network"), "1");

    auto& bare = Config(sdk::Settings::Defaults());
    // Without a file or URL a fetch normally fails; the scripted values alone are enough to make
    // it complete.
    ASSERT_EQ(Fetch(bare)->status, TaskStatus::Completed);
    Activate(bare);
    EXPECT_EQ(bare.GetString("adduration"), "45");
}

// One row of the failure table: the conditions to set up, then the task status and failure reason
// they must lead to. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct FailCase {
    const char* name;
    const char* failure;
    bool online;
    // The contents written to remote.json, not a path.
    const char* file;
    TaskStatus task;
    FailureReason reason;
};

class RemoteFailures : public RemoteConfig, public testing::WithParamInterface<FailCase> {};

TEST_P(RemoteFailures, LeaveTheDefaultsInPlace) {
    const auto& c = GetParam();
    sdk::Settings s = WithFile(c.file);
    s.remoteConfig.failure = c.failure;
    // Ten minutes from the fixed 09:00:00 gives an end time of 09:10, hence the minute 10 expected
    // for the throttled row.
    s.remoteConfig.throttleSeconds = 600;
    engine::DeviceClock::Set(*engine::ParseIso8601("2026-12-23T09:00:00Z"));
    auto& rc = Config(s);
    // Set for every row, online ones too, so the result does not depend on the network of the
    // machine running the tests.
    engine::Reachability::SetOverride(c.online);
    auto r = Fetch(rc);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.task);
    EXPECT_EQ(rc.Info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, c.reason);
    if (c.reason == FailureReason::Throttled) {
        EXPECT_EQ(rc.Info().throttledEndTime.Minute(), 10);
    }
    // Activating after a failure must change nothing. The offline row's file offers 30, so reading
    // 15 there shows that the file's value was not taken.
    Activate(rc);
    EXPECT_EQ(rc.GetString("adduration"), "15");
    engine::DeviceClock::UseSystemClock();
}

// The first four rows force a failure by name. The last three leave it empty and fail through the
// conditions themselves: no network, JSON that is cut short, and valid JSON that is an array
// rather than an object. A cancelled fetch differs from an error in its task status only, as both
// report the reason Error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteFailures,
    testing::Values(FailCase{"throttled", "throttled", true, "{}", TaskStatus::Failed, FailureReason::Throttled},
                    FailCase{"invalid", "invalid", true, "{}", TaskStatus::Failed, FailureReason::Invalid},
                    FailCase{"error", "error", true, "{}", TaskStatus::Failed, FailureReason::Error},
                    FailCase{"cancelled", "cancelled", true, "{}", TaskStatus::Cancelled, FailureReason::Error},
                    FailCase{"offline", "", false, R"({"adduration":"30"})", TaskStatus::Failed, FailureReason::Error},
                    FailCase{"malformedFile", "", true, R"({"adduration": )", TaskStatus::Failed, FailureReason::Error},
                    FailCase{"notAnObject", "", true, R"(["adduration"])", TaskStatus::Failed, FailureReason::Error}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, ACacheAgeServesTheLastFetchWithoutAskingTheSourceAgain) {
    auto s = WithFile(R"({"adduration": "30"})");
    auto& rc = Config(s);
    ASSERT_EQ(Fetch(rc)->status, TaskStatus::Completed);
    std::ofstream(s.remoteConfig.file) << R"({"adduration": "60"})";
    // The file now says 60, but the earlier fetch is well under 3600 seconds old, so it answers
    // and 30 stays. The later fetch with an age of 0 has to read the file again.
    ASSERT_EQ(Fetch(rc, 3600)->status, TaskStatus::Completed);
    Activate(rc);
    EXPECT_EQ(rc.GetString("adduration"), "30");
    ASSERT_EQ(Fetch(rc, 0)->status, TaskStatus::Completed);
    Activate(rc);
    EXPECT_EQ(rc.GetString("adduration"), "60");
}

// A server on 127.0.0.1 for the length of a test.
struct LocalServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    void Start() {
        port = testsupport::ServeLocally(server, thread);
    }
    // Runs before the members are destroyed, so the serving thread has ended while the server it
    // uses still exists. It also copes with a server that never started, since StopServing joins
    // only a joinable thread.
    ~LocalServer() {
        testsupport::StopServing(server, thread);
    }
};

TEST_F(RemoteConfig, ValuesComeFromAnHttpAddress) {
    LocalServer local;
    auto& server = local.server;
    // The only route, registered before the server starts. The second path in the loop matches
    // nothing, so the library answers it with 404.
    server.Get("/remote.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"ad_timeout": "25"})", "application/json");
    });
    local.Start();
    const int port = local.port;

    for (const char* path : {"/remote.json", "/missing.json"}) {
        sdk::Settings s = sdk::Settings::Defaults();
        s.remoteConfig.url = "http://127.0.0.1:" + std::to_string(port) + path;
        auto& rc = Config(s);
        auto r = Fetch(rc);
        ASSERT_TRUE(r);
        Activate(rc);
        if (std::string(path) == "/remote.json") {
            EXPECT_EQ(r->status, TaskStatus::Completed);
            EXPECT_EQ(rc.GetString("ad_timeout"), "25");
        } else {
            EXPECT_EQ(r->status, TaskStatus::Failed);
            ASSERT_FALSE(r->errors.empty());
            EXPECT_NE(r->errors[0].message.find("HTTP 404"), std::string::npos) << r->errors[0].message;
        }
    }
    // The server is a local and goes away when this body ends, before the fixture is torn down.
    // Dropping the services here lets them finish while it is still up.
    services.reset();
}

TEST(RemoteConfigValues, BooleansReadAsTheServiceReadsThem) {
    // Case and surrounding spaces do not matter, but the whole word must match: "truthy" starts
    // like a true value and "2" is a non-zero number, yet both read as false.
    for (const char* yes : {"true", "1", "TRUE", " yes ", "on", "t", "y"})
        EXPECT_TRUE(sdk::remoteconfig::SimulatedRemoteConfig::TextAsBool(yes)) << yes;
    for (const char* no : {"false", "0", "", "off", "no", "2", "truthy"})
        EXPECT_FALSE(sdk::remoteconfig::SimulatedRemoteConfig::TextAsBool(no)) << no;
}

}  // namespace
