// A skeleton on the interface: each visible attachment is a sprite quad
// placed by the pose in the element's own pixels, faded by the groups above.
#include "engine/anim/CanvasSkeletonRenderer.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

class CanvasSkeletonRendererTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SkeletonData::ClearCache();
    }
    std::vector<engine::ui::UiDrawCommand> Commands() {
        std::vector<engine::ui::UiDrawCommand> out;
        for (const auto& l : ui->BuildDrawLists())
            for (const auto& c : l.commands) out.push_back(c);
        return out;
    }
};

TEST_F(CanvasSkeletonRendererTest, TheAttachmentStandsOnTheElementAndFollowsThePoseAndTheGroup) {
    ASSERT_TRUE(Load("Fixtures/Ui/Gifts"));
    Frame();
    auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u) << "a skeleton without a canvas renderer draws nothing";
    const engine::ui::UiDrawCommand& off = commands[0];
    EXPECT_EQ(off.object->name(), "Gift");
    EXPECT_EQ(off.sprite, "Sprites/UI/Gift_off");
    EXPECT_FLOAT_EQ(off.color.a, 0.5f);
    // The screen is the reference size: one pixel per canvas pixel. The gift
    // (84 x 90, centred 45 above its bone) stands on the element's centre.
    const engine::Vec2 centre{540 + 100, 960 + 50};
    EXPECT_NEAR(off.rect.width, 84, 0.01f);
    EXPECT_NEAR(off.rect.height, 90, 0.01f);
    EXPECT_NEAR(off.corners[0].x, centre.x - 42, 0.01f);
    EXPECT_NEAR(off.corners[0].y, centre.y, 0.01f);
    EXPECT_NEAR(off.corners[2].y, centre.y + 90, 0.01f);

    auto* gift = Get<engine::SkeletonGraphic>("Gifts/Canvas/Group/Gift");
    gift->SetAnimation(0, "on", true);
    Get<engine::ui::RectTransform>("Gifts/Canvas/Group/Gift")->setAnchoredPosition({-200, 50});
    Frame();
    commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].sprite, "Sprites/UI/Gift");
    EXPECT_NEAR((commands[0].corners[0].x + commands[0].corners[2].x) / 2, 540 - 200, 1) << "it moves with its rectangle";
}

}  // namespace
