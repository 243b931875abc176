// The window's mouse and a touch screen's fingers reach the input state as fingers.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/WindowInput.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {
// Feeds pointer states straight to FeedPointerChange, with no SDL events, and reads the result
// back through engine::Input after a frame.
class WindowInputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Install(*engine_);
        engine::Input::setMultiTouchEnabled(true);
    }
    // The state fed last. FeedPointerChange is given the old and the new state, so this must match
    // what the input system has already heard, or a press or lift would be judged against the
    // wrong state.
    app::PointerState state;
    // Each change gets a frame of its own, so the checks that follow can see the button's down and
    // up, which show only in the frame they happen.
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
    // The press point is part of the state and nothing here fills it in, so the test sets it
    // together with `down`.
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
    // The pointer starts on the press point, so both fingers begin at 500 and part only when the
    // mouse moves.
    s.x = s.pressX = 500;
    s.y = s.pressY = 500;
    s.down = true;
    s.ctrl = true;
    Change(s);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    s.x = 560;
    Change(s);
    // 60 to the right of the press point puts the second finger 60 to the left: 2 * 500 - 560 =
    // 440.
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(1).position.x, 440) << "mirrored about the press point";
    s.down = false;
    Change(s);
    // Lifted touches are still listed in the frame that ends them; one more frame clears them.
    Frame(1);
    EXPECT_EQ(engine::Input::touchCount(), 0);

    s.wheel = 1;
    // Fed once, without Change, and nothing is fed afterwards: the two touches of the wheel's
    // pinch begin, spread and lift by themselves over the next frames.
    app::FeedPointerChange(state, s);
    Frame(1);
    EXPECT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    Frame(1);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(1).position.x - engine::Input::GetTouch(0).position.x, 220);
    Frame(3);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// ---------------------------------------------------------------- SDL events through the window's handler

namespace {
// Hands hand-made SDL events to WindowInput::Handle and checks the touches that come out. Gtest
// builds a new fixture for each test, so `window` starts with no fingers down.
class WindowEventsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fractions in these tests are worked out against this size.
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Install(*engine_);
        engine::Input::setMultiTouchEnabled(true);
        app::ConnectMouseToInput();
    }
    void TearDown() override {
        // The sink is set through a free function and would outlast this test's engine, so it is
        // taken away before the base class tears down.
        app::SetPointerSink({});
        EngineTest::TearDown();
    }
    // SDL_Event is a union whose members all start with the type, so writing it through `tfinger`
    // is enough for a reader of `e.type`. A finger is told by device and id together.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // `which` tells a real mouse (0 here) from SDL_TOUCH_MOUSEID, the mouse SDL makes out of a
    // touch. Positions are whole window points, y down.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.button.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Steps no frame, so events sent together land in the same frame.
    void Send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) window.Handle(e);
    }
    static std::vector<int> FingerIds() {
        std::vector<int> ids;
        for (int i = 0; i < engine::Input::touchCount(); ++i) ids.push_back(engine::Input::GetTouch(i).fingerId);
        return ids;
    }
    app::WindowInput window;
};

// Screen positions go through float fractions of the window: equal to a hair.
void ExpectAt(engine::Vec2 got, engine::Vec2 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}
}  // namespace

// Two devices may both call a finger 7: they are still two touches. Positions
// are SDL's window fractions (y down) as screen pixels (y up).
TEST_F(WindowEventsTest, EachTouchScreenFingerIsATouchAndTwoOfThemPinch) {
    // x is 0.25 * 1080 = 270 and y is (1 - 0.5) * 1920 = 960.
    Send({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f, 1)});
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "a lone finger is the primary finger";
    ExpectAt(engine::Input::mousePosition().xy(), {270, 960});
    // SDL's own id will not do, as the second device uses 7 too; the window numbers fingers itself
    // from kFirstTouchFinger up.
    EXPECT_GE(engine::Input::GetTouch(0).fingerId, app::WindowInput::kFirstTouchFinger);

    Send({Finger(SDL_FINGERDOWN, 7, 0.75f, 0.25f, 2)});
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    ExpectAt(engine::Input::GetTouch(1).position, {810, 1440});
    EXPECT_EQ(engine::Input::GetTouch(1).phase, engine::TouchPhase::Began);

    // Both moves fall in one frame: the fingers end at x 0 and x 1080 on the same height, and the
    // first has moved 0 - 270 = -270.
    Send({Finger(SDL_FINGERMOTION, 7, 0.0f, 0.5f, 1), Finger(SDL_FINGERMOTION, 7, 1.0f, 0.5f, 2)});
    Frame(1);
    const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
    EXPECT_EQ(a.phase, engine::TouchPhase::Moved);
    EXPECT_EQ(b.phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(engine::Vec2::Distance(a.position, b.position), 1080) << "the pinch spread to the edges";
    ExpectAt(a.deltaPosition, {-270, 0});

    Send({Finger(SDL_FINGERUP, 7, 0.0f, 0.5f, 1)});
    Frame(1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 1) << "the lifted finger's touch ended; the other holds";
    // The remaining finger has moved up to index 0, so code that follows a finger should go by its
    // id, not its index.
    ExpectAt(engine::Input::GetTouch(0).position, {1080, 960});

    Send({Finger(SDL_FINGERUP, 7, 1.0f, 0.5f, 2)});
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// What SDL sends for one touch, and for one click where it also makes
// touches out of the mouse: each press reaches the input state once.
TEST_F(WindowEventsTest, ATouchOrAClickArrivesOnceThoughSdlSendsItTwice) {
    // Each inner list is one frame's events. The empty last frame lets the ended touch drop out
    // before the final count.
    struct Case {
        const char* what;
        std::vector<std::vector<SDL_Event>> frames;
    };
    // The copies carry SDL_TOUCH_MOUSEID or SDL_MOUSE_TOUCHID and name the same spot as the
    // original: 0.6 * 1080 = 648.
    const Case cases[] = {
        {"a touch and the mouse events SDL makes of it",
         {{Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), MouseMotion(540, 960, SDL_TOUCH_MOUSEID),
           MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_TOUCH_MOUSEID)},
          {Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f), MouseMotion(648, 960, SDL_TOUCH_MOUSEID)},
          {Finger(SDL_FINGERUP, 3, 0.6f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, 648, 960, SDL_TOUCH_MOUSEID)},
          {}}},
        {"a click and the touches SDL makes of it",
         {{MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960), Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
          {MouseMotion(648, 960), Finger(SDL_FINGERMOTION, 0, 0.6f, 0.5f, SDL_MOUSE_TOUCHID)},
          {MouseButton(SDL_MOUSEBUTTONUP, 648, 960), Finger(SDL_FINGERUP, 0, 0.6f, 0.5f, SDL_MOUSE_TOUCHID)},
          {}}},
    };
    for (const Case& c : cases) {
        // `most` catches a copy that comes in as a second finger, which the primary finger's downs
        // and ups alone could miss.
        int downs = 0, ups = 0, most = 0;
        for (const auto& frame : c.frames) {
            for (const SDL_Event& e : frame) window.Handle(e);
            Frame(1);
            downs += engine::Input::GetMouseButtonDown(0);
            ups += engine::Input::GetMouseButtonUp(0);
            most = std::max(most, engine::Input::touchCount());
        }
        EXPECT_EQ(downs, 1) << c.what;
        EXPECT_EQ(ups, 1) << c.what;
        EXPECT_EQ(most, 1) << c.what;
        EXPECT_EQ(engine::Input::touchCount(), 0) << c.what;
    }
}

TEST_F(WindowEventsTest, TheMouseStaysTheFirstFingerBesideATouch) {
    Send({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
    Frame(1);
    Send({Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    Frame(1);
    ASSERT_EQ(FingerIds().size(), 2u);
    EXPECT_EQ(FingerIds()[0], engine::Input::kMouseFinger);
    EXPECT_EQ(engine::Input::primaryFinger(), engine::Input::kMouseFinger);
    // The middle of the mouse's pixel: 100 + 0.5 across and 1920 - 100.5 = 1819.5 up, not the
    // touch at (540, 960).
    ExpectAt(engine::Input::mousePosition().xy(), {100.5f, 1819.5f}, "the pointer follows the mouse");
    Send({MouseButton(SDL_MOUSEBUTTONUP, 100, 100), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// Focus going lifts every touch; SDL may then send the lost fingers' lifts,
// or a finger that was already down when the window came back.
TEST_F(WindowEventsTest, FocusLossLiftsTouchesAndStrayFingerEventsChangeNothing) {
    Send({Finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f), Finger(SDL_FINGERDOWN, 2, 0.8f, 0.8f)});
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    window.ReleaseAll();
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    // Finger 1 was already lifted by ReleaseAll and finger 5 never came down, so neither a motion
    // nor a lift may start a touch.
    Send({Finger(SDL_FINGERUP, 1, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);

    // Id 2 can be used again after ReleaseAll. Its second down moves the touch it already has,
    // from 540 to 0.6 * 1080 = 648.
    Send({Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f),
          Finger(SDL_FINGERDOWN, 3, NAN, 0.5f)});
    Frame(1);
    EXPECT_EQ(engine::Input::touchCount(), 1)
        << "a repeated down is the same touch; a position not a number is dropped";
    ExpectAt(engine::Input::GetTouch(0).position, {648, 960});
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
}
