// The event dispatcher, the two singleton bases and the two kinds of delay.
#include <gmock/gmock.h>

#include "game/foundation/EventDispacher.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/TaskUtil.h"
#include "tests/support/GameFixture.h"

namespace {
class Listener {
public:
    int calls = 0;
    void OnWin() { ++calls; }
};

// The two bases are told apart by namespace. Tests use Manager for the one that looks for an
// instance in the scene, and Shared for the one that removes duplicates.
class Manager : public Singleton<Manager> {};
class Shared : public KORVANE::Singleton<Shared> {};
ENGINE_COMPONENT(Manager);

class FoundationTest : public testsupport::GameTest {
protected:
    void TearDown() override {
        // Listener tables are static, so a handler left by one test would still be registered in
        // the next and could reach locals that are gone. This clears the table without arguments;
        // the int table is emptied by the test that fills it.
        EventDispacher<>::Clear();
        GameTest::TearDown();
    }
};
}  // namespace

TEST_F(FoundationTest, TheSameHandlerTwiceRunsTwiceAndEachRemovalTakesOne) {
    Listener l;
    Callback<> handler(&l, &Listener::OnWin);
    EventDispacher<>::AddListener(EventName::On_Win, handler);
    // This is a separate Callback with the same object and method. Both removals below pass
    // handler, yet the table ends up empty, so callbacks match by target and method and not by
    // which Callback object was added.
    EventDispacher<>::AddListener(EventName::On_Win, Callback<>(&l, &Listener::OnWin));
    EventDispacher<>::Dispatch(EventName::On_Win);
    EXPECT_EQ(l.calls, 2);
    EventDispacher<>::RemoveListener(EventName::On_Win, handler);
    // One of the two entries is left, so the count goes from 2 to 3 and not to 4.
    EventDispacher<>::Dispatch(EventName::On_Win);
    EXPECT_EQ(l.calls, 3);
    EventDispacher<>::RemoveListener(EventName::On_Win, handler);
    EXPECT_FALSE(EventDispacher<>::HasListeners(EventName::On_Win)) << "the entry goes with its last handler";
    EventDispacher<>::Dispatch(EventName::On_Win);  // nobody listens: nothing happens
    EXPECT_EQ(l.calls, 3);

    // Each form and argument type has its own table.
    int got = 0;
    Callback<int> typed([&](int v) { got = v; });
    EventDispacher<int>::AddListener(EventName::On_Win, typed);
    // The event name is the same, but EventDispacher<> and EventDispacher<int> are different
    // instantiations, so got stays 0 until the int form is dispatched.
    EventDispacher<>::Dispatch(EventName::On_Win);
    EXPECT_EQ(got, 0);
    EventDispacher<int>::Dispatch(EventName::On_Win, 7);
    EXPECT_EQ(got, 7);
    EventDispacher<int>::RemoveListener(EventName::On_Win, typed);
    EventDispacher<int>::Dispatch(EventName::On_Win, 9);
    EXPECT_EQ(got, 7);
}

TEST_F(FoundationTest, AHandlerMayUnsubscribeItselfWhileBeingCalled) {
    int calls = 0;
    // Declared before the lambda that captures it by reference. The lambda reads self when it
    // runs, after the assignment, and so removes the very callback that was registered.
    Callback<> self;
    self = Callback<>([&] {
        ++calls;
        EventDispacher<>::RemoveListener("On_Test", self);
    });
    EventDispacher<>::AddListener("On_Test", self);
    EventDispacher<>::Dispatch("On_Test");
    // The first dispatch runs the handler, which takes itself out; the second finds nothing to
    // call, so calls stays at 1.
    EventDispacher<>::Dispatch("On_Test");
    EXPECT_EQ(calls, 1);
}

TEST_F(FoundationTest, SingletonFindsTheSceneManagerOrMakesOneNamedAfterItsType) {
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Manager (Singleton)");
    EXPECT_EQ(Manager::Instance(), made);
    scene().Destroy(&made->gameObject());
    // The frame lets the destruction finish, so the created manager is out of the way before
    // another one is placed.
    Frame(1);
    Manager* placed = scene().CreateObject("Placed")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), placed) << "a manager placed in the scene becomes the instance";
}

TEST_F(FoundationTest, KorvaneSingletonKeepsOneAndAnswersNoneAfterItIsDestroyed) {
    Shared* first = scene().CreateObject("Shared")->AddComponent<Shared>();
    EXPECT_EQ(Shared::Instance(), first);
    engine::SceneObject* dup = scene().CreateObject("Duplicate");
    // The returned pointer is not kept, because this component's object is gone after the next
    // frame.
    dup->AddComponent<Shared>();
    Frame(1);
    EXPECT_EQ(scene().Find("Duplicate"), nullptr) << "a second instance destroys its own object";
    scene().Destroy(&first->gameObject());
    Frame(1);
    // Discards earlier log lines, so that lines.back() below can come only from the Instance call.
    engine::Log::TakeNew();
    EXPECT_EQ(Shared::Instance(), nullptr);
    const auto lines = engine::Log::TakeNew();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back().text, testing::HasSubstr("[Singleton] Instance '"));
    EXPECT_THAT(lines.back().text, testing::HasSubstr("Shared' already destroyed on application quit. Won't create "
                                                      "again - returning null."));
    // A new run of the engine (a restart) starts afresh.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    Shared* again = Shared::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject().name(), "Shared");
}

TEST_F(FoundationTest, AGlobalDelayOutlivesItsRequesterButARoutineDelayDiesWithIt) {
    engine::SceneObject* level = scene().CreateObject("Level_3");
    // Manager serves here merely as a component that can host the routine; its singleton side
    // plays no part.
    auto* owner = level->AddComponent<Manager>();
    bool global = false, bound = false;
    TaskUtil::Delay(0.6f, Callback<>([&] { global = true; }));
    TaskUtil::Delay(owner, [&] { bound = true; }, 0.5f);
    TaskUtil::Delay(0.1f, Callback<>());  // a null callback does nothing
    Frame(1);
    // Neither delay is due after one frame. The second that follows passes both 0.5 s and 0.6 s,
    // so a flag that is still false means its delay was dropped and not just late.
    scene().Destroy(level);
    Seconds(1);
    EXPECT_TRUE(global);
    EXPECT_FALSE(bound);
}

TEST(TaskUtilRound, HalvesGoToTheEvenNeighbour) {
    // 0.5625 is exact in binary. Times 100 it is 56.25, which is no tie, so it rounds down to 56
    // in the ordinary way.
    EXPECT_FLOAT_EQ(TaskUtil::Round(0.5625f, 2), 0.56f);
    EXPECT_FLOAT_EQ(TaskUtil::Round(2.5f, 0), 2.0f);
    EXPECT_FLOAT_EQ(TaskUtil::Round(3.5f, 0), 4.0f);
    // Times 1000 the value is 562.5, an exact tie, and the even neighbour is 562. Rounding halves
    // away from zero would give 0.563.
    EXPECT_FLOAT_EQ(TaskUtil::Round(0.5625f, 3), 0.562f);
    EXPECT_FLOAT_EQ(TaskUtil::Round(1080.0f / 1920.0f, 2), 0.56f);
}
