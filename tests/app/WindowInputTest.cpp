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
#include "tests/support/SdlEvents.h"

namespace {
class WindowInputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Install(*engine_);
        engine::Input::setMultiTouchEnabled(true);
    }
    app::PointerState state;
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

TEST_F(WindowInputTest, CtrlDragAddsAMirroredSecondFinger) {
    app::PointerState s;
    s.x = s.pressX = 500;
    s.y = s.pressY = 500;
    s.down = true;
    s.ctrl = true;
    Change(s);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    s.x = 560;
    Change(s);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(1).position.x, 440) << "mirrored about the press point";
    s.down = false;
    Change(s);
    Frame(1);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// ---------------------------------------------------------------- SDL events through the window's handler

using testsupport::SdlFinger;
using testsupport::SdlKeyDown;
using testsupport::SdlMouseButton;
using testsupport::SdlMouseMotion;
using testsupport::SdlWheel;

namespace {
class WindowEventsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Install(*engine_);
        engine::Input::setMultiTouchEnabled(true);
        app::ConnectMouseToInput();
    }
    void TearDown() override {
        app::SetPointerSink({});
        EngineTest::TearDown();
    }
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
    Send({SdlFinger(SDL_FINGERDOWN, 7, 0.25f, 0.5f, 1)});
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "a lone finger is the primary finger";
    ExpectAt(engine::Input::mousePosition().xy(), {270, 960});
    EXPECT_GE(engine::Input::GetTouch(0).fingerId, app::WindowInput::kFirstTouchFinger);

    Send({SdlFinger(SDL_FINGERDOWN, 7, 0.75f, 0.25f, 2)});
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    ExpectAt(engine::Input::GetTouch(1).position, {810, 1440});
    EXPECT_EQ(engine::Input::GetTouch(1).phase, engine::TouchPhase::Began);

    Send({SdlFinger(SDL_FINGERMOTION, 7, 0.0f, 0.5f, 1), SdlFinger(SDL_FINGERMOTION, 7, 1.0f, 0.5f, 2)});
    Frame(1);
    const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
    EXPECT_EQ(a.phase, engine::TouchPhase::Moved);
    EXPECT_EQ(b.phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(engine::Vec2::Distance(a.position, b.position), 1080) << "the pinch spread to the edges";
    ExpectAt(a.deltaPosition, {-270, 0});

    Send({SdlFinger(SDL_FINGERUP, 7, 0.0f, 0.5f, 1)});
    Frame(1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 1) << "the lifted finger's touch ended; the other holds";
    ExpectAt(engine::Input::GetTouch(0).position, {1080, 960});

    Send({SdlFinger(SDL_FINGERUP, 7, 1.0f, 0.5f, 2)});
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// What SDL sends for one touch, and for one click where it also makes
// touches out of the mouse: each press reaches the input state once.
TEST_F(WindowEventsTest, ATouchOrAClickArrivesOnceThoughSdlSendsItTwice) {
    struct Case {
        const char* what;
        std::vector<std::vector<SDL_Event>> frames;
    };
    const Case cases[] = {
        {"a touch and the mouse events SDL makes of it",
         {{SdlFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), SdlMouseMotion(540, 960, SDL_TOUCH_MOUSEID),
           SdlMouseButton(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_TOUCH_MOUSEID)},
          {SdlFinger(SDL_FINGERMOTION, 3, 0.6f, 0.5f), SdlMouseMotion(648, 960, SDL_TOUCH_MOUSEID)},
          {SdlFinger(SDL_FINGERUP, 3, 0.6f, 0.5f), SdlMouseButton(SDL_MOUSEBUTTONUP, 648, 960, SDL_TOUCH_MOUSEID)},
          {}}},
        {"a click and the touches SDL makes of it",
         {{SdlMouseButton(SDL_MOUSEBUTTONDOWN, 540, 960), SdlFinger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
          {SdlMouseMotion(648, 960), SdlFinger(SDL_FINGERMOTION, 0, 0.6f, 0.5f, SDL_MOUSE_TOUCHID)},
          {SdlMouseButton(SDL_MOUSEBUTTONUP, 648, 960), SdlFinger(SDL_FINGERUP, 0, 0.6f, 0.5f, SDL_MOUSE_TOUCHID)},
          {}}},
    };
    for (const Case& c : cases) {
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
    Send({SdlMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
    Frame(1);
    Send({SdlFinger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    Frame(1);
    ASSERT_EQ(FingerIds().size(), 2u);
    EXPECT_EQ(FingerIds()[0], engine::Input::kMouseFinger);
    EXPECT_EQ(engine::Input::primaryFinger(), engine::Input::kMouseFinger);
    ExpectAt(engine::Input::mousePosition().xy(), {100.5f, 1819.5f}, "the pointer follows the mouse");
    Send({SdlMouseButton(SDL_MOUSEBUTTONUP, 100, 100), SdlFinger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// Focus going lifts every touch; SDL may then send the lost fingers' lifts,
// or a finger that was already down when the window came back.
TEST_F(WindowEventsTest, FocusLossLiftsTouchesAndStrayFingerEventsChangeNothing) {
    Send({SdlFinger(SDL_FINGERDOWN, 1, 0.2f, 0.2f), SdlFinger(SDL_FINGERDOWN, 2, 0.8f, 0.8f)});
    Frame(1);
    ASSERT_EQ(engine::Input::touchCount(), 2);
    window.ReleaseAll();
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    Send({SdlFinger(SDL_FINGERUP, 1, 0.2f, 0.2f), SdlFinger(SDL_FINGERMOTION, 5, 0.5f, 0.5f),
          SdlFinger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    Frame(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);

    Send({SdlFinger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), SdlFinger(SDL_FINGERDOWN, 2, 0.6f, 0.5f),
          SdlFinger(SDL_FINGERDOWN, 3, NAN, 0.5f)});
    Frame(1);
    EXPECT_EQ(engine::Input::touchCount(), 1)
        << "a repeated down is the same touch; a position not a number is dropped";
    ExpectAt(engine::Input::GetTouch(0).position, {648, 960});
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Warning), 1u);
}

// The plain wheel reaches the input state as notches and lands no finger;
// a wheel SDL made out of a touch is dropped.
TEST_F(WindowEventsTest, ThePlainWheelScrollsAndPressesNothing) {
    struct Case {
        const char* what;
        SDL_Event event;
        float notches;
    } cases[] = {
        {"towards the user", SdlWheel(-2, 300, 300), -2},
        {"a flipped wheel reports the other way", SdlWheel(1, 300, 300, 0, SDL_MOUSEWHEEL_FLIPPED), -1},
        {"made out of a touch", SdlWheel(3, 300, 300, SDL_TOUCH_MOUSEID), 0},
    };
    SDL_SetModState(KMOD_NONE);
    for (const Case& c : cases) {
        window.Handle(c.event);
        Frame(1);
        EXPECT_FLOAT_EQ(engine::Input::mouseScrollDelta().y, c.notches) << c.what;
        EXPECT_EQ(engine::Input::touchCount(), 0) << c.what;
        Frame(1);
    }
}

// Ctrl+wheel and +/- pinch about the pointer: the first finger lands on it,
// then both fingers spread (or close) by one step and lift.
TEST_F(WindowEventsTest, CtrlWheelAndPlusMinusPinchAboutThePointer) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool ctrl;
        float distance;  // of the fingers once spread, from 200
    } cases[] = {
        {"Ctrl+wheel away from the user", SdlWheel(1, 300, 700), true, 240},
        {"Ctrl+wheel towards the user", SdlWheel(-1, 300, 700), true, 200 / 1.2f},
        {"the + key", SdlKeyDown(SDLK_PLUS), false, 240},
        {"the = key (+ without Shift)", SdlKeyDown(SDLK_EQUALS), false, 240},
        {"the keypad's -", SdlKeyDown(SDLK_KP_MINUS), false, 200 / 1.2f},
    };
    const engine::Vec2 pointer{300.5f, 1219.5f};  // window point (300, 700)
    for (const Case& c : cases) {
        Send({SdlMouseMotion(300, 700)});
        Frame(1);
        SDL_SetModState(c.ctrl ? KMOD_LCTRL : KMOD_NONE);
        window.Handle(c.event);
        SDL_SetModState(KMOD_NONE);
        Frame(1);
        ASSERT_EQ(engine::Input::touchCount(), 1) << c.what;
        ExpectAt(engine::Input::GetTouch(0).position, pointer, c.what);
        EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << c.what;
        Frame(2);
        ASSERT_EQ(engine::Input::touchCount(), 2) << c.what;
        const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
        EXPECT_NEAR(engine::Vec2::Distance(a.position, b.position), c.distance, 0.01f) << c.what;
        ExpectAt((a.position + b.position) * 0.5f, pointer, c.what);
        EXPECT_FLOAT_EQ(engine::Input::mouseScrollDelta().y, 0) << c.what << ": no scroll";
        Frame(3);
        EXPECT_EQ(engine::Input::touchCount(), 0) << c.what;
        ExpectAt(engine::Input::mousePosition().xy(), pointer, "the pointer is the mouse's again");
    }
}
