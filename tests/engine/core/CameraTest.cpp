// Orthographic camera conversions between world, viewport and screen.
#include "engine/core/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {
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

    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        engine::Screen::SetSize(w, h);
        SCOPED_TRACE(h);
        const engine::Vec3 centre = cam->WorldToScreenPoint({2, 1, 0});
        EXPECT_NEAR(centre.x, w / 2.0f, 1e-3);
        EXPECT_NEAR(centre.y, h / 2.0f, 1e-3);
        EXPECT_NEAR(centre.z, 10, 1e-5);
        const engine::Vec3 top = cam->WorldToViewportPoint({2, 6, 0});
        EXPECT_NEAR(top.y, 1.0f, 1e-5) << "orthographic size 5 is half the height";
        const engine::Vec3 back = cam->ScreenToWorldPoint({0, 0, 10});
        EXPECT_NEAR(back.x, 2 - 5 * static_cast<float>(w) / h, 1e-4);
        EXPECT_NEAR(back.y, -4, 1e-4);
        EXPECT_NEAR(back.z, 0, 1e-5);
    }
    o->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}
