// The input state as game code reads it, fed the way the window and the
// automation driver feed it, one frame at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Pinch.h"
#include "tests/support/EngineFixture.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {
// Feeds pointer, touch, key and wheel events into an installed Input and checks what the static
// read functions report frame by frame. The Feed calls queue events in order, and the next Frame
// makes them visible to the reads; events that would hide one another, such as a press and its
// release, are spread over several frames. Down, up, movement and wheel values last for one frame,
// so each check must directly follow the Frame it is about. The last test runs without the fixture
// to cover reads with no Input installed.
class InputTest : public testsupport::EngineTest {
protected:
    // The base SetUp has to run first, because Install needs the engine it provides.
    void SetUp() override {
        EngineTest::SetUp();
        input = &Input::Install(*engine_);
    }
    // Down and up are true for the single frame of the change, while held lasts from the press
    // until the frame of the release.
    struct Pointer {
        bool down, held, up;
    };
    // Button 0 also follows the primary finger, so touch tests can read it too. The order of the
    // three calls must match the fields of Pointer.
    static Pointer Read() {
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
    }
    // Not owned here; it points to what Install returned for this test's engine.
    Input* input = nullptr;
};
}  // namespace

TEST_F(InputTest, PointerGoesDownIsHeldAndComesUpOnSuccessiveFrames) {
    input->FeedPointerMove({10, 20});  // hovering moves the pointer, presses nothing
    Frame();
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(10, 20, 0));
    EXPECT_FALSE(Read().held);

    input->FeedPointerDown({100, 200});
    Frame();
    auto p = Read();
    EXPECT_TRUE(p.down && p.held && !p.up);
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(100, 200, 0));

    input->FeedPointerMove({130, 260});
    Frame();
    p = Read();
    EXPECT_TRUE(!p.down && p.held && !p.up);
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(130, 260, 0));

    // The release carries its own position, and the pointer must take it although no move to that
    // place was fed.
    input->FeedPointerUp({140, 270});
    Frame();
    p = Read();
    EXPECT_TRUE(!p.down && !p.held && p.up);
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(140, 270, 0));

    Frame();
    p = Read();
    EXPECT_TRUE(!p.down && !p.held && !p.up);
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(140, 270, 0)) << "the pointer stays where it was lifted";
}

// Four events fed at once take three frames: the click goes down, then it comes up together with
// Space going down, then Space comes up. Release and key press can share a frame because they
// concern different buttons.
TEST_F(InputTest, QuickPressesBetweenFramesAreSeenDownThenUpInTheOrderFed) {
    input->FeedPointerDown({5, 5});
    input->FeedPointerUp({5, 5});
    input->FeedKey(Key::Space, true);
    input->FeedKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "what came after the click waits behind it";
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

// Touches are indexed by landing order and not by finger id: finger 7 landed first and is touch 0,
// finger 3 is touch 1.
TEST_F(InputTest, TouchesCarryFingerIdsAndPhasesInOrderOfLanding) {
    input->FeedTouchDown(7, {100, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    input->FeedTouchDown(3, {300, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    input->FeedTouchMove(7, {90, 120});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From (100, 100) to (90, 120) is a delta of (-10, 20), while the start position stays where
    // the finger landed.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vec2(-10, 20));
    EXPECT_EQ(Input::GetTouch(0).startPosition, engine::Vec2(100, 100));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    input->FeedTouchUp(3, {310, 100});
    Frame();
    // A lifted finger still counts in the frame that reports it as Ended and is gone in the one
    // after.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).position, engine::Vec2(310, 100));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the primary finger (7) is still down";

    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range reads as a default touch";
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
    Input::setMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    input->FeedTouchDown(0, {100, 100});
    input->FeedTouchDown(1, {300, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    // The switch acts on what is reported and not on what is tracked, so the count changes at once
    // without a Frame.
    Input::setMultiTouchEnabled(true);
    EXPECT_EQ(Input::touchCount(), 2) << "the other finger was tracked all along";
    Input::setMultiTouchEnabled(false);

    // Finger 1 is still down when finger 0 lifts, yet nothing is reported after the Ended frame.
    input->FeedTouchUp(0, {100, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "a finger that landed second never becomes the first";
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysAndOtherMouseButtons) {
    input->FeedKey(Key::Escape, true);
    input->FeedMouseButton(1, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Releases keys and mouse buttons as well as fingers, and the game sees ordinary up events on
    // the next frame.
    input->FeedReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    EXPECT_EQ(engine::KeyFromName("Space"), Key::Space);
    // An unknown name gives no value at all instead of some default key.
    EXPECT_EQ(engine::KeyFromName("Hyperspace"), std::nullopt);
}

TEST_F(InputTest, FocusLossEndsHeldFingers) {
    input->FeedTouchDown(0, {1, 1});
    input->FeedTouchDown(1, {2, 2});
    Frame();
    input->FeedReleaseAll();
    // Changes as soon as the release is fed, before any Frame, while the game's reads see the
    // fingers end one frame later.
    EXPECT_FALSE(input->fingerHeld(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The wheel's notches are the frame's sum, gone the frame after; a value
// that is not a number never reaches the game.
TEST_F(InputTest, WheelNotchesAddUpWithinAFrameOnly) {
    input->FeedScroll({0, 1});
    input->FeedScroll({0.5f, 2});
    input->FeedScroll({NAN, 1});
    Frame();
    // The sums are 0 + 0.5 and 1 + 2. The third event is dropped whole, or y would be 4.
    EXPECT_EQ(Input::mouseScrollDelta(), engine::Vec2(0.5f, 3));
    EXPECT_FALSE(Read().held) << "the wheel presses nothing";
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), engine::Vec2(0, 0));
}

// A pinch fed all at once plays out one step a frame: the first finger lands
// alone on the centre, then both are down 200 px apart, then they spread.
TEST_F(InputTest, AWholePinchFedAtOncePlaysOutFrameByFrame) {
    engine::Pinch pinch;
    pinch.firstFinger = 2;
    pinch.secondFinger = 3;
    pinch.centre = {500, 500};
    pinch.factor = 1.5f;
    // The spread from 200 to 200 * 1.5 = 300 px takes two steps, by way of 250. With one frame for
    // the landing, one for both fingers down and one for the lift, that makes five frames.
    pinch.spreadFrames = 2;
    engine::FeedPinch(*input, pinch);
    // Keeps the pointer move out of the pinch's last frame; it shows only after the extra Frame
    // below the loop.
    input->FeedFrameBreak();
    input->FeedPointerMove({10, 10});
    std::vector<int> counts;
    std::vector<float> distances;
    for (int f = 0; f < pinch.frames(); ++f) {
        Frame();
        counts.push_back(Input::touchCount());
        // With one finger down there is no distance to measure, so 0 stands in the list for the
        // landing frame.
        distances.push_back(Input::touchCount() == 2
                                ? engine::Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position)
                                : 0.0f);
        if (f == 0) {
            EXPECT_EQ(Input::GetTouch(0).position, pinch.centre) << "the first finger lands on the centre";
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_EQ(distances, (std::vector<float>{0, 200, 250, 300, 300}));
    // The loop ends on the lifting frame, where both fingers still count and read as Ended.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(10, 10, 0)) << "what was fed after a break came a frame later";
}

// Uses TEST and not the fixture, so no engine is created here. When it runs after the other tests,
// it also needs their Input to be gone from Current().
TEST(InputWithoutEngine, ReadsAsNothingPressed) {
    EXPECT_EQ(Input::Current(), nullptr);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Space));
}
