// The layout pass runs for a canvas only when something in it changed, and
// "is the pointer over the interface" is answered once a frame per pointer
// position: what every caller reads is still the current screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::RectTransform;

namespace {

class LayoutPassTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Load("Fixtures/Ui/Layout"));
        group = scene().Find("Layout/Canvas/Corner")->AddComponent<engine::ui::CanvasGroup>();
        Frame();
    }
    // The name of the top element under a screen point ("" for none).
    std::string TopAt(Vec2 p) {
        const auto hits = ui->RaycastAll(p);
        return hits.empty() ? "" : hits.front().object->name();
    }
    const engine::ui::UiDrawCommand* CommandOf(const std::vector<engine::ui::CanvasDrawList>& lists,
                                               const std::string& name) {
        for (const auto& l : lists)
            for (const auto& c : l.commands)
                if (c.object && c.object->name() == name) return &c;
        return nullptr;
    }
    engine::ui::CanvasGroup* group = nullptr;
};

}  // namespace

TEST_F(LayoutPassTest, AStillCanvasIsNotLaidOutAgainWhoeverAsks) {
    const auto passes = ui->layoutPasses();
    for (int i = 0; i < 5; ++i) {
        Frame();
        (void)ui->BuildDrawLists();
        (void)ui->RaycastAll({540, 760});
        (void)engine::ui::IsPointerOverUI();
    }
    EXPECT_EQ(ui->layoutPasses(), passes);
    EXPECT_EQ(TopAt({540, 760}), "Middle") << "the kept layout still answers";
}

TEST_F(LayoutPassTest, EachKindOfChangeLaysTheCanvasOutOnceAndIsSeen) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an element moved from outside (a tween)",
         [&] {
             engine::Transform& t = scene().Find("Layout/Canvas/Middle")->transform();
             t.setLocalPosition(t.localPosition() + engine::Vec3{300, 0, 0});
         },
         [&] { EXPECT_EQ(TopAt({840, 760}), "Middle"); }},
        {"a child resized in place through its setter",
         [&] { Get<RectTransform>("Layout/Canvas/Corner/Inset")->setSizeDelta({-60, -60}); },
         // 15 units in from the corner's edge: inside the old inset, outside the new one.
         [&] { EXPECT_EQ(TopAt({1080 - 40 - 15, 1920 - 100}), "Corner"); }},
        {"a canvas group's alpha written as a field",
         [&] { group->alpha = 0.25f; },
         [&] {
             const auto lists = ui->BuildDrawLists();
             const auto* c = CommandOf(lists, "Inset");
             ASSERT_NE(c, nullptr);
             EXPECT_NEAR(c->color.a, 0.25f, 1e-4f);
         }},
        {"a taller screen",
         [&] { engine::Screen::SetSize(1080, 2340); },
         // The corner keeps to the top right of the new screen.
         [&] { EXPECT_EQ(TopAt({1080 - 45, 2340 - 45}), "Corner"); }},
        {"a canvas group that stops blocking raycasts",
         [&] { group->blocksRaycasts = false; },
         [&] { EXPECT_EQ(TopAt({1080 - 45, 2340 - 45}), ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = ui->layoutPasses();
        c.change();
        Frame();
        EXPECT_EQ(ui->layoutPasses() - before, 1u);
        c.check();
        Frame();
        EXPECT_EQ(ui->layoutPasses() - before, 1u) << "and not again while nothing changes";
    }
}

TEST_F(LayoutPassTest, ThePointerOverAnswerFollowsThePointerAndWhatIsShown) {
    pointer->Move({540, 760});  // over the middle panel
    Frame();
    EXPECT_TRUE(engine::ui::IsPointerOverUI());
    EXPECT_TRUE(engine::ui::IsPointerOverUI());
    // Within the same frame: the panel closes, then the pointer moves away.
    scene().Find("Layout/Canvas/Middle")->SetActive(false);
    EXPECT_FALSE(engine::ui::IsPointerOverUI());
    scene().Find("Layout/Canvas/Middle")->SetActive(true);
    EXPECT_TRUE(engine::ui::IsPointerOverUI());
    pointer->Move({540, 1200});
    EXPECT_FALSE(engine::ui::IsPointerOverUI());
    // The next frame asks again: the panel has moved under the pointer.
    scene().Find("Layout/Canvas/Middle")->transform().setLocalPosition({0, 240, 0});
    Frame();
    EXPECT_TRUE(engine::ui::IsPointerOverUI());
}
