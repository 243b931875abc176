// The effect pool: reuse in the order instances came back, self-return after a
// while, and emptying.
#include "game/foundation/ObjectPoolManager.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

using ObjectPooling::ObjectPoolManager;

namespace {
class ObjectPoolTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pool = scene().CreateObject("Pool")->AddComponent<ObjectPoolManager>();
    }
    ObjectPoolManager* pool = nullptr;
    engine::TemplateRef burst{"Effects/TapBurst"};
};
}  // namespace

TEST_F(ObjectPoolTest, ReusesInstancesInTheOrderTheyWereReturned) {
    engine::SceneObject* a = pool->SpawnObject(burst, true);
    engine::SceneObject* b = pool->SpawnObject(burst, true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "TapBurst");
    // b goes back before a, so b must come out first. A last-in, first-out pool would hand out a
    // here.
    pool->DespawnObject(b);
    pool->DespawnObject(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->SpawnObject(burst, true), b);
    EXPECT_EQ(pool->SpawnObject(burst, true), a);
    EXPECT_TRUE(a->activeSelf());
    pool->DespawnObject(nullptr);  // ignored
}

TEST_F(ObjectPoolTest, ABurstReturnsItselfAfterTwoSecondsAndIsReusedByTheNextTap) {
    engine::SceneObject* first = pool->SpawnObject(burst, {1, 2, 0}, engine::Quat{}, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), engine::Vec3(1, 2, 0));
    Seconds(1.9f);
    // 1.9 s is just short of the two seconds and 2.1 s just past them, which brackets the moment
    // of return.
    EXPECT_TRUE(first->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->IdleCount(burst), 1u);
    engine::SceneObject* next = pool->SpawnObject(burst, {3, 0, 0}, engine::Quat{}, true);
    EXPECT_EQ(next, first);
    // A reused instance takes the new position; it does not keep the one from its earlier use.
    EXPECT_EQ(next->transform().position(), engine::Vec3(3, 0, 0));

    // Hidden early: its routine dies and it is not returned by it.
    next->SetActive(false);
    Seconds(3);
    // Spawning took the only idle entry out of the queue. Hiding the object is not a return, so
    // the queue is still empty after 3 s, and the pool will not hand this instance out again by
    // itself.
    EXPECT_EQ(pool->IdleCount(burst), 0u);
}

TEST_F(ObjectPoolTest, EmptyingForgetsTheQueuesButNotTheInstancesThatAreOut) {
    engine::SceneObject* idle = pool->SpawnObject(burst, true);
    engine::SceneObject* out = pool->SpawnObject(burst, true);
    pool->DespawnObject(idle);
    // Taken while the object is alive. EmptyPool destroys the idle instance, so the raw pointer
    // must not be used afterwards, whereas the Ref can be tested and reads false.
    engine::Ref<engine::SceneObject> idleRef = idle->ref();
    pool->EmptyPool({});
    Frame(1);
    EXPECT_FALSE(idleRef);
    EXPECT_TRUE(out->IsAlive());
    pool->DespawnObject(out);
    EXPECT_EQ(pool->IdleCount(burst), 1u) << "a new queue is made for it";

    // An idle instance destroyed behind the pool's back is skipped with a warning.
    scene().Destroy(out);
    Frame(1);
    const std::size_t warnings = engine::Log::CountAt(engine::LogLevel::Warning);
    engine::SceneObject* fresh = pool->SpawnObject(burst, true);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), warnings + 1);
}
