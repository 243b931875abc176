// Rectangle transforms on a camera canvas: anchors, pivots and the scaler's
// match under different screen shapes, and world positions that agree with
// the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {

class LayoutTest : public testsupport::UiTest {};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.y, want.y, 0.05f);
    EXPECT_NEAR(got.width, want.width, 0.05f);
    EXPECT_NEAR(got.height, want.height, 0.05f);
}

}  // namespace

TEST_F(LayoutTest, AnchoredElementsFollowTheScreenShapeAndTheMatch) {
    ASSERT_TRUE(Load("Fixtures/Ui/Layout"));
    auto* scaler = Get<engine::ui::CanvasScaler>("Layout/Canvas");
    auto* canvas = Get<engine::ui::Canvas>("Layout/Canvas");
    auto* camera = Get<engine::Camera>("Layout/Main Camera");
    ASSERT_TRUE(scaler && canvas && camera);

    struct Case {
        int w, h;
        float match;
    };
    const Case cases[] = {{1080, 1920, 0}, {1080, 1920, 1}, {1080, 2340, 0},
                          {1080, 2340, 1}, {1440, 1920, 0}, {1440, 1920, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        engine::Screen::SetSize(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        Frame();
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        // Pixels per canvas unit: by width at match 0, by height at match 1.
        const float s = c.match == 0 ? W / 1080.0f : H / 1920.0f;
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
        EXPECT_NEAR(canvas->size().x, W / s, 0.01f);
        EXPECT_NEAR(canvas->size().y, H / s, 0.01f);

        // 120 × 120, 40 units in from the top right corner.
        ExpectRect(Get<RectTransform>("Layout/Canvas/Corner")->ScreenRect(),
                   {W - 160 * s, H - 160 * s, 120 * s, 120 * s}, "corner");
        // Stretched inside the corner, 10 units in on each side.
        ExpectRect(Get<RectTransform>("Layout/Canvas/Corner/Inset")->ScreenRect(),
                   {W - 150 * s, H - 150 * s, 100 * s, 100 * s}, "inset");
        // Stretched along the bottom, 50 units in on each side and 50 up.
        ExpectRect(Get<RectTransform>("Layout/Canvas/Bar")->ScreenRect(), {50 * s, 50 * s, W - 100 * s, 200 * s},
                   "bar");
        auto* middle = Get<RectTransform>("Layout/Canvas/Middle");
        ExpectRect(middle->ScreenRect(), {W / 2 - 250 * s, H / 2 - 280 * s, 500 * s, 160 * s}, "middle");

        // The element is in the level's world: the camera sees it where the canvas draws it.
        const engine::Vec3 world = middle->transform().position();
        EXPECT_NEAR(world.z, 0, 1e-4f) << "the canvas lies 10 in front of the camera";
        const engine::Vec3 seen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(seen.x, W / 2, 0.05f);
        EXPECT_NEAR(seen.y, H / 2 - 200 * s, 0.05f);
        EXPECT_NEAR(world.y, -200 * s * (2 * 9.6f / H), 1e-3f);
    }
}

TEST_F(LayoutTest, SizesAndOutsideMovesAreReadBack) {
    ASSERT_TRUE(Load("Fixtures/Ui/Layout"));
    Frame();
    auto* corner = Get<RectTransform>("Layout/Canvas/Corner");
    auto* inset = Get<RectTransform>("Layout/Canvas/Corner/Inset");
    // A parent that grows takes its stretched child with it at once.
    corner->setSizeDelta({300, 200});
    EXPECT_NEAR(inset->rect().width, 280, 1e-3f);
    EXPECT_NEAR(inset->rect().height, 180, 1e-3f);

    // A world move (a tween, say) becomes the anchored position...
    auto* middle = Get<RectTransform>("Layout/Canvas/Middle");
    const engine::Vec3 before = middle->transform().position();
    const float unitsPerCanvasUnit = 2 * 9.6f / 1920.0f;
    middle->transform().setPosition({before.x + 100 * unitsPerCanvasUnit, before.y, before.z});
    EXPECT_NEAR(middle->anchoredPosition().x, 100, 1e-2f);
    EXPECT_NEAR(middle->anchoredPosition().y, -200, 1e-2f);
    // ...and survives a change of screen, measured from the anchors as before.
    engine::Screen::SetSize(1080, 2340);
    Frame();
    EXPECT_NEAR(middle->anchoredPosition().x, 100, 1e-2f);
    EXPECT_NEAR(middle->ScreenCenter().x, 540 + 100, 0.05f);
    EXPECT_NEAR(middle->ScreenCenter().y, 2340 / 2.0f - 200, 0.05f);

    // Screen points map back into the element's own space.
    const Vec2 local = middle->ScreenToLocal(middle->ScreenCenter() + Vec2{25, -10});
    EXPECT_NEAR(local.x, 25, 1e-2f);
    EXPECT_NEAR(local.y, -10, 1e-2f);

    // Rotation and scale stay on the transform and show on the screen.
    middle->transform().setLocalEulerAngles({0, 0, 90});
    middle->transform().setLocalScale({2, 1, 1});
    const Rect turned = middle->ScreenRect();
    EXPECT_NEAR(turned.width, 160, 0.05f);
    EXPECT_NEAR(turned.height, 1000, 0.05f);
}

TEST_F(LayoutTest, PivotAndAnchorChangesKeepTheAnchoredPosition) {
    ASSERT_TRUE(Load("Fixtures/Ui/Layout"));
    Frame();
    auto* middle = Get<RectTransform>("Layout/Canvas/Middle");
    middle->setPivot({0, 0});
    // The pivot (now the bottom-left corner) sits at the anchored position.
    ExpectRect(middle->ScreenRect(), {540, 960 - 200, 500, 160}, "pivot at the corner");
    middle->setAnchors({0, 0}, {0, 0});
    ExpectRect(middle->ScreenRect(), {0, -200, 500, 160}, "anchored to the bottom left");
    // The scaler's setter re-places the canvas at once.
    engine::Screen::SetSize(1080, 2340);
    Get<engine::ui::CanvasScaler>("Layout/Canvas")->SetMatchWidthOrHeight(1);
    ExpectRect(middle->ScreenRect(), {0, -200 * 2340 / 1920.0f, 500 * 2340 / 1920.0f, 160 * 2340 / 1920.0f},
               "after the match changed");
    engine::Screen::SetSize(1080, 1920);
    Frame();
    middle->setSize({50, 60});
    EXPECT_NEAR(middle->sizeDelta().x, 50, 1e-4f);
    middle->setAnchors({0, 0}, {1, 1});
    middle->setSize({50, 60});
    EXPECT_NEAR(middle->sizeDelta().x, 50 - 1080, 1e-3f);
    EXPECT_NEAR(middle->rect().height, 60, 1e-3f);
}
