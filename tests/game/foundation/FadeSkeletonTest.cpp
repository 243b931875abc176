// The skeleton fade used by poses: in from where it is, out from fully opaque.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonPlayer.h"
#include "game/foundation/TaskUtil.h"
#include "tests/support/GameFixture.h"

namespace {
class FadeSkeletonTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::SceneObject* o = scene().CreateObject("Pose");
        skeleton = o->AddComponent<engine::SkeletonAnimation>();
    }
    // Held through the base type, so the tests see just what SkeletonPlayer offers. The scene
    // object owns the component.
    engine::SkeletonPlayer* skeleton = nullptr;
};
}  // namespace

TEST_F(FadeSkeletonTest, FadingInReachesOpaqueAfterItsDurationAndCallsBack) {
    skeleton->SetAlpha(0);
    int done = 0;
    // The first argument is the component that hosts the fade and the second is the skeleton being
    // faded; here they are the same one.
    TaskUtil::FadeSkeleton(skeleton, skeleton, 0.5f, true, [&] { ++done; });
    Seconds(0.25f);
    // Half of the 0.5 s has passed, so alpha is near one half. The tolerance accepts 0.43 to 0.53,
    // which leaves room for a frame of lag.
    EXPECT_NEAR(skeleton->GetAlpha(), 0.48f, 0.05f);
    EXPECT_EQ(done, 0);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(skeleton->GetAlpha(), 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(FadeSkeletonTest, AnOpaqueSkeletonIsLeftAloneAndTheActionNotCalled) {
    int done = 0;
    // No alpha was set, so the skeleton is already at 1. A caller must not rely on the action to
    // continue its own flow in this case.
    TaskUtil::FadeSkeleton(skeleton, skeleton, 0.5f, true, [&] { ++done; });
    Seconds(1);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(skeleton->GetAlpha(), 1.0f);
}

TEST_F(FadeSkeletonTest, FadingOutStartsFromOpaqueWhateverTheAlphaWas) {
    skeleton->SetAlpha(0.2f);
    int done = 0;
    TaskUtil::FadeSkeleton(skeleton, skeleton, 0.5f, false, [&] { ++done; });
    // No frame has run yet: the jump from 0.2 to 1 happens inside the call itself.
    EXPECT_FLOAT_EQ(skeleton->GetAlpha(), 1.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(skeleton->GetAlpha(), 0.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(FadeSkeletonTest, TheFadeDiesWithItsComponent) {
    skeleton->SetAlpha(0);
    int done = 0;
    engine::SceneObject* owner = scene().CreateObject("Owner");
    auto* host = owner->AddComponent<engine::SkeletonAnimation>();
    TaskUtil::FadeSkeleton(host, skeleton, 0.5f, true, [&] { ++done; });
    Frame(2);
    scene().Destroy(owner);
    Seconds(1);
    EXPECT_EQ(done, 0);
    // Two frames of 1/60 s are about 0.07 of a 0.5 s fade. Alpha stays where the fade was cut off
    // and is not completed to 1.
    EXPECT_LT(skeleton->GetAlpha(), 0.2f);
}
