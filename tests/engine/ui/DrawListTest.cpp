// What the canvases hand the renderer: order, canvas-group alpha, clipping
// by a scroll view, text at the screen's scale.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

class DrawListTest : public testsupport::UiTest {
protected:
    const engine::ui::UiDrawCommand* Find(const std::vector<engine::ui::CanvasDrawList>& lists,
                                          const std::string& name) {
        for (const auto& l : lists)
            for (const auto& c : l.commands)
                if (c.object->name() == name) return &c;
        return nullptr;
    }
    std::vector<std::string> Order(const std::vector<engine::ui::CanvasDrawList>& lists) {
        std::vector<std::string> out;
        for (const auto& l : lists)
            for (const auto& c : l.commands) out.push_back(c.object->name());
        return out;
    }
};

// Eighteen rows, for the clipping test.
class Rows : public engine::ui::RecyclingListDelegate {
public:
    int GetNumberOfCells(engine::ui::RecyclingListView&) override { return 18; }
    float GetCellViewSize(engine::ui::RecyclingListView&, int) override { return 278; }
    engine::ui::CellView* GetCellView(engine::ui::RecyclingListView& l, int, int i) override {
        auto* v = l.GetCellView("Fixtures/Ui/Row");
        v->gameObject().setName("Row" + std::to_string(i));
        return v;
    }
};

}  // namespace

TEST_F(DrawListTest, OrderAlphaAndText) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    scene().Find("Menu/Canvas/Popup")->SetActive(true);
    auto lists = ui->BuildDrawLists();
    // Scene order, parents under their children; the tabs' marks on their tabs.
    EXPECT_EQ(Order(lists), (std::vector<std::string>{"Background", "Title", "Play", "Label", "Settings", "Progress",
                                                      "Timer", "TabA", "Mark", "TabB", "Popup", "Close"}))
        << "TabB's mark is off, the toggle being off";

    // The popup's group halves everything under it.
    EXPECT_FLOAT_EQ(Find(lists, "Popup")->color.a, 0.5f);
    EXPECT_FLOAT_EQ(Find(lists, "Close")->color.a, 0.5f);
    Get<engine::ui::CanvasGroup>("Menu/Canvas/Popup")->SetAlpha(0);
    lists = ui->BuildDrawLists();
    EXPECT_EQ(Find(lists, "Close"), nullptr) << "nothing drawn at alpha 0";

    // Text: its lines, alignment and size in pixels (this screen has one pixel per unit).
    const auto* title = Find(lists, "Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->kind, engine::ui::UiDrawCommand::Kind::Text);
    EXPECT_EQ(title->lines, std::vector<std::string>{"Tapstory"});
    EXPECT_EQ(title->alignment, engine::ui::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(title->fontSize, 120);
    // On a screen twice as tall (match by height), twice the pixels.
    engine::Screen::SetSize(2160, 3840);
    lists = ui->BuildDrawLists();
    EXPECT_NEAR(Find(lists, "Title")->fontSize, 240, 1e-3f);
}

TEST_F(DrawListTest, WrappingAndTruncation) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    auto* label = Get<engine::ui::TextLabel>("Menu/Canvas/Title");
    // The title's rectangle is 1000 × 200; the test measurer makes each character half the size wide
    // and lines 1.2 sizes apart.
    // At size 80 a line holds 25 characters, and two 96-unit lines fit.
    label->fontSize = 80;
    label->text = "one two three four five six seven";
    auto lists = ui->BuildDrawLists();
    EXPECT_EQ(Find(lists, "Title")->lines, (std::vector<std::string>{"one two three four five", "six seven"}));
    label->text = "a\nb\nc";
    lists = ui->BuildDrawLists();
    EXPECT_EQ(Find(lists, "Title")->lines, (std::vector<std::string>{"a", "b"})) << "the third line does not fit";
    label->verticalOverflow = engine::ui::VerticalWrapMode::Overflow;
    lists = ui->BuildDrawLists();
    EXPECT_EQ(Find(lists, "Title")->lines.size(), 3u);
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label->text = "one two three four five six seven";
    lists = ui->BuildDrawLists();
    EXPECT_EQ(Find(lists, "Title")->lines.size(), 1u);
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
    label->text = "abcdefghijklmnopqrstuvwxyz";  // one word wider than the line breaks where it must
    lists = ui->BuildDrawLists();
    EXPECT_EQ(Find(lists, "Title")->lines, (std::vector<std::string>{"abcdefghijklmnopqrstuvwxy", "z"}));
}

// Best fit: the largest size from `fontSize` down to the floor at which the
// unwrapped lines fit the rectangle; past the floor, the text wraps at the floor.
TEST_F(DrawListTest, BestFitShrinksToOneLineThenWrapsAtItsFloor) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    auto* label = Get<engine::ui::TextLabel>("Menu/Canvas/Title");
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 40;
    label->fontSize = 80;
    const std::string sixty(60, 'x');
    struct Case {
        std::string text;
        int size;
        std::vector<std::string> lines;
    } cases[] = {
        {"Tapstory", 80, {"Tapstory"}},  // fits as it is
        // 33 characters in 1000 units: at most 60 (33 × 30 = 990).
        {"one two three four five six seven", 60, {"one two three four five six seven"}},
        // Three lines in 200 units: 3 × 1.2 × 55 = 198.
        {"a\nb\nc", 55, {"a", "b", "c"}},
        // 60 characters do not fit one line even at 40: wrapped at 40, 50 to a line.
        {sixty + " y", 40, {sixty.substr(0, 50), sixty.substr(50) + " y"}},
    };
    for (const Case& c : cases) {
        label->text = c.text;
        label->verticalOverflow = engine::ui::VerticalWrapMode::Overflow;
        const auto lists = ui->BuildDrawLists();
        const auto* cmd = Find(lists, "Title");
        ASSERT_NE(cmd, nullptr);
        EXPECT_NEAR(cmd->fontSize, static_cast<float>(c.size), 1e-3f) << c.text;
        EXPECT_NEAR(cmd->lineHeight, 1.2f * static_cast<float>(c.size), 1e-3f) << c.text;
        EXPECT_EQ(cmd->lines, c.lines) << c.text;
    }
}

TEST_F(DrawListTest, AScrollViewClipsItsContent) {
    ASSERT_TRUE(Load("Fixtures/Ui/List"));
    auto* list = Get<engine::ui::RecyclingListView>("List/Canvas/Scroller");
    Rows rows;
    list->SetDelegate(&rows);
    list->lookAhead = 300;  // cells beyond the view exist, but must not show
    list->ReloadData();
    list->SetScrollPosition(100);
    const auto lists = ui->BuildDrawLists();
    // The viewport is 900 × 1400 at the centre of the 1080 × 1920 screen.
    const engine::ui::Rect view{90, 260, 900, 1400};
    int rowsDrawn = 0;
    for (const auto& c : lists[0].commands) {
        if (c.object->name().rfind("Row", 0) != 0) continue;
        ++rowsDrawn;
        ASSERT_TRUE(c.clipped) << c.object->name();
        EXPECT_NEAR(c.clip.x, view.x, 0.05f);
        EXPECT_NEAR(c.clip.y, view.y, 0.05f);
        EXPECT_NEAR(c.clip.width, view.width, 0.05f);
        EXPECT_NEAR(c.clip.height, view.height, 0.05f);
        EXPECT_TRUE(view.Overlaps(c.rect)) << c.object->name() << " lies outside and is drawn";
    }
    // Scrolled 100 down: rows 0 (partly) to 5 show; row 6 starts at 1668, beyond 1500.
    EXPECT_EQ(rowsDrawn, 6);
    EXPECT_GE(list->ActiveCells().size(), 7u) << "the look-ahead made more than it draws";
    // The raycast stops at the clip as well: the first row's hidden top is no target.
    std::vector<std::string> names;
    for (const auto& h : ui->RaycastAll({540, 1665})) names.push_back(h.object->name());
    EXPECT_EQ(names, std::vector<std::string>{}) << "above the view, where row 0 is cut away";
    names.clear();
    for (const auto& h : ui->RaycastAll({540, 1655})) names.push_back(h.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Row0", "Scroller"}));
}

namespace {
class FixedSizes : public engine::ui::SpriteSizeProvider {
public:
    std::optional<engine::Vec2> NativeSize(const std::string& sprite) const override {
        if (sprite == "Fixtures/Ui/star") return engine::Vec2{128, 96};
        return std::nullopt;
    }
};
}  // namespace

TEST_F(DrawListTest, NativeSizeAndPreservedAspect) {
    ui->SetSpriteSizeProvider(std::make_shared<FixedSizes>());
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    // 140 × 140 with its pivot at the top right: the 4:3 picture keeps its top edge there.
    auto lists = ui->BuildDrawLists();
    const auto* star = Find(lists, "Settings");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->sprite, "Fixtures/Ui/star");
    EXPECT_NEAR(star->rect.width, 140, 0.05f);
    EXPECT_NEAR(star->rect.height, 105, 0.05f);
    EXPECT_NEAR(star->rect.yMax(), 1920 - 40, 0.05f);

    auto* image = Get<engine::ui::Image>("Menu/Canvas/Settings");
    image->SetNativeSize();
    auto* rt = Get<engine::ui::RectTransform>("Menu/Canvas/Settings");
    EXPECT_EQ(rt->sizeDelta(), (engine::Vec2{128, 96}));
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    // A sprite whose size is unknown leaves the size alone, with a warning.
    image->SetSprite("Fixtures/Ui/none");
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), (engine::Vec2{128, 96}));
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
}
