// Timed routines and global delayed calls.
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using testing::ElementsAre;

namespace {

// Runs coroutine routines and delayed calls frame by frame and checks what each has done so far.
// The routines append to a log at each step, so its contents show how far they got and in which
// order. A routine ends when its object is deactivated or destroyed, while a delayed call is
// global and goes on without its requester. Tests that change the time scale set it back to 1
// before they end.
class Host : public engine::Component {
public:
    // Shared so that a test can read it after the host is gone.
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    // Refers to the vector that journal owns, so journal must be declared first. After the host is
    // destroyed, only a copy of journal may be read.
    std::vector<std::string>& log = *journal;

    engine::Routine Steps() {
        log.push_back("begin");
        co_await engine::Wait(0.5f);
        log.push_back("after 0.5");
        co_await engine::NextFrame();
        log.push_back("next frame");
        // The child starts in the same frame, and this routine goes on only after the child has
        // ended.
        co_await Child();
        log.push_back("after child");
    }
    engine::Routine Child() {
        log.push_back("child");
        co_await engine::Wait(0.25f);
        log.push_back("child done");
    }
    // The flag is read through the pointer at each check, so it must outlive the routine.
    engine::Routine Until(const bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    engine::Routine Unscaled() {
        co_await engine::WaitUnscaled(0.5f);
        log.push_back("unscaled");
    }
    engine::Routine HideSelf() {
        gameObject().SetActive(false);
        log.push_back("still running until the next wait");
        co_await engine::NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = scene().CreateObject("Host")->AddComponent<Host>();
    }
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesWhenEachWaitIsOver) {
    host->StartRoutine(host->Steps());
    EXPECT_THAT(host->log, ElementsAre("begin"));
    // 0.45 s is 27 frames of 1/60 s, three short of the end of the first wait.
    Seconds(0.45f);
    EXPECT_EQ(host->log.size(), 1u);
    Frame(3);  // 30 frames: exactly 0.5 s
    EXPECT_THAT(host->log, ElementsAre("begin", "after 0.5"));
    Frame(1);
    EXPECT_THAT(host->log, ElementsAre("begin", "after 0.5", "next frame", "child"));
    // 0.3 s is 18 frames, enough for the child's wait of 0.25 s, which takes 15.
    Seconds(0.3f);
    EXPECT_THAT(host->log, ElementsAre("begin", "after 0.5", "next frame", "child", "child done", "after child"));
    EXPECT_EQ(scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndUnscaledWaitsIgnoreTimeScale) {
    bool flag = false;
    engine::Time::setTimeScale(0);
    host->StartRoutine(host->Until(&flag));
    host->StartRoutine(host->Unscaled());
    // Five frames are about 0.08 s of unscaled time, too little for the 0.5 s wait, and the flag
    // is still false.
    Frame(5);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    Frame(1);
    EXPECT_THAT(host->log, ElementsAre("until"));
    Seconds(0.5f);
    EXPECT_THAT(host->log, ElementsAre("until", "unscaled"));
    engine::Time::setTimeScale(1);
}

TEST_F(RoutineTest, DeactivationStopsTheRoutineButADelayedCallOutlivesItsRequester) {
    bool delayedFired = false;
    auto journal = host->journal;
    host->StartRoutine(host->Steps());
    engine::DelayedCall(0.6f, [&] { delayedFired = true; });
    Frame(1);
    host->gameObject().SetActive(false);
    scene().Destroy(&host->gameObject());
    Seconds(2);
    EXPECT_THAT(*journal, ElementsAre("begin"));
    EXPECT_TRUE(delayedFired);
    EXPECT_EQ(scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsTheRoutine) {
    host->StartRoutine(host->Steps());
    scene().Destroy(&host->gameObject());
    Seconds(2);
    EXPECT_EQ(scene().routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectEndsAtItsNextWait) {
    host->StartRoutine(host->HideSelf());
    Frame(3);
    EXPECT_THAT(host->log, ElementsAre("still running until the next wait"));
}

TEST_F(RoutineTest, StoppingByHandleAndRefusingToStartOnAnInactiveObject) {
    engine::RoutineHandle h = host->StartRoutine(host->Steps());
    EXPECT_TRUE(h.IsRunning());
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Seconds(1);
    EXPECT_THAT(host->log, ElementsAre("begin"));

    host->gameObject().SetActive(false);
    // Nothing of the body runs on an inactive object, so no second "begin" is logged, and the
    // handle reports that it is not running.
    engine::RoutineHandle none = host->StartRoutine(host->Steps());
    EXPECT_FALSE(none.IsRunning());
    EXPECT_THAT(host->log, ElementsAre("begin"));
}

TEST_F(RoutineTest, DelayedCallsFireOnceInOrderAndCanBeCancelled) {
    std::vector<int> fired;
    engine::DelayedCall(0.2f, [&] { fired.push_back(2); });
    engine::DelayedCall(0.1f, [&] { fired.push_back(1); });
    const auto cancelled = engine::DelayedCall(0.15f, [&] { fired.push_back(99); });
    engine::CancelDelayedCall(cancelled);
    engine::Time::setTimeScale(0);
    // Due after 0.3 s of unscaled time, so it fires while the scale is 0. The two scaled calls
    // keep their delays and then fire by due time, 0.1 s before 0.2 s, not in the order they were
    // requested.
    engine::DelayedCall(0.3f, [&] { fired.push_back(3); }, /*unscaled=*/true);
    Seconds(0.5f);
    EXPECT_THAT(fired, ElementsAre(3)) << "scaled calls wait while time is stopped";
    engine::Time::setTimeScale(1);
    Seconds(0.5f);
    EXPECT_THAT(fired, ElementsAre(3, 1, 2));
}
