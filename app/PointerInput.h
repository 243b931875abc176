#pragma once
// The window's mouse, as the finger. The window writes the latest pointer
// state here on every mouse event; the input system reads it (LatestPointer)
// or asks to hear each change (SetPointerSink). Coordinates are screen pixels:
// origin bottom left, y up, the window's drawable pixels.
#include <functional>

namespace app {

struct PointerState {
    bool down = false;             // the left button (the finger) is pressed
    float x = 0, y = 0;            // where the pointer is
    bool inside = false;           // the pointer is over the window
    float pressX = 0, pressY = 0;  // where the button went down (the mirror point of a Ctrl drag)
    bool ctrl = false;             // Ctrl held (a second finger, mirrored about the press point)
    float wheel = 0;               // wheel steps of this event (pinch: positive spreads)
    unsigned sequence = 0;         // bumped on every change
};

using PointerSink = std::function<void(const PointerState&)>;
// Called on every change, after LatestPointer() holds it; an empty sink stops the calls.
void SetPointerSink(PointerSink sink);
const PointerState& LatestPointer();
// The window's side.
void PublishPointer(const PointerState& state);
// A point in window coordinates (origin top left) as screen pixels, for a
// window of `windowW` x `windowH` points whose drawable is `screenW` x `screenH`.
void WindowToScreen(int wx, int wy, int windowW, int windowH, int screenW, int screenH, float& x, float& y);
// A point as fractions of the window (0..1, origin top left: how SDL reports
// a finger) as screen pixels. The mouse goes through the same mapping.
void WindowFractionToScreen(float fx, float fy, int screenW, int screenH, float& x, float& y);

}  // namespace app
