// Simulated analytics: the dependency check as configured, events as JSON lines in the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/sdk/SdkFixture.h"

namespace {
using sdk::analytics::DependencyStatus;

// Checks how simulated analytics answers its dependency check and where logged events end up. An
// event is recorded twice, as a line of analytics.jsonl in the data folder and in memory on
// `controls`, and the tests compare both. FileLines reads the file afresh at each call, so it can
// be used while the services are still running.
class Analytics : public testsupport::SdkTest {
protected:
    // ordered_json keeps keys as they stand in the file, which the comparisons of dumped text
    // depend on; plain json would sort them. A line that is not complete JSON makes parse throw
    // and fails the test.
    std::vector<nlohmann::ordered_json> FileLines() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(std::filesystem::path(dir) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
};

TEST_F(Analytics, TheDependencyCheckAnswersAsConfiguredOnItsOwnThreadAfterItsDelay) {
    // The last row covers text that is no known status: it answers UnavailableOther and is not
    // taken as available.
    const std::pair<const char*, DependencyStatus> cases[] = {
        {"available", DependencyStatus::Available},
        {"missing", DependencyStatus::UnavailableMissing},
        {"updateRequired", DependencyStatus::UnavailableUpdateRequired},
        {"nonsense", DependencyStatus::UnavailableOther},
    };
    for (auto [text, expected] : cases) {
        sdk::Settings s = sdk::Settings::Defaults();
        s.analytics.dependencies = text;
        s.analytics.checkDelay = 1;
        // Each case gets new services, since Make replaces the previous ones and the delay starts
        // over with each check.
        auto& a = Make(s).Analytics();
        testsupport::Calls calls;
        std::optional<DependencyStatus> got;
        a.CheckDependencies([&](DependencyStatus st) {
            got = st;
            calls.Add("answer");
        });
        // With a delay of 1 second, `got` must still be empty at 0.9 and filled at 1.1. The
        // optional tells "no answer yet" apart from each real status.
        Seconds(0.9f);
        EXPECT_FALSE(got) << text;
        Seconds(0.2f);
        EXPECT_EQ(got, expected) << text;
        EXPECT_FALSE(calls.AnyOnMain());
    }
}

TEST_F(Analytics, EventsAreAppendedAsJsonLinesWithTheirParametersInOrder) {
    auto& a = Make().Analytics();
    a.LogEvent("LevelLoaded_07");
    a.LogEvent("ad_impression", {{"ad_platform", std::string("Sim")},
                                 {"ad_source", std::string("SimNetworkA")},
                                 {"currency", std::string("USD")},
                                 {"value", 0.02}});
    // The quote and the line break have to be escaped, or the event would spread over two lines of
    // the file. NaN has no form in JSON and arrives as null.
    a.LogEvent("odd \"name\"\n", {{"v", std::nan("")}});
    auto lines = FileLines();
    // No frame is stepped between logging and reading, so a write put off to a later frame would
    // fail here.
    ASSERT_EQ(lines.size(), 3u) << "each event is on disk when LogEvent returns";
    EXPECT_EQ(lines[0].dump(), R"({"name":"LevelLoaded_07","params":{}})");
    EXPECT_EQ(
        lines[1].dump(),
        R"({"name":"ad_impression","params":{"ad_platform":"Sim","ad_source":"SimNetworkA","currency":"USD","value":0.02}})");
    EXPECT_EQ(lines[2]["name"], "odd \"name\"\n");
    EXPECT_TRUE(lines[2]["params"]["v"].is_null());
    auto events = controls->Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].name, "ad_impression");
    EXPECT_EQ(events[1].params["value"], 0.02);
}

TEST_F(Analytics, WithCollectionOffNothingIsSentAndAnEarlierFileIsKept) {
    {
        // Written before Make, so the services find the file already there. The temporary stream
        // closes at the end of the statement, which puts the line on disk in time.
        std::ofstream(std::filesystem::path(dir) / "analytics.jsonl")
            << R"({"name":"from before","params":{}})" << '\n';
    }
    auto& a = Make().Analytics();
    a.SetCollectionEnabled(false);
    a.LogEvent("dropped");
    a.SetCollectionEnabled(true);
    a.LogEvent("sent");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "from before");
    EXPECT_EQ(lines[1]["name"], "sent");
    // The file has two lines but memory just one event: earlier lines are kept without being read
    // back, and the dropped event is missing from both.
    EXPECT_EQ(controls->Events().size(), 1u);
}

TEST_F(Analytics, EventsFromManyThreadsAllArrive) {
    auto& a = Make().Analytics();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&a, t] {
            for (int i = 0; i < 50; ++i) a.LogEvent("e" + std::to_string(t));
        });
    for (auto& t : threads) t.join();
    // 4 threads with 50 events each make 200. Because FileLines parses each line, mixed-up writes
    // fail as well as lost ones; the order between threads is left open.
    EXPECT_EQ(FileLines().size(), 200u);
    EXPECT_EQ(controls->Events().size(), 200u);
}

}  // namespace
