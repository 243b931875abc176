// Orthographic camera conversions between world, viewport and screen.
#include "engine/core/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {
// Places orthographic cameras at known points and checks conversions between world, viewport and
// screen, then checks which camera counts as the main one. The conversions depend on the size held
// by Screen, which is shared by the whole process. TearDown therefore sets it back to 1080 by
// 1920, the size the near plane test relies on without setting it. The main camera is looked up
// through a static call, so the later tests change tags, activity and enabling and ask again.
class CameraTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        engine::Screen::SetSize(1080, 1920);
        EngineTest::TearDown();
    }
};
}  // namespace

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreenUnderTwoScreenShapes) {
    engine::SceneObject* o = scene().CreateObject("Main Camera");
    o->setTag("MainCamera");
    o->transform().setLocalPosition({2, 1, -10});
    auto* cam = o->AddComponent<engine::Camera>();
    ASSERT_EQ(engine::Camera::main(), cam);

    // Same width, different height: the visible world height stays 10 units, while the width
    // follows the ratio of the screen.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        engine::Screen::SetSize(w, h);
        SCOPED_TRACE(h);
        const engine::Vec3 centre = cam->WorldToScreenPoint({2, 1, 0});
        EXPECT_NEAR(centre.x, w / 2.0f, 1e-3);
        EXPECT_NEAR(centre.y, h / 2.0f, 1e-3);
        // The z of a screen point is the distance in front of the camera: from -10 to 0 is 10.
        EXPECT_NEAR(centre.z, 10, 1e-5);
        const engine::Vec3 top = cam->WorldToViewportPoint({2, 6, 0});
        EXPECT_NEAR(top.y, 1.0f, 1e-5) << "orthographic size 5 is half the height";
        // Pixel (0, 0) is the bottom left corner. At 1080 by 1920 the half width is 5 * 1080 /
        // 1920 = 2.8125, so x is 2 - 2.8125 = -0.8125, and y is 1 - 5 = -4.
        const engine::Vec3 back = cam->ScreenToWorldPoint({0, 0, 10});
        EXPECT_NEAR(back.x, 2 - 5 * static_cast<float>(w) / h, 1e-4);
        EXPECT_NEAR(back.y, -4, 1e-4);
        EXPECT_NEAR(back.z, 0, 1e-5);
    }
    o->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST_F(CameraTest, ViewportEdgesAtTheNearPlaneSitOnTheScreenEdges) {
    engine::SceneObject* o = scene().CreateObject("Main Camera");
    o->setTag("MainCamera");
    o->transform().setLocalPosition({0, 0, -10});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->nearClipPlane = 0.5f;
    // What a border placer does: the top edge at the near plane.
    const engine::Vec3 top = cam->ViewportToWorldPoint({0.5f, 1, cam->nearClipPlane});
    EXPECT_NEAR(top.y, 5, 1e-5);
    // The depth counts from the camera: -10 + 0.5 = -9.5.
    EXPECT_NEAR(top.z, -9.5f, 1e-5);
    const engine::Vec3 right = cam->ViewportToWorldPoint({1, 0.5f, cam->nearClipPlane});
    EXPECT_NEAR(right.x, 5 * 1080.0f / 1920.0f, 1e-4);
    const engine::Vec3 back = cam->WorldToScreenPoint(right);
    EXPECT_NEAR(back.x, 1080, 1e-2);
    EXPECT_NEAR(back.y, 960, 1e-2);
    EXPECT_NEAR(back.z, 0.5f, 1e-5);
    // The ray starts on the near plane, not at the camera, and points straight ahead even from the
    // screen's edge, as an orthographic view has no spread.
    const engine::Ray ray = cam->ScreenPointToRay({1080, 960});
    EXPECT_NEAR(ray.origin.x, right.x, 1e-4);
    EXPECT_NEAR(ray.origin.z, -9.5f, 1e-5);
    EXPECT_EQ(ray.direction, engine::Vec3(0, 0, 1));
}

TEST_F(CameraTest, AllCamerasListsTheActiveEnabledOnesAndMainNeedsTheTag) {
    auto* a = scene().CreateObject("UI Camera")->AddComponent<engine::Camera>();
    auto* b = scene().CreateObject("Off")->AddComponent<engine::Camera>();
    auto* c = scene().CreateObject("Disabled")->AddComponent<engine::Camera>();
    // Two ways to be left out: b has an inactive object, c is a disabled component on an active
    // one.
    b->gameObject().SetActive(false);
    c->setEnabled(false);
    EXPECT_EQ(engine::Camera::allCameras(), std::vector<engine::Camera*>{a});
    EXPECT_EQ(engine::Camera::main(), nullptr) << "untagged";
}

// The main camera is remembered between questions: every change that makes another camera the main one is seen.
TEST_F(CameraTest, TheMainCameraFollowsTagsActivityAndEnabling) {
    auto* first = scene().CreateObject("First")->AddComponent<engine::Camera>();
    auto* second = scene().CreateObject("Second")->AddComponent<engine::Camera>();
    first->gameObject().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), first);
    EXPECT_EQ(engine::Camera::main(), first) << "asked again";
    second->gameObject().setTag("MainCamera");
    // For a moment both cameras carry the tag. Nothing asks for the main camera in between, so the
    // test does not settle which of two would win.
    first->gameObject().setTag("Untagged");
    EXPECT_EQ(engine::Camera::main(), second) << "retagged";
    second->setEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr) << "disabled";
    first->gameObject().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), first);
    first->gameObject().SetActive(false);
    // The second camera kept its tag while disabled, so enabling it is enough to make it the main
    // one.
    second->setEnabled(true);
    EXPECT_EQ(engine::Camera::main(), second) << "the other deactivated";
    scene().Destroy(&second->gameObject());
    // The destruction is carried out at the end of this frame. The first camera still has the tag
    // but is inactive, so none is left.
    Frame();
    EXPECT_EQ(engine::Camera::main(), nullptr) << "destroyed";
}
