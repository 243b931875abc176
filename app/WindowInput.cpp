#include "app/WindowInput.h"

#include "engine/input/Input.h"

namespace app {
namespace {
constexpr int kMirrorFinger = 1;
constexpr int kWheelFingerA = 10, kWheelFingerB = 11;
constexpr float kWheelSpan = 200.0f;   // px between the two wheel fingers
constexpr float kWheelStep = 0.1f;     // each wheel step pinches by 10 %

engine::Vec2 Mirror(const PointerState& p) { return {2 * p.pressX - p.x, 2 * p.pressY - p.y}; }
}  // namespace

void FeedPointerChange(const PointerState& before, const PointerState& now) {
    engine::Input* input = engine::Input::Current();
    if (!input) return;
    const engine::Vec2 at{now.x, now.y};
    if (now.down && !before.down) {
        input->FeedPointerDown(at);
        if (now.ctrl) input->FeedTouchDown(kMirrorFinger, Mirror(now));
    } else if (!now.down && before.down) {
        if (input->fingerHeld(kMirrorFinger)) input->FeedTouchUp(kMirrorFinger, Mirror(before));
        input->FeedPointerUp(at);
    } else if (now.x != before.x || now.y != before.y) {
        input->FeedPointerMove(at);
        if (now.down && input->fingerHeld(kMirrorFinger)) input->FeedTouchMove(kMirrorFinger, Mirror(now));
    }
    if (now.down && now.ctrl && !input->fingerHeld(kMirrorFinger) && before.down)
        input->FeedTouchDown(kMirrorFinger, Mirror(now));
    if (now.down && !now.ctrl && input->fingerHeld(kMirrorFinger)) input->FeedTouchUp(kMirrorFinger, Mirror(now));

    // A wheel step is a whole pinch: the first finger lands on the pointer (so
    // the object there takes the press), the second beside it, and it spreads
    // or closes by one step before both lift.
    if (now.wheel != 0 && !now.down) {
        const engine::Vec2 a = at, b{at.x + kWheelSpan, at.y};
        const engine::Vec2 b2{at.x + kWheelSpan * (1.0f + kWheelStep * now.wheel), at.y};
        input->FeedTouchDown(kWheelFingerA, a);
        input->FeedTouchDown(kWheelFingerB, b);
        input->FeedTouchMove(kWheelFingerB, b2);
        input->FeedTouchUp(kWheelFingerB, b2);
        input->FeedTouchUp(kWheelFingerA, a);
    }
}

void ConnectMouseToInput() {
    SetPointerSink([last = PointerState{}](const PointerState& now) mutable {
        FeedPointerChange(last, now);
        last = now;
    });
}

}  // namespace app
