// The prize wheel drawn on the canvas: the disc and its icons turn together
// under a pointer that stays put.
//
// With TAPSTORY_SHOP_SHOTS=<folder> set, the pictures at rest, mid-turn and
// stopped are also written there (tools/shop_sheets.sh).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawSystem.h"
#include "engine/ui/PrizeWheel.h"
#include "engine/ui/UiWiring.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

class PrizeWheelDrawingTest : public testsupport::RenderTest {
protected:
    // The base set-up has to come first, since the installs and the camera use its engine and
    // scene. An orthographic size of 9.6 shows 19.2 units over 1920 pixels, 100 pixels to a unit.
    void SetUp() override {
        RenderTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        draw = &engine::DrawSystem::Install(*engine_);
        engine::ui::InstallUi(*engine_);
        auto* cam = scene().CreateObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 9.6f;
        c->backgroundColor = engine::Color{0.61f, 0.5f, 0.84f, 1};
    }
    // Returns the picture for comparing pixels, whether or not a folder is set. The file comes
    // from a second screenshot call, and a failed write is recorded without ending the test.
    std::shared_ptr<engine::Raster> Shot(const std::string& name) {
        auto shot = Screenshot(*draw);
        if (const char* dir = std::getenv("TAPSTORY_SHOP_SHOTS"); dir && *dir && shot) {
            std::string error;
            EXPECT_TRUE(draw->Screenshot(std::string(dir) + "/" + name + ".png", &error)) << error;
        }
        return shot;
    }
    // Adds up the red, green and blue differences and leaves alpha out. The limit of 0.03 is about
    // 7 steps of 255 in total, which absorbs small rounding differences.
    static bool Same(const engine::Color& a, const engine::Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.03f;
    }
    engine::DrawSystem* draw = nullptr;
};

TEST_F(PrizeWheelDrawingTest, TheDiscTurnsUnderAStillPointer) {
    ASSERT_TRUE(engine::Templates::Instantiate(scene(), "Fixtures/Ui/Wheel"));
    auto* wheel = scene().Find("Wheel")->GetComponent<engine::ui::PrizeWheel>();
    Frame();
    auto rest = Shot("Wheel_rest");
    ASSERT_TRUE(rest);
    // Screen pixels (y down in the picture): a point on the disc off its centre, and the pointer.
    auto px = [](const engine::Raster& r, int x, int y) { return r.PixelAt(x, 1920 - y); };
    const engine::Color discAt = px(*rest, 540 + 150, 960 + 90);
    const engine::Color pointerAt = px(*rest, 540, 960 + 330);
    // The pointer must differ from the camera's background colour. Otherwise the later check that
    // it stayed put would also pass on an empty spot.
    EXPECT_FALSE(Same(pointerAt, engine::Color{0.61f, 0.5f, 0.84f, 1})) << "the pointer is drawn";
    engine::Random::Seed(4);
    ASSERT_TRUE(wheel->Spin());
    Seconds(0.8f);
    auto mid = Shot("Wheel_turning");
    ASSERT_TRUE(mid);
    EXPECT_TRUE(Same(px(*mid, 540, 960 + 330), pointerAt));
    int changed = 0;
    // Samples 36 points on a circle of radius 200 about the centre, starting at (740, 960), and
    // counts those that differ from the rest picture. Evenly coloured parts look the same after a
    // turn, so just a share of the points has to change.
    for (int a = 0; a < 360; a += 10) {
        const float r = 200, t = static_cast<float>(a) * 3.14159265f / 180;
        const int x = 540 + static_cast<int>(r * std::cos(t)), y = 960 + static_cast<int>(r * std::sin(t));
        changed += !Same(px(*mid, x, y), px(*rest, x, y));
    }
    EXPECT_GT(changed, 6) << "the icons on the ring moved";
    (void)discAt;
    // Together with the 0.8 seconds before, this must outlast the template's spin, as the next
    // line requires it to have ended.
    Seconds(4);
    ASSERT_FALSE(wheel->IsSpinning());
    Shot("Wheel_stopped");
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
