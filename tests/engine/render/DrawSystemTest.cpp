// What the draw system asks of a backend, recorded by the null backend.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::RecordedDraw;

// Runs the draw system against a backend that records clears, draws and presents instead of
// drawing, so the tests can read back what was asked for. The target is 400 x 800 pixels and
// CameraAt shows 8 units of height by default, which makes one unit 100 pixels and the view 4
// units wide. The expected pixel numbers in the tests rest on that scale.
class DrawSystemTest : public testsupport::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The test keeps its own share of the backend, so it can read and reset the record while
        // the draw system uses it.
        backend = std::make_shared<engine::NullRenderBackend>(400, 800);
        draw = &engine::DrawSystem::Install(*engine_, backend);
    }
    // The size is half the visible height: 4 means 8 units over 800 pixels. Changing the default
    // would shift the pixel positions the tests expect.
    engine::SceneObject* CameraAt(engine::Vec3 p, float size = 4) {
        auto* o = scene().CreateObject("Camera");
        o->setTag("MainCamera");
        o->transform().setLocalPosition(p);
        o->AddComponent<engine::Camera>()->orthographicSize = size;
        return o;
    }
    engine::SpriteRenderer* SpriteAt(const std::string& name, const std::string& sprite, engine::Vec3 p,
                                     int order = 0) {
        auto* o = scene().CreateObject(name);
        o->transform().setLocalPosition(p);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::Load(sprite);
        r->sortingOrder = order;
        return r;
    }
    // Lists textures in the order they were drawn, so a test can check order and absence together.
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const RecordedDraw& d : backend->draws) n.push_back(d.texture);
        return n;
    }
    std::shared_ptr<engine::NullRenderBackend> backend;
    engine::DrawSystem* draw = nullptr;
};

TEST_F(DrawSystemTest, EveryFrameClearsToTheCameraColourDrawsEachSpriteOnceAndPresents) {
    CameraAt({0, 0, -10})->GetComponent<engine::Camera>()->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    SpriteAt("A", "Sprites/Test/red", {-1, 2, 0});
    Frame();
    ASSERT_EQ(backend->clears.size(), 1u);
    EXPECT_EQ(backend->clears[0], (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    ASSERT_EQ(backend->draws.size(), 1u);
    const RecordedDraw& d = backend->draws[0];
    EXPECT_EQ(d.texture, "Sprites/Test/red");
    EXPECT_EQ(d.triangleCount, 2);
    // 100 native pixels at 100 per unit is one unit, 100 target pixels; (-1, 2) is pixel (100, 200).
    EXPECT_NEAR(d.min.x, 50, 0.01);
    EXPECT_NEAR(d.max.x, 150, 0.01);
    // Pixel rows count down from the top: y 2 is 2 units below the upper edge at 4, so the centre
    // is at row 200.
    EXPECT_NEAR(d.min.y, 150, 0.01);
    EXPECT_NEAR(d.max.y, 250, 0.01);
    EXPECT_EQ(backend->presents, 1);
    Frame(2);
    // The record was not reset, so the first frame's draw is still in it: 1 + 2 = 3.
    EXPECT_EQ(backend->draws.size(), 3u);
    EXPECT_EQ(backend->presents, 3);
}

// The sprites are made out of order on purpose. Top comes first in the scene but has order 5, so
// it is drawn last. Within order 0 the far sprite at z 3 precedes the near one at z -1, so that
// the near one covers it. SameA and SameB tie on both and keep their order in the scene.
TEST_F(DrawSystemTest, DrawingOrderThenDepthThenSceneOrder) {
    CameraAt({0, 0, -10});
    SpriteAt("Top", "Sprites/Test/red", {0, 0, 0}, 5);
    SpriteAt("FarLow", "Sprites/Test/blue", {0, 0, 3}, 0);
    SpriteAt("NearLow", "Sprites/Test/green", {0, 0, -1}, 0);
    SpriteAt("SameA", "Sprites/Test/white", {0, 0, 0}, 1);
    SpriteAt("SameB", "Sprites/Test/halves", {0, 0, 0}, 1);
    Frame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Sprites/Test/blue", "Sprites/Test/green", "Sprites/Test/white",
                                                 "Sprites/Test/halves", "Sprites/Test/red"}));
}

TEST_F(DrawSystemTest, WhatIsNotShownIsNotDrawn) {
    CameraAt({0, 0, -10});
    SpriteAt("Shown", "Sprites/Test/red", {0, 0, 0});
    SpriteAt("Inactive", "Sprites/Test/blue", {0, 0, 0})->gameObject().SetActive(false);
    SpriteAt("Disabled", "Sprites/Test/green", {0, 0, 0})->setEnabled(false);
    SpriteAt("Transparent", "Sprites/Test/white", {0, 0, 0})->color.a = 0;
    // The view reaches 2 units to either side, so x 30 is far outside it.
    SpriteAt("Offscreen", "Sprites/Test/halves", {30, 0, 0});
    // The camera at z -10 looks towards larger z, which puts z -20 behind it.
    SpriteAt("BehindTheCamera", "Sprites/Test/blue", {0, 0, -20});
    SpriteAt("Missing", "Sprites/Test/nothing_here", {0, 0, 0});
    scene().CreateObject("Empty")->AddComponent<engine::SpriteRenderer>();
    // Read after all the sprites are set up, so the difference counts only the work done by the
    // frame.
    const auto svg = engine::Sprite::rasterisations();
    Frame();
    EXPECT_EQ(Names(), std::vector<std::string>{"Sprites/Test/red"});
    EXPECT_EQ(engine::Sprite::rasterisations(), svg + 1) << "only what is drawn is rasterised";
    // The missing sprite is named, once.
    int named = 0;
    for (const auto& l : engine::Log::All())
        if (l.level == engine::LogLevel::Warning && l.text.find("Sprites/Test/nothing_here") != std::string::npos)
            ++named;
    EXPECT_EQ(named, 1);
}

// Three cameras look at the same two sprites, which gives six draws: 0 and 1 go into the texture,
// 2 and 3 come from the back camera, 4 and 5 from the front one.
TEST_F(DrawSystemTest, CamerasDrawByDepthAndTargetCamerasFirstIntoTheirTexture) {
    auto rt = engine::RenderTexture::Create(64, 32, "Video");
    auto* front = CameraAt({0, 0, -10});
    front->GetComponent<engine::Camera>()->depth = 1;
    // The front camera draws over what the back camera left; clearing would wipe it out.
    front->GetComponent<engine::Camera>()->clearBackground = false;
    auto* back = CameraAt({0, 0, -10});
    back->setName("Back");
    auto* offscreen = CameraAt({0, 0, -10});
    // By depth alone this camera would come last. It must still go first, because the cameras on
    // screen show the texture it fills.
    offscreen->GetComponent<engine::Camera>()->depth = 5;
    offscreen->AddComponent<engine::CameraTarget>()->texture = rt;
    SpriteAt("Red", "Sprites/Test/red", {0, 0, 0});
    auto* screen = SpriteAt("Screen", "", {0, -3, 0});
    // This renderer is meant to show the render texture in place of a sprite.
    screen->sprite.reset();
    screen->texture = rt;
    Frame();
    // The checks below index into the record, so a wrong count has to end the test.
    ASSERT_EQ(backend->draws.size(), 6u);  // red + the texture, for each of three cameras
    EXPECT_EQ(backend->draws[0].target, "Video");
    EXPECT_EQ(backend->draws[0].texture, "Sprites/Test/red");
    for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(backend->draws[i].target, "") << i;
    EXPECT_EQ(backend->draws[3].texture, "Video");
    // One clear is for the texture and one for the back camera.
    EXPECT_EQ(backend->clears.size(), 2u) << "the front camera does not clear";
    // A render texture shows at its pixel size over 100 per unit: 64 x 32 pixels is 0.64 x 0.32 units.
    EXPECT_NEAR(backend->draws[3].max.x - backend->draws[3].min.x, 64, 0.01);
    EXPECT_NEAR(backend->draws[3].max.y - backend->draws[3].min.y, 32, 0.01);
    // Shows that drawing into the texture was noted on the texture itself, not only in the
    // backend's record.
    EXPECT_GT(rt->drawnVersion(), 0u);
}

TEST_F(DrawSystemTest, OverlaysDrawAfterTheWorldByTheirOrderInScreenPixels) {
    CameraAt({0, 0, -10});
    // Even a sorting order of 1000 must not lift a world sprite above an overlay.
    SpriteAt("World", "Sprites/Test/red", {0, 0, 0}, 1000);
    std::vector<std::string> order;
    auto quad = [](engine::DrawList& list, const char* name) {
        auto sprite = engine::Sprite::Load(name);
        // In screen pixels: origin bottom left, y up; 100 native pixels at 100 per unit are one pixel here.
        list.AddSpriteQuad(*sprite, {{10, 10, 0}, {60, 10, 0}, {60, 40, 0}, {10, 40, 0}}, engine::Color::White());
    };
    // Added before the overlay with order -5, so the expected result cannot come from the order of
    // adding. The callbacks hold references to local variables, so frames may run only while these
    // are in scope.
    const int late = draw->AddOverlay(10, [&](engine::DrawList& l, engine::RenderBackend&) {
        order.push_back("late");
        quad(l, "Sprites/Test/blue");
    });
    draw->AddOverlay(-5, [&](engine::DrawList& l, engine::RenderBackend&) {
        order.push_back("early");
        quad(l, "Sprites/Test/green");
    });
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Sprites/Test/red", "Sprites/Test/green", "Sprites/Test/blue"}));
    const RecordedDraw& d = backend->draws[1];
    EXPECT_NEAR(d.min.x, 10, 0.01);
    // Overlays count y up from the bottom while the record counts down from the top, so the quad's
    // 10 to 40 becomes 790 to 760.
    EXPECT_NEAR(d.max.y, 800 - 10, 0.01);
    EXPECT_NEAR(d.min.y, 800 - 40, 0.01);
    draw->RemoveOverlay(late);
    backend->Reset();
    Frame();
    // The first frame added two entries. After the removal only "early" ran again, which makes
    // three.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(DrawSystemTest, WithoutABackendNothingIsDrawnUntilAScreenshot) {
    engine::Engine other;  // a headless run: the system has no backend
    auto& headless = engine::DrawSystem::Install(other);
    // Stepping the engine must work without a backend and simply leave the count of rendered
    // frames at 0.
    other.Step(engine::Engine::kFixedDelta);
    EXPECT_EQ(headless.framesRendered(), 0u);
    // A screenshot has to render a frame of its own, since the step above produced none.
    Screenshot(headless);
    EXPECT_EQ(headless.framesRendered(), 1u);
}

TEST_F(DrawSystemTest, TextFollowsItsScaleAndAlignment) {
    CameraAt({0, 0, -10});
    auto* o = scene().CreateObject("Label");
    auto* t = o->AddComponent<engine::TextRenderer>();
    t->text = "Hi";
    t->fontSize = 0.5f;  // 50 px
    t->alignment = engine::TextAlignment::Left;
    Frame();
    ASSERT_EQ(backend->draws.size(), 1u);
    const RecordedDraw first = backend->draws[0];
    EXPECT_EQ(first.texture, "text:Hi");
    // World x 0 is the middle of the 400 pixel target, so the text starts at 200.
    EXPECT_NEAR(first.min.x, 200, 0.5) << "left-aligned text starts at its origin";
    const float h = first.max.y - first.min.y;
    EXPECT_NEAR(h, 50 * 1.17f, 6) << "a line of DejaVu is about 1.17 times its size";
    o->transform().setLocalScale({2, 2, 1});
    backend->Reset();
    Frame();
    // Compared with the measured height rather than the nominal one, so that the font's own line
    // height cancels out.
    EXPECT_NEAR(backend->draws[0].max.y - backend->draws[0].min.y, 2 * h, 4);
}

TEST_F(DrawSystemTest, LinesFollowTheirObjectUnlessInWorldSpaceAndLoopsClose) {
    CameraAt({0, 0, -10});
    auto* o = scene().CreateObject("Line");
    o->transform().setLocalPosition({1, 1, 0});
    o->transform().setLocalScale({2, 2, 1});
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    line->width = 0.02f;  // 2 px: a hairline, no round joins
    // In local space a point p lands at (1, 1) + 2p. A segment takes two triangles, so the two
    // segments need 4, and closing the loop adds a third segment for 6. The tolerance of about one
    // pixel also shows that the object's scale of 2 does not widen the line: a doubled half width
    // would reach 2 pixels past the points.
    struct Case {
        bool world, loop;
        float minX, maxX, minY, maxY;  // pixels, within the line's 1 px half width
        int triangles;
    } cases[] = {
        // Local: (1,1) to (3,3) in the world, pixels x 300..500, y 100..300.
        {false, false, 300, 500, 100, 300, 4},
        {true, false, 200, 300, 300, 400, 4},
        {true, true, 200, 300, 300, 400, 6},
    };
    for (const Case& c : cases) {
        line->useWorldSpace = c.world;
        line->loop = c.loop;
        backend->Reset();
        Frame();
        ASSERT_EQ(backend->draws.size(), 1u);
        const RecordedDraw& d = backend->draws[0];
        EXPECT_EQ(d.texture, "");
        EXPECT_NEAR(d.min.x, c.minX, 1.01);
        EXPECT_NEAR(d.max.x, c.maxX, 1.01);
        EXPECT_NEAR(d.min.y, c.minY, 1.01);
        EXPECT_NEAR(d.max.y, c.maxY, 1.01);
        EXPECT_EQ(d.triangleCount, c.triangles);
    }
    line->width = 0.2f;  // 20 px: round joins at the three points
    // World space stays on from the last case, so the first point is at pixel 200 again.
    line->loop = false;
    backend->Reset();
    Frame();
    // Two segments give 4 triangles, and each of the three round joins must add more than 6.
    EXPECT_GT(backend->draws[0].triangleCount, 4 + 3 * 6);
    EXPECT_NEAR(backend->draws[0].min.x, 200 - 10, 0.5) << "the round end reaches half the width past the point";
}

}  // namespace
