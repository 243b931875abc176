// The mouse wheel and the desktop pinch on the real game, through the
// window's own event handler: the wheel scrolls what is under the pointer and
// presses nothing; Ctrl+wheel and +/- pinch a level's object.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "app/WindowInput.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "tests/support/Process.h"
#include "tests/support/SdlEvents.h"

using nlohmann::ordered_json;

namespace {

class WindowWheelTest : public testing::Test {
protected:
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        app::SetPointerSink({});
        automation.reset();
        game.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // A fresh install, started into `level` (0: as a first launch does, into level 1).
    void Start(int level = 0) {
        engine::Log::Clear();
        dir = testsupport::MakeTempDir("tapstory-window-wheel");
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        o.level = level;
        game = std::make_unique<app::GameApp>(o);
        std::string error;
        ASSERT_TRUE(game->Start(&error)) << error;
        automation = std::make_unique<app::Automation>(*game);
        app::ConnectMouseToInput();
        game->WaitForStartLevel();
    }
    ordered_json Run(const std::string& line) {
        ordered_json answer = *automation->RunLine(line);
        EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer;
        return answer;
    }
    engine::Vec2 ScreenOf(const std::string& target) {
        const ordered_json a = Run("get " + target);
        return {a["screen"][0].get<float>(), a["screen"][1].get<float>()};
    }
    // Headless, a window point is a screen pixel, counted from the top.
    static int WindowY(engine::Vec2 screen) { return engine::Screen::height() - static_cast<int>(screen.y); }
    void MoveMouseTo(engine::Vec2 screen) {
        window.Handle(testsupport::SdlMouseMotion(static_cast<int>(screen.x), WindowY(screen)));
    }
    // One wheel notch per frame at `screen`, with Ctrl held or not.
    void WheelAt(engine::Vec2 screen, int notches, bool ctrl) {
        MoveMouseTo(screen);
        SDL_SetModState(ctrl ? KMOD_LCTRL : KMOD_NONE);
        for (int i = 0; i < std::abs(notches); ++i) {
            window.Handle(
                testsupport::SdlWheel(notches > 0 ? 1.0f : -1.0f, static_cast<int>(screen.x), WindowY(screen)));
            Run("frames 1");
        }
        SDL_SetModState(KMOD_NONE);
    }
    static int VideoRequests() {
        int n = 0;
        for (const engine::LogLine& l : engine::Log::All()) n += l.text == "Show Rewarded Ad";
        return n;
    }
    // Where the level list's content is: it moves up as the list goes down.
    float ListContentY() { return ScreenOf("Container/Scroller/Content").y; }

    std::string dir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::Automation> automation;
    app::WindowInput window;
};

}  // namespace

// A player at level 1 wheels over the locked cells of the level list: the
// list scrolls, and no cell is pressed, so no video is asked for.
TEST_F(WindowWheelTest, TheWheelOverTheLevelListScrollsItAndRequestsNoVideo) {
    Start();
    Run("wait 7.2");
    Run("tap @hud.selectlevel");
    Run("wait 1");
    ASSERT_EQ(Run("state")["open"], ordered_json::array({"SelectLevel"}));
    const engine::Vec2 locked = ScreenOf("@list.level.5");
    const float top = ListContentY();

    WheelAt(locked, -5, false);  // towards the player: down the list
    const float early = ListContentY();
    Run("wait 2");
    const float down = ListContentY();
    EXPECT_GT(down, early) << "it glides on after the last notch";
    EXPECT_GT(down - top, 400) << "five notches go well down the list";

    WheelAt(locked, 5, false);
    Run("wait 4");
    EXPECT_NEAR(ListContentY(), top, 1) << "and five back come back to the top";

    // Ctrl+wheel over the list: a pinch has nothing to zoom there, and its finger would press the cell.
    const float before = ListContentY();
    WheelAt(locked, 3, true);
    Run("wait 1");
    EXPECT_NEAR(ListContentY(), before, 0.5f);

    EXPECT_EQ(VideoRequests(), 0);
    const ordered_json state = Run("state");
    EXPECT_EQ(state["open"], ordered_json::array({"SelectLevel"})) << state;
    EXPECT_EQ(state["currentLevel"], 1) << state;
}

// The pinch levels, won from the keyboard and the wheel alone.
TEST_F(WindowWheelTest, CtrlWheelOrPlusMinusPinchesTheObjectUnderThePointer) {
    struct Case {
        int level;
        const char* object;
        int notches;      // > 0 spreads the fingers
        SDL_Keycode key;  // SDLK_UNKNOWN: Ctrl+wheel
    } cases[] = {
        {13, "Level_13/AntHole", 12, SDLK_UNKNOWN},
        {13, "Level_13/AntHole", 12, SDLK_PLUS},
        {22, "Level_22/Spider", -12, SDLK_UNKNOWN},
        {22, "Level_22/Spider", -12, SDLK_MINUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + (c.key == SDLK_UNKNOWN ? " by Ctrl+wheel" : " by a key"));
        Start(c.level);
        Run("wait 0.5");
        const engine::Vec2 at = ScreenOf(c.object);
        bool won = false;
        for (int i = 0; i < std::abs(c.notches) && !won; ++i) {
            if (c.key == SDLK_UNKNOWN) {
                WheelAt(at, c.notches > 0 ? 1 : -1, true);
            } else {
                MoveMouseTo(at);
                window.Handle(testsupport::SdlKeyDown(c.key));
            }
            Run("frames 6");
            won = Run("state")["level"]["IsWin"].get<bool>();
        }
        EXPECT_TRUE(won);
        EXPECT_EQ(VideoRequests(), 0);
        TearDown();
    }
}
