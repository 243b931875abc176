// The interface wired to the real input state and the real drawing: a tap
// fed to the input state clicks a button, and a screenshot of the fixture
// menu shows its parts where the layout put them.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScreenPoints.h"
#include "engine/render/DrawSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWiring.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

class UiWiringTest : public testsupport::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        input = &engine::Input::Install(*engine_);
        draw = &engine::DrawSystem::Install(*engine_);
        ui = &engine::ui::InstallUi(*engine_);
    }
    // Goes through the input state instead of a scripted pointer. The frame between down and up
    // lets the interface see the press before the release.
    void Tap(engine::Vec2 p) {
        input->FeedPointerDown(p);
        Frame();
        input->FeedPointerUp(p);
        Frame();
    }
    engine::Input* input = nullptr;
    engine::DrawSystem* draw = nullptr;
    engine::ui::UiSystem* ui = nullptr;
};

}  // namespace

TEST_F(UiWiringTest, ATapOnTheInputStateClicksAButton) {
    ASSERT_TRUE(engine::Templates::Instantiate(scene(), "Fixtures/Ui/Menu"));
    auto* play = scene().Find("Menu/Canvas/Play")->GetComponent<engine::ui::Button>();
    // The listener holds a reference to this local count, so it must not fire once the test has
    // returned.
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    Frame();
    // Where scripts find the button: its rectangle's centre.
    const auto at = engine::ScreenPoints::Of(*scene().FindById("menu.play"));
    ASSERT_TRUE(at);
    // The centre of a 1080 by 1920 screen is (540, 960).
    EXPECT_NEAR(at->x, 540, 0.05f);
    EXPECT_NEAR(at->y, 960, 0.05f);
    Tap(*at);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(scene().Find("Menu/Canvas/Popup")->activeSelf());
    // Only moves are fed from here on, so the answer has to follow a pointer that is not pressed.
    // The second point, (100, 1000), is one where the screenshot test finds plain background.
    input->FeedPointerMove({540, 960});
    Frame();
    EXPECT_TRUE(engine::ui::IsPointerOverUI());
    input->FeedPointerMove({100, 1000});
    Frame();
    EXPECT_FALSE(engine::ui::IsPointerOverUI());
}

TEST_F(UiWiringTest, AScreenshotOfTheMenuShowsItsParts) {
    ASSERT_TRUE(engine::Templates::Instantiate(scene(), "Fixtures/Ui/Menu"));
    Frame();
    auto shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    // Points are given with y going up, as in the layout, while picture rows count down from the
    // top: y 230 is read from row 1690. Keep y above 0, since 0 would give row 1920, one past the
    // last.
    auto at = [&](float x, float y) { return shot->PixelAt(static_cast<int>(x), static_cast<int>(1920 - y)); };
    EXPECT_TRUE(testsupport::ColourNear(at(100, 1000), 0x3a, 0x6e, 0xa5)) << "background";
    EXPECT_TRUE(testsupport::ColourNear(at(300, 960), 0xf2, 0xb1, 0x34)) << "the play button beside its label";
    EXPECT_TRUE(testsupport::ColourNear(at(300, 230), 0x5f, 0xd3, 0x5f)) << "the bar's filled part";
    EXPECT_TRUE(testsupport::ColourNear(at(900, 230), 0x3a, 0x6e, 0xa5)) << "the bar's empty part";
    // The two samples lie diagonally across the timer's centre at (540, 600): (600, 540) is to the
    // lower right and filled, (480, 660) to the upper left and empty.
    EXPECT_TRUE(testsupport::ColourNear(at(540 + 60, 600 - 60), 0xff, 0x6f, 0x61))
        << "the timer's filled three quarters";
    EXPECT_TRUE(testsupport::ColourNear(at(540 - 60, 600 + 60), 0x3a, 0x6e, 0xa5)) << "the timer's last quarter";
    // The label is drawn: dark pixels inside the play button's centre.
    int dark = 0;
    // Walks 200 pixels along one row. The button's own red is 0xf2, about 0.95, so only the darker
    // label falls under 0.3.
    for (int x = 440; x < 640; ++x) dark += at(static_cast<float>(x), 960).r < 0.3f;
    EXPECT_GT(dark, 10) << "the PLAY label";
    const std::string keep = "/tmp/tapstory-ui-menu.png";
    std::string error;
    EXPECT_TRUE(draw->Screenshot(keep, &error)) << error;
}

TEST_F(UiWiringTest, ARawImageShowsARenderTexture) {
    ASSERT_TRUE(engine::Templates::Instantiate(scene(), "Fixtures/Ui/Menu"));
    auto texture = engine::RenderTexture::Create(4, 4, "Test/Green");
    std::vector<std::uint8_t> green(4 * 4 * 4);
    // Four bytes per pixel, all starting at zero: setting the second and fourth of each leaves
    // opaque pure green.
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    // 16 is the length of a row in bytes, 4 pixels of 4 bytes.
    texture->SetPixels(green.data(), 16);
    engine::SceneObject* o = scene().CreateObject("Video", &scene().Find("Menu/Canvas")->transform());
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    rt->setSizeDelta({200, 100});
    rt->setAnchoredPosition({-300, 700});
    auto* raw = o->AddComponent<engine::ui::RawImage>();
    raw->texture = texture;
    // Takes the size from the texture, so the texture has to be assigned first; the 200 by 100 set
    // above becomes 4 by 4.
    raw->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), (engine::Vec2{4, 4}));
    rt->setSizeDelta({200, 100});
    Frame();
    auto shot = Screenshot(*draw);
    ASSERT_TRUE(shot);
    // The offset (-300, 700) counts from the canvas centre, so the image's middle is at (240,
    // 1660), which is row 260 of the picture.
    EXPECT_TRUE(testsupport::ColourNear(shot->PixelAt(540 - 300, 1920 - (960 + 700)), 0, 255, 0));
}
