// The interface raycast: every target under a point, top first, and what it
// must leave out.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;

namespace {

class RaycastTest : public testsupport::UiTest {
protected:
    std::vector<std::string> NamesAt(Vec2 p) {
        std::vector<std::string> names;
        for (const auto& h : ui->RaycastAll(p)) names.push_back(h.object->name());
        return names;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(RaycastTest, TopFirstWithoutNonTargetsBlockedGroupsOrInactiveObjects) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    Frame();
    // The background is no target; the play button's label is, over its button.
    EXPECT_EQ(NamesAt({540, 960}), (Names{"Label", "Play"}));
    EXPECT_EQ(NamesAt({100, 1000}), Names{});
    // The tab's mark is no target, the tab is.
    EXPECT_EQ(NamesAt({400, 1270}), Names{"TabA"});

    // The popup is inactive; once shown, it and its button lie over the play button's column.
    const Vec2 popupCentre{540, 960 + 600};
    EXPECT_EQ(NamesAt(popupCentre), Names{});
    scene().Find("Menu/Canvas/Popup")->SetActive(true);
    EXPECT_EQ(NamesAt(popupCentre), (Names{"Close", "Popup"}));

    // A group that does not block raycasts hides everything under it.
    auto* group = Get<engine::ui::CanvasGroup>("Menu/Canvas/Popup");
    group->blocksRaycasts = false;
    EXPECT_EQ(NamesAt(popupCentre), Names{});
    // ...unless a group below ignores its parents.
    auto* inner = scene().Find("Menu/Canvas/Popup/Close")->AddComponent<engine::ui::CanvasGroup>();
    inner->ignoreParentGroups = true;
    EXPECT_EQ(NamesAt(popupCentre), Names{"Close"});

    // A disabled image is no target; a target switched off neither.
    Get<engine::ui::Image>("Menu/Canvas/Play")->setEnabled(false);
    EXPECT_EQ(NamesAt({540, 960}), Names{"Label"});
    Get<engine::ui::Image>("Menu/Canvas/Play")->setEnabled(true);
    Get<engine::ui::Image>("Menu/Canvas/Play")->raycastTarget = false;
    EXPECT_EQ(NamesAt({540, 960}), Names{"Label"});

    // A control scaled to nothing (waiting to pop in) is hit nowhere, not everywhere.
    engine::SceneObject* settings = scene().Find("Menu/Canvas/Settings");
    settings->transform().setLocalScale({0, 0, 0});
    Frame();
    for (Vec2 p : {Vec2{540, 960}, Vec2{1000, 1880}, Vec2{100, 100}})
        for (const std::string& name : NamesAt(p)) EXPECT_NE(name, "Settings") << p.x << "," << p.y;
}

TEST_F(RaycastTest, CanvasesByOrderAndThePointerQuery) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    ASSERT_TRUE(Load("Fixtures/Ui/Layout"));  // a canvas of order 0 under the menu's order 1
    Frame();
    // Layout's middle image sits 200 below the centre, where the menu has only its background.
    EXPECT_EQ(NamesAt({540, 760}), Names{"Middle"});
    EXPECT_EQ(NamesAt({1000, 1850}), (Names{"Settings", "Inset", "Corner"}));
    Get<engine::ui::Canvas>("Layout/Canvas")->sortingOrder = 5;
    EXPECT_EQ(NamesAt({1000, 1850}), (Names{"Inset", "Corner", "Settings"}));

    // The static query follows the pointer.
    pointer->Move({540, 760});
    EXPECT_TRUE(engine::ui::IsPointerOverUI());
    pointer->Move({300, 1500});
    EXPECT_FALSE(engine::ui::IsPointerOverUI());
    scene().Find("Layout/Canvas")->SetActive(false);
    pointer->Move({540, 760});
    EXPECT_FALSE(engine::ui::IsPointerOverUI());
}
