// The services manager's two queues while eight threads raise ten thousand
// analytics and attribution events each: every one is sent once, on the main
// thread, in the order each thread raised them. Built into the ThreadSanitizer run.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <map>
#include <thread>

#include "tests/game/services/ServicesFixture.h"
#include "tests/support/Wait.h"

namespace {

using testsupport::ServicesTest;

TEST_F(ServicesTest, EightThreadsOfTenThousandEventsEachAreSentOnceInTheirOrder) {
    Start();
    ASSERT_TRUE(Until([&] { return manager->IsFirebaseInitialized(); }));
    const std::size_t analyticsBefore = controls->Events().size();
    constexpr int kThreads = 8, kEach = 10'000;
    std::atomic<int> finished{0};
    std::latch go(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            go.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                const std::string name = "t" + std::to_string(t) + "_" + std::to_string(i);
                if (i % 2 == 0)
                    manager->LogEventFirebase(name);
                else
                    manager->LogEventAdjust(name);
            }
            ++finished;
        });
    go.arrive_and_wait();
    // Frames as fast as they come, racing the threads; the deadline only turns a hang into a failure.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
    for (int frame = 0; (finished.load() < kThreads || frame < 5) && std::chrono::steady_clock::now() < deadline;
         ++frame)
        Frame();
    for (auto& t : threads) t.join();
    Frame(2);

    // Each thread's events, in the order that thread raised them.
    auto check = [&](const std::vector<std::string>& names, int parity) {
        std::map<int, int> next;
        for (const std::string& n : names) {
            const int t = std::stoi(n.substr(1, n.find('_') - 1));
            const int i = std::stoi(n.substr(n.find('_') + 1));
            ASSERT_EQ(i % 2, parity) << n;
            next.emplace(t, parity);
            ASSERT_EQ(i, next[t]) << "thread " << t << " out of order";
            next[t] = i + 2;
        }
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach + parity) << "thread " << t << " lost events";
    };
    std::vector<std::string> analytics;
    const auto events = controls->Events();
    for (std::size_t k = analyticsBefore; k < events.size(); ++k)
        if (events[k].name[0] == 't') analytics.push_back(events[k].name);
    EXPECT_EQ(analytics.size(), std::size_t(kThreads) * kEach / 2);
    check(analytics, 0);
    std::vector<std::string> attribution;
    for (const auto& e : services->Attribution().Events()) attribution.push_back(e.token);
    EXPECT_EQ(attribution.size(), std::size_t(kThreads) * kEach / 2);
    check(attribution, 1);
    EXPECT_EQ(manager->ExecuteOnMainThread->Pending(), 0u);
    EXPECT_EQ(manager->LogEventFirebaseQueue->Pending(), 0u);
}

}  // namespace
