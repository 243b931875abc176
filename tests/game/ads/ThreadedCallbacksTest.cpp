// The ad kit while SDK threads call back hard: eight threads raising ten
// thousand callbacks each (loads, rewards, closes, paid impressions, show
// failures) on the adapters while the game keeps asking for videos on the main
// thread. Built into the ThreadSanitizer run.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "tests/game/ads/AdsFixture.h"
#include "tests/support/Wait.h"

namespace {

using testsupport::AdsTest;
using testsupport::ScriptedAdSdk;

TEST_F(AdsTest, EightSdkThreadsOfTenThousandCallbacksEachAreHandledOnceOnTheMainThread) {
    Build();
    StartAll();
    // Every network keeps an ad ready, so each request is shown and holds a reward callback.
    for (ScriptedAdSdk* s : {&maxSdk, &isSdk, &admobSdk, &zelkoSdk}) {
        s->ready = true;
        s->consumeOnShow = false;
    }
    constexpr int kThreads = 8, kEach = 10'000;
    // The threads run free, so whether a reward happens to land while a show is held is up to the
    // scheduler. One is made certain: halfway through, thread 0 waits for the next show on an SDK the
    // threads drive and raises that SDK's reward only then.
    constexpr int kHeldRewardStep = kEach / 2 + 1;  // a reward step (i % 5 == 1)
    ScriptedAdSdk* sdks[] = {&maxSdk, &isSdk, &zelkoSdk};
    std::atomic<int> finished{0}, paidReported{0}, frames{0};
    std::atomic<bool> heldRewardRaised{false}, abandon{false};
    // A watched video's end: the mediation adapters pay on the reward, the backup on the completion.
    auto raiseReward = [](const sdk::ads::RewardedAdEvents& e) {
        if (e.rewardEarned) e.rewardEarned("unit");
        if (e.showCompleted) e.showCompleted("unit", sdk::ads::ShowCompletion::Completed);
    };
    auto rewardTheNextShow = [&] {
        int before[3];
        for (int k = 0; k < 3; ++k) before[k] = sdks[k]->shown.load();
        while (!abandon.load()) {
            for (int k = 0; k < 3; ++k)
                if (sdks[k]->shown.load() > before[k]) {
                    // The show has handed its callback to the adapter, so this reward pays it (or, if
                    // another thread's reward got there first, that one did).
                    raiseReward(sdks[k]->events());
                    heldRewardRaised = true;
                    return;
                }
            std::this_thread::yield();
        }
    };
    std::latch go(kThreads + 1);
    std::vector<std::thread> threads;
    // However the test ends, the threads stop and are joined before what they use goes away.
    struct JoinOnExit {
        std::atomic<bool>& abandon;
        std::vector<std::thread>& threads;
        ~JoinOnExit() {
            abandon = true;
            for (auto& t : threads)
                if (t.joinable()) t.join();
        }
    } joinOnExit{abandon, threads};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ScriptedAdSdk& sdk = *sdks[t % 3];
            const sdk::ads::RewardedAdEvents e = sdk.events();
            sdk::ads::PaidRevenue paid;
            paid.network = "net" + std::to_string(t);
            paid.adUnit = "unit";
            paid.amount = 0.001;
            go.arrive_and_wait();
            for (int i = 0; i < kEach && !abandon.load(); ++i) {
                // Keep pace with the game's frames, so callbacks land between the shows it asks for.
                while (frames.load() < i / 40 && !abandon.load()) std::this_thread::yield();
                if (t == 0 && i == kHeldRewardStep) {
                    rewardTheNextShow();
                    continue;
                }
                switch (i % 5) {
                    case 0:
                        if (e.loaded) e.loaded("unit", 0.01 * (t + 1));
                        break;
                    case 1:
                        raiseReward(e);
                        break;
                    case 2:
                        if (e.closed) e.closed("unit");
                        break;
                    case 3:
                        if (e.revenuePaid) {
                            e.revenuePaid(paid);
                            ++paidReported;
                        }
                        break;
                    case 4:
                        if (e.showFailed) e.showFailed("unit", "busy");
                        break;
                }
            }
            ++finished;
        });

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> runs;  // per request; main thread only
    bool onMain = true;
    go.arrive_and_wait();
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
    for (int frame = 0; finished.load() < kThreads || frame < 10; ++frame) {
        // A request every frame, up to 3000 and on until the held reward is raised.
        if (runs.size() < 3000 || !heldRewardRaised.load()) {
            const std::size_t id = runs.size();
            runs.push_back(0);
            manager->ShowRewardedAd(Callback<>([&runs, &onMain, mainThread, id] {
                ++runs[id];
                onMain = onMain && std::this_thread::get_id() == mainThread;
            }));
        }
        Frame();
        ++frames;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "the SDK threads never finished: " << finished.load() << " of " << kThreads;
    }
    for (auto& t : threads) t.join();
    Frame(5);

    int paidOut = 0;
    for (int r : runs) {
        ASSERT_LE(r, 1) << "a reward callback ran twice";
        paidOut += r;
    }
    EXPECT_GT(paidOut, 0) << "a reward raised while a show was held was paid";
    EXPECT_TRUE(onMain);
    int impressions = 0;
    for (const auto& ev : controls->Events()) impressions += ev.name == "ad_impression";
    EXPECT_EQ(impressions, paidReported.load()) << "every paid impression reported once";
    EXPECT_EQ(manager->RewardedAdCollection.Entries().size(), 2u);
    for (KORVANE::RewardedAdapter* a : std::initializer_list<KORVANE::RewardedAdapter*>{max, is, admob, zelko})
        EXPECT_EQ(a->ExecuteOnMainThread->Pending(), 0u);
    EXPECT_EQ(manager->ExecuteOnMainThread->Pending(), 0u);
}

}  // namespace
