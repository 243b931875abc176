// Handing work to the main thread: the cost of a post and of draining.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/Application.h"

static void BM_PostAndDrain(benchmark::State& state) {
    engine::MainThreadQueue q;
    const int n = static_cast<int>(state.range(0));
    int sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) q.Post([&sum, i] { sum += i; });
        q.Drain();
    }
    benchmark::DoNotOptimize(sum);
    // Counts posts rather than loop passes, so the rates for 1, 100 and 10000 posts per drain can
    // be compared directly.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(100)->Arg(10000);

// Eight threads posting while the main thread drains.
static void BM_EightPostersOneDrainer(benchmark::State& state) {
    constexpr int kThreads = 8, kEach = 2000;
    for (auto _ : state) {
        engine::MainThreadQueue q;
        std::atomic<int> ran{0};
        std::vector<std::thread> ts;
        for (int t = 0; t < kThreads; ++t)
            ts.emplace_back([&] {
                // Relaxed order is enough: the counter guards no other data, and the draining loop
                // needs only its total.
                for (int i = 0; i < kEach; ++i) q.Post([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
            });
        while (ran.load() < kThreads * kEach) q.Drain();
        // All 16000 tasks have run by now, but a thread may still be returning from its last Post,
        // so each is joined before the queue goes out of scope.
        for (auto& t : ts) t.join();
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kEach);
}
BENCHMARK(BM_EightPostersOneDrainer)->Unit(benchmark::kMillisecond);

static void BM_UrlCheck(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Application::IsOpenableUrl("https://tapstory.example/privacy?x=1"));
}
BENCHMARK(BM_UrlCheck);
