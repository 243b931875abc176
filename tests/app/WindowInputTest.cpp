// The window's mouse reaches the input state as fingers.
#include "app/WindowInput.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {
// Runs pointer snapshots through app::FeedPointerChange and reads the result back from
// engine::Input. Input is installed on the fixture's engine before each test, and multi-touch is
// switched on because the second test expects two fingers at once.
class WindowInputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Install(*engine_);
        engine::Input::setMultiTouchEnabled(true);
    }
    app::PointerState state;
    // FeedPointerChange works from the old and the new snapshot, so state is overwritten after the
    // call, not before. The frame that follows lets the Input queries see the change.
    void Change(app::PointerState next) {
        app::FeedPointerChange(state, next);
        state = next;
        Frame(1);
    }
};
}  // namespace

TEST_F(WindowInputTest, TheLeftButtonIsThePrimaryFinger) {
    app::PointerState s = state;
    s.x = 100;
    s.y = 200;
    Change(s);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::mousePosition().x, 100);
    s.down = true;
    s.pressX = 100;
    s.pressY = 200;
    Change(s);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    s.x = 140;
    Change(s);
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::mousePosition().x, 140);
    s.down = false;
    Change(s);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
}

TEST_F(WindowInputTest, CtrlDragAddsAMirroredSecondFingerAndTheWheelPinches) {
    app::PointerState s;
    s.x = s.pressX = 500;
    s.y = s.pressY = 500;
    s.down = true;
    s.ctrl = true;
    Change(s);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    s.x = 560;
    Change(s);
    // The press was at 500 and the pointer is now at 560, 60 to the right, so the second finger
    // stands 60 to the left: 500 - 60 = 440.
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(1).position.x, 440) << "mirrored about the press point";
    s.down = false;
    Change(s);
    Frame(1);
    EXPECT_EQ(engine::Input::touchCount(), 0);

    s.wheel = 1;
    // Fed once and not through Change: the later frames bring no new pointer data, so the pinch
    // has to begin, spread and lift by itself.
    app::FeedPointerChange(state, s);
    Frame(1);
    EXPECT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    Frame(1);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(1).position.x - engine::Input::GetTouch(0).position.x, 220);
    Frame(3);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}
