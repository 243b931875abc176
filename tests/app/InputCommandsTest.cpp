// The driver's input commands through the game's own input state and frame
// loop: what a component on a fixture object hears.
#include <gmock/gmock.h>

#include <filesystem>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "tests/support/Process.h"

using nlohmann::ordered_json;

namespace {

struct Heard {
    std::string what;
    engine::Vec2 at;
};

// Records pointer events, and the two-finger distance each frame.
class Probe : public engine::Component {
public:
    std::vector<Heard> heard;
    std::vector<float> distances;
    int beganFrames = 0;
    void OnPointerDown(const engine::PointerEvent& e) override { heard.push_back({"down", e.position}); }
    void OnPointerDrag(const engine::PointerEvent& e) override { heard.push_back({"drag", e.position}); }
    void OnPointerUp(const engine::PointerEvent& e) override { heard.push_back({"up", e.position}); }
    void Update() override {
        // Frames with one finger or none leave no sample, so distances holds two-finger frames
        // only.
        if (engine::Input::touchCount() != 2) return;
        const auto a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
        // A frame counts once even when both fingers begin in it.
        if (a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began) ++beganFrames;
        distances.push_back(engine::Vec2::Distance(a.position, b.position));
    }
};

class InputCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("tapstory-input-commands");
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        o.resources = {std::filesystem::path(TAPSTORY_TEST_FIXTURES) / ".." / "e2e" / "fixtures" / "InputScene"};
        game = std::make_unique<app::GameApp>(o);
        std::string error;
        // A failed start ends SetUp here with automation and probe still null; TearDown copes,
        // since resetting an empty pointer does nothing.
        ASSERT_TRUE(game->Start(&error)) << error;
        automation = std::make_unique<app::Automation>(*game);
        // The probe sits on the ball, so the tests see only the events that reach this object.
        probe = game->engine().scene().Find("Game/Level_3/Ball")->AddComponent<Probe>();
    }
    void TearDown() override {
        // The automation was built on a reference to the game, so it goes first.
        automation.reset();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    // The reply is dereferenced unchecked, so the line must be one that RunLine answers.
    ordered_json Run(const std::string& line) { return *automation->RunLine(line); }
    std::vector<std::string> Heards() const {
        std::vector<std::string> v;
        for (auto& h : probe->heard) v.push_back(h.what);
        return v;
    }
    std::string dir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::Automation> automation;
    Probe* probe = nullptr;
};

}  // namespace

TEST_F(InputCommandsTest, TapPressesAndReleasesOnTheTargetOneFrameEach) {
    const auto before = engine::Time::frameCount();
    EXPECT_TRUE(Run("tap Level_3/Ball")["ok"]);
    // One frame for the press and one for the release.
    EXPECT_EQ(engine::Time::frameCount() - before, 2);
    EXPECT_THAT(Heards(), testing::ElementsAre("down", "up"));
    // The ball's place on the screen; the drag and path tests start from the same point.
    EXPECT_EQ(probe->heard[0].at, engine::Vec2(732, 1344));
}

TEST_F(InputCommandsTest, DragMovesInAStraightLineAndReleasesAtTheEnd) {
    const auto before = engine::Time::frameCount();
    EXPECT_TRUE(Run("drag @level.ball 132 144 0.1")["ok"]);
    EXPECT_EQ(engine::Time::frameCount() - before, 1 + 6 + 1) << "press, 0.1 s of moves at 60 fps, release";
    // Each of the 8 frames gives one event: down, six drags, up.
    ASSERT_EQ(probe->heard.size(), 8u);
    EXPECT_EQ(probe->heard.front().what, "down");
    EXPECT_EQ(probe->heard.back().what, "up");
    EXPECT_EQ(probe->heard.back().at, engine::Vec2(132, 144));
    // Leaves out the first and last events, which are checked above. Drag i lies i/6 of the way
    // along: the third is at (432, 744), and the sixth is already at the end point, where the
    // release follows.
    for (std::size_t i = 1; i + 1 < probe->heard.size(); ++i) {
        EXPECT_EQ(probe->heard[i].what, "drag");
        const engine::Vec2 expected = engine::Lerp(engine::Vec2(732, 1344), engine::Vec2(132, 144), i / 6.0f);
        EXPECT_NEAR(probe->heard[i].at.x, expected.x, 1e-3);
        EXPECT_NEAR(probe->heard[i].at.y, expected.y, 1e-3);
    }
}

TEST_F(InputCommandsTest, PathGoesThroughEveryPoint) {
    EXPECT_TRUE(Run("path 732 1344 800 1344 800 1400 0.1")["ok"]);
    std::vector<engine::Vec2> at;
    for (auto& h : probe->heard) at.push_back(h.at);
    // Compared exactly, so a move has to land on the corner itself; steps that cut across it would
    // fail.
    EXPECT_THAT(at, testing::Contains(engine::Vec2(800, 1344))) << "the corner is visited";
    EXPECT_EQ(probe->heard.back().at, engine::Vec2(800, 1400));
    EXPECT_EQ(probe->heard.back().what, "up");
}

TEST_F(InputCommandsTest, PinchPutsTwoFingersAroundTheTargetAndScalesTheirDistance) {
    // The probe samples only frames with two touches, so multi-touch is switched on before the
    // pinch.
    engine::Input::setMultiTouchEnabled(true);
    EXPECT_TRUE(Run("pinch @level.ball 0.4 0.1")["ok"]);
    EXPECT_EQ(Heards().front(), "down") << "the first finger lands on the target";
    EXPECT_EQ(Heards().back(), "up");
    // Asserted before the indexing below, which needs at least two samples.
    ASSERT_GE(probe->distances.size(), 7u);
    EXPECT_EQ(probe->beganFrames, 1);
    EXPECT_NEAR(probe->distances.front(), 200, 1e-3);
    // The last sample comes from the frame in which the fingers lift, so the one before it shows
    // the end of the movement: 200 scaled by 0.4 is 80.
    EXPECT_NEAR(probe->distances[probe->distances.size() - 2], 80, 1e-3);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_EQ(engine::Input::GetTouch(1).phase, engine::TouchPhase::Ended) << "both lift in the last frame";
    // Ended touches stay readable through their last frame; one more frame clears them.
    Run("frames 1");
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(InputCommandsTest, InputCommandsRefuseBadTargets) {
    // Covers missing and extra arguments, unknown or hidden targets, words where numbers belong,
    // an incomplete path, a negative scale and a release with nothing pressed. The lines share one
    // game, so a press left behind by an earlier line would let the final release succeed.
    for (const char* line :
         {"tap", "tap @", "tap 5", "tap Level_3/Nope", "tap @level.hidden", "press @level.ball extra",
          "drag @level.ball", "drag 1 2 3 4 fast", "path 1 2", "path 1 2 x 4", "pinch @level.ball",
          "pinch @level.ball -1", "get 1 2", "get", "release"}) {
        SCOPED_TRACE(line);
        auto r = Run(line);
        EXPECT_FALSE(r["ok"]);
        EXPECT_TRUE(r["error"].is_string());
    }
    // A refusal must come before any input is sent: "drag 1 2 3 4 fast" has good points and fails
    // only on its duration.
    EXPECT_TRUE(probe->heard.empty());
}
