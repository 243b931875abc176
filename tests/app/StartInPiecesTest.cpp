// The game's start in pieces (the browser's page builds the game a slice of an animation frame
// at a time, its loading screen drawn first): what is on screen after the first piece, and that
// the game coming out of it is the one a start in one go makes, frame for frame.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "tests/support/Process.h"

using nlohmann::ordered_json;

namespace {

// Every object of the scene by name, in order, inactive ones too.
std::string Outline(const engine::SceneObject& o) {
    std::string s = o.name() + (o.activeSelf() ? "" : "-");
    if (o.children().empty()) return s;
    s += "(";
    for (std::size_t i = 0; i < o.children().size(); ++i) s += (i ? "," : "") + Outline(*o.children()[i]);
    return s + ")";
}
std::string Outline(engine::Scene& scene) {
    std::string s;
    for (const auto& root : scene.roots()) s += Outline(*root) + ";";
    return s;
}

class StartInPiecesTest : public testing::Test {
protected:
    void TearDown() override {
        for (const auto& d : dirs) std::filesystem::remove_all(d);
    }
    // Level 3 straight away under a script, on a narrow phone (the canvas then fits by width).
    app::Options Narrow() {
        app::Options o;
        o.headless = true;
        o.dataDir = dirs.emplace_back(testsupport::MakeTempDir("tapstory-start-pieces"));
        o.level = 3;
        o.script = "-";
        o.seed = 7;
        o.clock = engine::ParseIso8601("2026-12-23T09:00:00+01:00");
        o.screenWidth = 1080;
        o.screenHeight = 2340;
        return o;
    }
    // Pieces until the start ends, each its own call; how many there were.
    static int StartInPieces(app::GameApp& game, app::GameApp::Starting* outcome, std::string* error) {
        int pieces = 0;
        do {
            ++pieces;
            *outcome = game.ContinueStart(0, error);
        } while (*outcome == app::GameApp::Starting::UnderWay);
        return pieces;
    }
    struct Seen {
        std::string outline;
        ordered_json state;
        std::vector<ordered_json> afterPlay;
    };
    // The scene, the game's state, and the same after a few commands.
    static Seen Look(app::GameApp& game) {
        app::Automation automation(game);
        Seen seen{Outline(game.engine().scene()), *automation.RunLine("state"), {}};
        for (const char* line : {"wait 0.5", "tap Level_3/Cushion", "wait 0.3", "tap Level_3/Remote", "wait 3", "state",
                                 "get @hud.levelname", "prefs", "events"})
            seen.afterPlay.push_back(*automation.RunLine(line));
        return seen;
    }
    std::vector<std::string> dirs;
};

}  // namespace

TEST_F(StartInPiecesTest, TheLoadingScreenComesAloneThenTheGameAStartInOneGoMakes) {
    Seen whole;
    {
        app::GameApp game(Narrow());
        std::string error;
        ASSERT_TRUE(game.Start(&error)) << error;
        whole = Look(game);
    }
    app::GameApp game(Narrow());
    game.ShowLoadingScreen();
    EXPECT_TRUE(game.starting());
    EXPECT_EQ(engine::Time::frameCount(), 0) << "no frame is stepped before the whole game is there";
    ASSERT_EQ(game.engine().scene().roots().size(), 1u);
    engine::SceneObject& shown = *game.engine().scene().roots()[0];
    EXPECT_THAT(Outline(shown), testing::StartsWith("Game(Main Camera,Canvas(LoadingScreen("));
    EXPECT_NE(shown.FindChild("Canvas/LoadingScreen/Bar/Fill"), nullptr);
    auto* scaler = shown.GetComponentInChildren<engine::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0) << "a narrow screen fits by width, as the game's own start does";

    app::GameApp::Starting outcome{};
    std::string error;
    const int pieces = StartInPieces(game, &outcome, &error);
    ASSERT_EQ(outcome, app::GameApp::Starting::Done) << error;
    EXPECT_FALSE(game.starting());
    EXPECT_GT(pieces, 20) << "the screens are built one a piece";
    const Seen pieced = Look(game);
    EXPECT_EQ(pieced.outline, whole.outline);
    EXPECT_EQ(pieced.state, whole.state);
    EXPECT_EQ(pieced.state["currentLevel"], 3);
    ASSERT_EQ(pieced.afterPlay.size(), whole.afterPlay.size());
    for (std::size_t i = 0; i < whole.afterPlay.size(); ++i) EXPECT_EQ(pieced.afterPlay[i], whole.afterPlay[i]);
}

TEST_F(StartInPiecesTest, WhatStopsAStartInOneGoStopsOneInPiecesWithTheSameError) {
    struct Case {
        std::string file, text, error;
    };
    const Case cases[] = {
        {"Scenes/Game.json", "{ \"name\": ", "the game scene does not load: Scenes/Game.json: /: malformed JSON"},
        {"Levels/Level_3.json", "{ \"name\": \"Level_3\", \"components\": [ { \"type\": \"NoSuchThing\" } ] }",
         "the level does not load: Levels/Level_3.json: /components/0/type: unknown component type 'NoSuchThing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path broken = dirs.emplace_back(testsupport::MakeTempDir("tapstory-start-broken"));
        std::filesystem::create_directories((broken / c.file).parent_path());
        std::ofstream(broken / c.file) << c.text;
        engine::Templates::ClearCache();
        app::Options o = Narrow();
        o.resources = {broken};
        std::string inOneGo, inPieces;
        {
            app::GameApp game(o);
            EXPECT_FALSE(game.Start(&inOneGo));
        }
        app::GameApp game(o);
        game.ShowLoadingScreen();
        app::GameApp::Starting outcome{};
        StartInPieces(game, &outcome, &inPieces);
        EXPECT_EQ(outcome, app::GameApp::Starting::Failed);
        EXPECT_THAT(inOneGo, testing::StartsWith(c.error));
        EXPECT_EQ(inPieces, inOneGo);
        EXPECT_FALSE(game.running());
    }
    engine::Templates::ClearCache();
}

TEST_F(StartInPiecesTest, ARestartInPiecesComesBackAsTheRestartInOneGo) {
    struct Restarted {
        int steps = 0;
        ordered_json answer;
        Seen seen;
    };
    auto restart = [&](bool inPieces) {
        app::GameApp game(Narrow());
        std::string error;
        EXPECT_TRUE(game.Start(&error)) << error;
        app::Automation automation(game);
        automation.RestartInPieces(inPieces);
        automation.RunLine("setpref kept.across int 5");
        automation.RunLine("wait 1");
        Restarted r;
        auto running = automation.Start("restart");
        // One step a call, as the page's slices would take them.
        while (!running->ended() && !running->Advance([] { return false; })) ++r.steps;
        r.answer = running->Answer();
        r.seen = Look(game);
        return r;
    };
    const Restarted whole = restart(false), pieced = restart(true);
    EXPECT_EQ(whole.steps, 0);
    EXPECT_GT(pieced.steps, 20);
    EXPECT_EQ(pieced.answer, whole.answer);
    EXPECT_EQ(pieced.answer["ok"], true);
    EXPECT_EQ(pieced.seen.outline, whole.seen.outline);
    EXPECT_EQ(pieced.seen.state, whole.seen.state);
    EXPECT_EQ(pieced.seen.state["currentLevel"], 3);
    ASSERT_EQ(pieced.seen.afterPlay.size(), whole.seen.afterPlay.size());
    for (std::size_t i = 0; i < whole.seen.afterPlay.size(); ++i)
        EXPECT_EQ(pieced.seen.afterPlay[i], whole.seen.afterPlay[i]);
    // The store came through the restart (the prefs, before the events, at the end of the play).
    EXPECT_THAT(pieced.seen.afterPlay.end()[-2].dump(), testing::HasSubstr("\"kept.across\""));
}
