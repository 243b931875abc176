// Work posted from other threads reaches the main thread, in order, at the start of a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

// Posts closures to the engine's main-thread queue and steps frames by hand to see when they run.
// They wait until a Frame() drains the queue on the test's own thread, so they can write plain
// locals without a lock. The shared pointer from mainThreadShared() keeps the queue usable after
// the engine is reset.
class MainThreadQueueTest : public testsupport::EngineTest {};

TEST_F(MainThreadQueueTest, EightThreadsPostingAtOnceReachTheMainThreadInTheirOrder) {
    constexpr int kThreads = 8, kEach = 500;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::pair<int, int>> seen;  // touched on the main thread only
    bool allOnMain = true;
    auto queue = engine_->mainThreadShared();
    // Counts the workers only, so they start posting together while the main thread goes straight
    // on to its frames.
    std::latch go(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            go.arrive_and_wait();
            for (int i = 0; i < kEach; ++i)
                queue->Post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    seen.emplace_back(t, i);
                });
        });
    // With the deadline a lost post ends in a failed size check, not in an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen.size() < std::size_t(kThreads * kEach) && std::chrono::steady_clock::now() < deadline) Frame();
    for (auto& t : threads) t.join();
    Frame();

    ASSERT_EQ(seen.size(), std::size_t(kThreads * kEach));
    EXPECT_TRUE(allOnMain);
    // Threads may interleave, so order is checked per thread: next[t] is the number due from
    // thread t, from 0 to 499 without a gap or a repeat.
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : seen) {
        ASSERT_EQ(i, next[t]) << "thread " << t << " arrived out of order";
        ++next[t];
    }
}

TEST_F(MainThreadQueueTest, RunsBeforeTheFrameAndTakesWhatIsPostedWhileDraining) {
    std::vector<std::string> order;
    engine_->AddHook(engine::FramePhase::Input, [&] { order.push_back("input"); });
    engine_->mainThread().Post([&] {
        order.push_back("first");
        engine_->mainThread().Post([&] { order.push_back("posted while draining"); });
    });
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "posted while draining", "input"}));
    EXPECT_EQ(engine_->mainThread().Pending(), 0u);
}

TEST_F(MainThreadQueueTest, PostsAfterTheEngineHasGoneAreDropped) {
    auto queue = engine_->mainThreadShared();
    bool ran = false;
    queue->Post([&] { ran = true; });
    engine_.reset();  // shutting down drops what was waiting
    queue->Post([&] { ran = true; });
    EXPECT_FALSE(ran);
    queue.reset();
}

}  // namespace
