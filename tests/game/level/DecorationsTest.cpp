// Decorative behaviours: camera fitting, orbits paused outside play, depth following.
#include "game/level/Decorations.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "game/level/GameController.h"
#include "tests/support/GameFixture.h"

namespace {
class DecorationsTest : public testsupport::GameTest {
protected:
    void TearDown() override {
        // The screen size outlives a test, so the 1080 by 1920 size is put back for the tests that
        // follow.
        engine::Screen::SetSize(1080, 1920);
        GameTest::TearDown();
    }
};
}  // namespace

TEST_F(DecorationsTest, NarrowScreensWidenTheCameraToA1To2View) {
    // 1080/1920 is 0.5625, wider than 1:2, so the size stays 5. 1080/2340 is about 0.4615, so the
    // size becomes 5 / 0.923, about 5.42. That keeps the visible width at 5 units, the width of a
    // 1:2 view of size 5.
    for (auto [h, expected] : {std::pair{1920, 5.0f}, std::pair{2340, 5.0f / (1080.0f / 2340.0f * 2)}}) {
        engine::Screen::SetSize(1080, h);
        auto* cam = scene().CreateObject("Cam")->AddComponent<engine::Camera>();
        FitCameraToNarrowScreen(cam);
        EXPECT_NEAR(cam->orthographicSize, expected, 1e-4) << h;
    }
    EXPECT_NEAR(5.0f / (1080.0f / 2340.0f * 2), 5.42f, 0.01f);
}

TEST_F(DecorationsTest, OrbitsMoveOnlyWhileALevelIsPlayed) {
    GameController* gc = scene().CreateObject("GC")->AddComponent<GameController>();
    engine::SceneObject* centre = scene().CreateObject("Centre");
    engine::SceneObject* moon = scene().CreateObject("Moon", &centre->transform());
    auto* orbit = centre->AddComponent<EllipseOrbit>();
    orbit->object1 = moon->ref();
    // Ten frames pass outside play. They must neither move the moon nor add to its angle.
    gc->ChangeState(GameState::UI);
    Frame(10);
    EXPECT_EQ(moon->transform().localPosition(), engine::Vec3(0, 0, 0));
    gc->ChangeState(GameState::GamePlay);
    Frame(1);
    // After one played frame the angle is 1/60, giving x of about 4.9993 and z of about 0.05. Had
    // the ten idle frames counted, the angle would be 11/60 and z about 0.55.
    EXPECT_NEAR(moon->transform().localPosition().x, 5 * std::cos(1.0f / 60), 1e-4);
    EXPECT_NEAR(moon->transform().localPosition().z, 3 * std::sin(1.0f / 60), 1e-4);
}

TEST_F(DecorationsTest, AFollowerKeepsItsDepthOffsetButNotTheTargetsPlace) {
    engine::SceneObject* target = scene().CreateObject("Target");
    engine::SceneObject* shadow = scene().CreateObject("Shadow");
    target->transform().setPosition({0, 0, 2});
    shadow->transform().setPosition({4, 1, 5});
    shadow->AddComponent<ObjectFollow>()->_target = target->transform().ref();
    // The follower takes its depth offset, 5 - 2 = 3, during this frame, so it must run before the
    // target moves.
    Frame(1);
    target->transform().setPosition({9, 9, -1});
    Frame(1);
    // The target's new depth of -1 plus the offset 3 gives 2, while x and y keep the follower's
    // own 4 and 1.
    EXPECT_EQ(shadow->transform().position(), engine::Vec3(4, 1, 2));
}
