// Every level's title, drawn by the real HUD template with the real fonts,
// stays inside the HUD's bar: below the "LEVEL N" pill, above the bar's lower
// edge, between the two round buttons, and whole (no line cut off).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/TextRasteriser.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWiring.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::ui::Rect;
using engine::ui::UiDrawCommand;

// The 50 titles as the game scene lists them.
std::vector<std::string> LevelTitles() {
    std::ifstream f(engine::Resources::DefaultAssetsDir() / "Scenes/Game.json");
    const auto scene = nlohmann::json::parse(f, nullptr, false, /*ignore_comments=*/true);
    std::vector<std::string> titles;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
        if (j.is_object() && j.contains("TextTitle")) titles = j["TextTitle"].get<std::vector<std::string>>();
        if (j.is_structured())
            for (const auto& v : j) visit(v);
    };
    visit(scene);
    return titles;
}

// What a text command covers once drawn: each line's picture placed as the renderer places it.
Rect DrawnBounds(const UiDrawCommand& cmd) {
    engine::TextStyle style;
    if (!cmd.font.empty()) style.font = cmd.font;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(cmd.fontSize)));
    std::vector<float> widths;
    for (const std::string& line : cmd.lines) {
        auto r = engine::TextRasteriser::Get().Rasterise(line, style);
        widths.push_back(r ? static_cast<float>(r->width()) : 0.0f);
    }
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& placed : engine::ui::PlaceTextLines(cmd, widths))
        for (const engine::Vec2& c : placed.corners) {
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
    return s;
}

// Where the bar's picture (220 high, drawn across the bar's whole rectangle)
// puts its parts: the pill from 300 to 780 across and 40 to 140 down, the bar
// itself down to 190.
struct BarParts {
    Rect pill;
    float bottom = 0;
    explicit BarParts(const Rect& bar) {
        const float px = bar.height / 220.0f;
        pill = {bar.x + 300 * px, bar.yMax() - 140 * px, 480 * px, 100 * px};
        bottom = bar.yMax() - 190 * px;
    }
};

class HudTitleTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ui = &engine::ui::InstallUi(*engine_);
    }
    const UiDrawCommand& Command(const engine::SceneObject* o) {
        static const UiDrawCommand none;
        for (const auto& l : lists)
            for (const auto& c : l.commands)
                if (c.object == o) return c;
        ADD_FAILURE() << "nothing drawn for " << (o ? o->name() : "a missing object");
        return none;
    }
    const UiDrawCommand& Command(const char* id) { return Command(scene().FindById(id)); }
    engine::ui::UiSystem* ui = nullptr;
    std::vector<engine::ui::CanvasDrawList> lists;
};

}  // namespace

TEST_F(HudTitleTest, EveryLevelTitleFitsInsideTheBar) {
    const auto titles = LevelTitles();
    ASSERT_EQ(titles.size(), 50u);
    ASSERT_TRUE(engine::Templates::Instantiate(scene(), "Fixtures/Hud/Canvas"));
    Frame();
    auto* title = scene().FindById("hud.title")->GetComponent<engine::ui::TextLabel>();
    ASSERT_NE(title, nullptr);
    scene().FindById("hud.levelname")->GetComponent<engine::ui::TextLabel>()->SetText("LEVEL 50");

    for (int level = 1; level <= 50; ++level) {
        const std::string& text = titles[static_cast<std::size_t>(level - 1)];
        title->SetText(text);
        Frame();
        lists = ui->BuildDrawLists();
        const UiDrawCommand& cmd = Command("hud.title");
        const BarParts bar(Command(scene().Find("Canvas/GamePlay/Top")).rect);
        const Rect drawn = DrawnBounds(cmd);
        SCOPED_TRACE("level " + std::to_string(level) + " \"" + text + "\" at " + std::to_string(cmd.fontSize) +
                     " px in " + std::to_string(cmd.lines.size()) + " line(s)");
        EXPECT_EQ(Joined(cmd.lines), text) << "nothing cut off";
        EXPECT_LE(drawn.yMax(), bar.pill.y) << "clear of the pill";
        EXPECT_GE(drawn.y, bar.bottom) << "inside the bar";
        EXPECT_GE(drawn.x, Command("hud.selectlevel").rect.xMax()) << "clear of the level-list button";
        EXPECT_LE(drawn.xMax(), Command("hud.replay").rect.x) << "clear of the replay button";
        if (level == 50) {
            // The level's number, at its longest, inside its pill.
            const Rect number = DrawnBounds(Command("hud.levelname"));
            EXPECT_GE(number.x, bar.pill.x);
            EXPECT_LE(number.xMax(), bar.pill.xMax());
            EXPECT_GE(number.y, bar.pill.y);
            EXPECT_LE(number.yMax(), bar.pill.yMax());
        }
    }
}
