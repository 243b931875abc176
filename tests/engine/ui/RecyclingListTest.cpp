// The recycling list: which cells exist after jumps, reloads and scrolling,
// and that it makes no more cell objects than the view needs.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/ui/UiFixture.h"

using engine::ui::CellView;
using engine::ui::RecyclingListView;

namespace {

// Rows of three, as a level list has them.
class RowDelegate : public engine::ui::RecyclingListDelegate {
public:
    int count = 18;
    float size = 278;
    CellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override {
        CellView* v = list.GetCellView("Fixtures/Ui/Row");
        if (!v) return nullptr;
        v->gameObject().setName("Cell " + std::to_string(cellIndex * 3) + " to " + std::to_string(cellIndex * 3 + 2));
        v->gameObject().FindChild("Label")->GetComponent<engine::ui::TextLabel>()->SetText(std::to_string(dataIndex));
        return v;
    }
    int GetNumberOfCells(RecyclingListView&) override { return count; }
    float GetCellViewSize(RecyclingListView&, int) override { return size; }
};

class RecyclingListTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Load("Fixtures/Ui/List"));
        list = Get<RecyclingListView>("List/Canvas/Scroller");
        ASSERT_TRUE(list);
        list->SetDelegate(&rows);
        list->ReloadData();
        Frame();
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (CellView* c : list->ActiveCells()) out.push_back(c->dataIndex());
        return out;
    }
    static std::vector<int> Range(int a, int b) {
        std::vector<int> v;
        for (int i = a; i <= b; ++i) v.push_back(i);
        return v;
    }

    RowDelegate rows;
    RecyclingListView* list = nullptr;
};

}  // namespace

TEST_F(RecyclingListTest, JumpToTheLastRowAndReload) {
    // A 1400-unit view over 18 cells of 278: the first six show.
    EXPECT_FLOAT_EQ(list->ContentSize(), 18 * 278);
    EXPECT_EQ(Shown(), Range(0, 5));
    EXPECT_EQ(list->GetCellViewAtDataIndex(1)->gameObject().name(), "Cell 3 to 5");

    // Row 16's far end against the view's far end.
    list->JumpToDataIndex(16, 1, 1);
    EXPECT_NEAR(list->ScrollPosition(), 17 * 278 - 1400, 1e-2f);
    EXPECT_EQ(Shown(), Range(11, 16));
    CellView* last = list->GetCellViewAtDataIndex(16);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->gameObject().name(), "Cell 48 to 50");
    const auto* lastRect = last->gameObject().GetComponent<engine::ui::RectTransform>();
    const auto* view = scene().Find("List/Canvas/Scroller")->GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(lastRect->ScreenRect().y, view->ScreenRect().y, 0.05f) << "its bottom at the view's bottom";
    EXPECT_EQ(last->gameObject().FindChild("Label")->GetComponent<engine::ui::TextLabel>()->text, "16");
    Frame(30);
    EXPECT_EQ(Shown(), Range(11, 16)) << "an immediate jump, nothing moves afterwards";

    // Centring a row: offsets 0.5 and 0.5.
    list->JumpToDataIndex(6, 0.5f, 0.5f);
    EXPECT_NEAR(list->ScrollPosition(), 6 * 278 + 139 - 700, 1e-2f);
    EXPECT_EQ(Shown(), Range(3, 9));
    // Near the start the jump stops at the start.
    list->JumpToDataIndex(0, 0.5f, 0.5f);
    EXPECT_NEAR(list->ScrollPosition(), 0, 1e-3f);

    // A reload goes back to the start; keeping the position keeps it.
    list->JumpToDataIndex(16, 1, 1);
    list->ReloadData(true);
    EXPECT_EQ(Shown(), Range(11, 16));
    list->ReloadData();
    EXPECT_NEAR(list->ScrollPosition(), 0, 1e-3f);
    EXPECT_EQ(Shown(), Range(0, 5));
    EXPECT_EQ(list->GetCellViewAtDataIndex(0)->gameObject().name(), "Cell 0 to 2");

    // A reload with fewer cells than fill the view.
    rows.count = 4;
    list->JumpToDataIndex(3, 1, 1);
    list->ReloadData(true);
    EXPECT_EQ(Shown(), Range(0, 3));
    EXPECT_NEAR(list->ScrollPosition(), 0, 1e-3f);
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 0u);
}

TEST_F(RecyclingListTest, SpacingAndPaddingCount) {
    list->spacing = 22;
    list->paddingStart = 30;
    list->paddingEnd = 30;
    list->ReloadData();
    EXPECT_FLOAT_EQ(list->ContentSize(), 30 + 18 * 278 + 17 * 22 + 30);
    EXPECT_FLOAT_EQ(list->CellPosition(2), 30 + 2 * 300);
    // Cell 5 with half the gap on each side, centred.
    list->JumpToDataIndex(5, 0.5f, 0.5f);
    EXPECT_NEAR(list->ScrollPosition(), 30 + 5 * 300 - 11 + 150 - 700, 1e-2f);
    list->JumpToDataIndex(5, 0.5f, 0.5f, false);
    EXPECT_NEAR(list->ScrollPosition(), 30 + 5 * 300 + 139 - 700, 1e-2f);
    // The end, padding included.
    list->JumpToDataIndex(17, 1, 1);
    EXPECT_NEAR(list->ScrollPosition(), list->ScrollSize() - 30, 1e-2f);
}

TEST_F(RecyclingListTest, ScrollingThroughEveryCellMakesNoMoreViewsThanTheViewHolds) {
    list->lookAhead = 100;
    list->ReloadData();
    // The window is the view plus the margin at each end; cells of 278 overlap it at most this many at once.
    const int fit = static_cast<int>((1400 + 2 * 100) / 278.0f) + 2;
    std::vector<bool> seen(18, false);
    std::size_t most = 0;
    for (float p = 0; p <= list->ScrollSize() + 1; p += 37) {
        list->SetScrollPosition(p);
        Frame();
        most = std::max(most, list->ActiveCells().size());
        for (CellView* c : list->ActiveCells()) seen[static_cast<std::size_t>(c->dataIndex())] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_LE(static_cast<int>(most), fit);
    EXPECT_LE(list->CellsCreated(), fit);
    // Going back up reuses the same objects.
    const int made = list->CellsCreated();
    list->JumpToDataIndex(0);
    EXPECT_EQ(list->CellsCreated(), made);
}

TEST_F(RecyclingListTest, DraggingScrollsWithInertiaAndRaisesTheDragEvent) {
    auto* scroll = list->scrollView();
    int begun = 0;
    scroll->onBeginDrag.AddListener([&] { ++begun; });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "the top shows";

    // A finger moving up 1100 pixels drags the content up with it (less the drag threshold's first step).
    pointer->Press({540, 400});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        pointer->Move({540, 400 + 110.0f * static_cast<float>(i)});
        Frame();
    }
    EXPECT_EQ(begun, 1);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_NEAR(list->ScrollPosition(), 990, 0.5f);
    EXPECT_EQ(Shown().front(), 3);
    pointer->Release();
    Frame();
    const float released = list->ScrollPosition();
    Frame(20);
    EXPECT_GT(list->ScrollPosition(), released + 100) << "it carries on after the release";
    Seconds(10);
    const float rest = list->ScrollPosition();
    EXPECT_EQ(scroll->velocity().y, 0) << "and comes to rest";
    EXPECT_GE(rest, 0);
    EXPECT_LE(rest, list->ScrollSize() + 0.5f) << "inside the content";
    Frame();
    EXPECT_EQ(list->ScrollPosition(), rest);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - rest / list->ScrollSize(), 1e-3f);

    // Pulled past the start, it springs back.
    list->JumpToDataIndex(0);
    Drag({540, 1200}, {540, 400});
    EXPECT_LT(list->ScrollPosition(), -10);
    Seconds(2);
    EXPECT_NEAR(list->ScrollPosition(), 0, 0.5f);
    EXPECT_EQ(begun, 2);
}

// A wheel notch carries the list as far as the view's scrollSensitivity,
// gliding there as after a flick; past the top it springs back; without
// inertia each notch moves it at once.
TEST_F(RecyclingListTest, TheWheelGlidesTheListAsAFlickDoes) {
    auto* scroll = list->scrollView();
    int begun = 0;
    scroll->onBeginDrag.AddListener([&] { ++begun; });
    pointer->Move({540, 900});
    pointer->Scroll({0, -2});  // two notches towards the user: further down the list
    Frame();
    const float first = list->ScrollPosition();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, scroll->scrollSensitivity) << "it glides, it does not jump";
    Frame(10);
    EXPECT_GT(list->ScrollPosition(), first);
    Seconds(10);
    EXPECT_NEAR(list->ScrollPosition(), 2 * scroll->scrollSensitivity, 0.1f * scroll->scrollSensitivity);
    EXPECT_EQ(scroll->velocity().y, 0) << "and comes to rest";
    EXPECT_EQ(begun, 0) << "the wheel is no drag";

    pointer->Scroll({0, 10});
    Frame(20);
    EXPECT_LT(list->ScrollPosition(), 0) << "carried past the top";
    Seconds(3);
    EXPECT_NEAR(list->ScrollPosition(), 0, 0.5f) << "and back";

    scroll->inertia = false;
    pointer->Scroll({0, -1});
    Frame();
    EXPECT_NEAR(list->ScrollPosition(), scroll->scrollSensitivity, 0.5f);
    pointer->Scroll({40, 0});  // sideways (a browser may report raw pixels here): a vertical list stays
    Frame();
    EXPECT_NEAR(list->ScrollPosition(), scroll->scrollSensitivity, 0.5f);
    pointer->Move({1050, 900});  // beside the list: nothing under the pointer scrolls
    pointer->Scroll({0, -1});
    Frame();
    EXPECT_NEAR(list->ScrollPosition(), scroll->scrollSensitivity, 0.5f);
}

TEST_F(RecyclingListTest, AHorizontalListScrollsLeftToRight) {
    list->scrollDirection = engine::ui::ScrollDirection::Horizontal;
    rows.size = 200;
    list->ReloadData();
    Frame();
    // A 900-unit wide view: cells 0 to 4 (the fifth starts at 800).
    EXPECT_EQ(Shown(), Range(0, 4));
    EXPECT_FALSE(list->scrollView()->vertical);
    EXPECT_NEAR(list->scrollView()->horizontalNormalizedPosition(), 0, 1e-4f) << "the left edge shows";
    list->JumpToDataIndex(17, 1, 1);
    EXPECT_NEAR(list->ScrollPosition(), 18 * 200 - 900, 1e-2f);
    EXPECT_EQ(Shown(), Range(13, 17));
    const auto* cell = list->GetCellViewAtDataIndex(17)->gameObject().GetComponent<engine::ui::RectTransform>();
    const auto* view = scene().Find("List/Canvas/Scroller")->GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(cell->ScreenRect().xMax(), view->ScreenRect().xMax(), 0.05f);
    EXPECT_NEAR(list->scrollView()->horizontalNormalizedPosition(), 1, 1e-4f);
    // A finger moving left drags the content left: further along the list.
    list->JumpToDataIndex(5);
    const float before = list->ScrollPosition();
    pointer->Press({800, 960});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        pointer->Move({800 - 60.0f * static_cast<float>(i), 960});
        Frame();
    }
    EXPECT_NEAR(list->ScrollPosition(), before + 240, 0.5f);
    pointer->Release();
    Frame();
    // The up-and-down wheel runs a sideways list: towards the user is further along.
    auto* scroll = list->scrollView();
    scroll->inertia = false;
    scroll->StopMovement();
    const float beforeWheel = list->ScrollPosition();
    pointer->Scroll({0, -1});
    Frame();
    EXPECT_NEAR(list->ScrollPosition(), beforeWheel + scroll->scrollSensitivity, 0.5f);
}

TEST_F(RecyclingListTest, APressThatBecomesADragIsNoClick) {
    CellView* row = list->GetCellViewAtDataIndex(1);
    ASSERT_TRUE(row);
    auto* button = row->gameObject().AddComponent<engine::ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Row 1 spans 278 to 556 below the view's top (1660).
    const engine::Vec2 onRow{540, 1660 - 400};
    Tap(onRow);
    EXPECT_EQ(clicks, 1);
    // Moved less than the drag threshold: still a click, and nothing scrolls.
    pointer->Press(onRow);
    Frame();
    pointer->Move(onRow + engine::Vec2{0, 6});
    Frame();
    pointer->Release();
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_NEAR(list->ScrollPosition(), 0, 1e-3f);
    // Dragged, the row following the finger, and released on it: a scroll, not a click.
    pointer->Press(onRow);
    Frame();
    pointer->Move(onRow + engine::Vec2{0, 60});
    Frame();
    pointer->Move(onRow + engine::Vec2{0, 90});
    Frame();
    EXPECT_NEAR(list->ScrollPosition(), 30, 0.5f) << "from where the drag began";
    pointer->Release();
    Frame();
    EXPECT_EQ(clicks, 2);
}
