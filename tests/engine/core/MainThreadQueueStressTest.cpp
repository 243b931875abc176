// The engine's main-thread queue under load: eight threads posting ten
// thousand actions each while the main thread runs frames. Built into the
// ThreadSanitizer run, which fails on any unsynchronised access.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

class MainThreadQueueStress : public testsupport::EngineTest {};

TEST_F(MainThreadQueueStress, EightThreadsOfTenThousandPostsEachAllRunOnceOnTheMainThreadInOrder) {
    constexpr int kThreads = 8, kEach = 10'000;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);  // touched on the main thread only
    std::size_t total = 0;
    bool allOnMain = true;
    auto queue = engine_->mainThreadShared();
    std::atomic<int> posted{0};
    std::latch go(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            go.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                queue->Post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                    ++total;
                    // Work posted while the queue drains runs in the same drain.
                    if (i % 1000 == 0) engine_->mainThread().Post([&] { ++total; });
                });
                ++posted;
            }
        });
    go.arrive_and_wait();
    constexpr std::size_t kExpected = std::size_t(kThreads) * kEach + std::size_t(kThreads) * (kEach / 1000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (total < kExpected && std::chrono::steady_clock::now() < deadline) Frame();
    for (auto& t : threads) t.join();
    Frame();

    EXPECT_EQ(posted.load(), kThreads * kEach);
    ASSERT_EQ(total, kExpected);
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < kThreads; ++t) {
        const auto& s = seen[static_cast<std::size_t>(t)];
        ASSERT_EQ(s.size(), std::size_t(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(s[static_cast<std::size_t>(i)], i) << "thread " << t << " out of order";
    }
    EXPECT_EQ(engine_->mainThread().Pending(), 0u);
}

// Threads that keep posting while the engine goes away: nothing runs after it, nothing is touched twice.
TEST_F(MainThreadQueueStress, PostsRacingTheEngineShuttingDownAreDroppedSafely) {
    constexpr int kThreads = 8, kEach = 10'000;
    auto queue = engine_->mainThreadShared();
    std::atomic<int> ran{0};
    std::latch go(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, queue] {
            go.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) queue->Post([&] { ++ran; });
        });
    go.arrive_and_wait();
    for (int i = 0; i < 20; ++i) Frame();
    engine_.reset();
    const int atShutdown = ran.load();
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran.load(), atShutdown) << "an action ran after the engine had gone";
    EXPECT_LE(atShutdown, kThreads * kEach);
    queue.reset();
}

}  // namespace
