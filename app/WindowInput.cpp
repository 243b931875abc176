#include "app/WindowInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace app {
namespace {
constexpr int kWheelFingerA = 2, kWheelFingerB = 3;
constexpr float kWheelSpan = 200.0f;  // px between the two wheel fingers
constexpr float kWheelStep = 0.1f;    // each wheel step pinches by 10 %

engine::Vec2 Mirror(const PointerState& p) { return {2 * p.pressX - p.x, 2 * p.pressY - p.y}; }
}  // namespace

// ---------------------------------------------------------------- SDL events

bool WindowInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        // Mouse events SDL made out of a touch: the finger events carry that touch.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            PointerAt(e.button.x, e.button.y);
            pointer_.down = e.type == SDL_MOUSEBUTTONDOWN;
            if (pointer_.down) {
                pointer_.pressX = pointer_.x;
                pointer_.pressY = pointer_.y;
            }
            pointer_.inside = true;
            PublishPointer(pointer_);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            PointerAt(e.motion.x, e.motion.y);
            pointer_.inside = true;
            PublishPointer(pointer_);
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            PointerAt(e.wheel.mouseX, e.wheel.mouseY);
            pointer_.wheel = e.wheel.preciseY;
            PublishPointer(pointer_);
            pointer_.wheel = 0;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: Finger(e.tfinger); return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_ENTER) {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                PointerAt(mx, my);
                pointer_.inside = true;
                PublishPointer(pointer_);
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                pointer_.inside = false;
                PublishPointer(pointer_);
            }
            return false;
        default: return false;
    }
}

void WindowInput::ReleaseAll() {
    if (auto* input = engine::Input::Current()) input->FeedReleaseAll();
    pointer_.down = false;
    touches_.clear();
}

// Window points to screen pixels: drawable pixels, origin bottom left.
void WindowInput::PointerAt(int wx, int wy) {
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    WindowToScreen(wx, wy, ww, wh, engine::Screen::width(), engine::Screen::height(), pointer_.x, pointer_.y);
    pointer_.ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
}

// A touch-screen finger: SDL's (device, finger) pair becomes a finger id of
// the input state for as long as it is down. Touches SDL made out of the
// mouse are dropped: the mouse is already the first finger.
void WindowInput::Finger(const SDL_TouchFingerEvent& e) {
    engine::Input* input = engine::Input::Current();
    if (!input || e.touchId == SDL_MOUSE_TOUCHID) return;
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) {
        engine::Log::Warning(
            engine::Str("Touch input: finger ", e.fingerId, " at a position that is not a number, dropped"));
        return;
    }
    engine::Vec2 at;
    WindowFractionToScreen(e.x, e.y, engine::Screen::width(), engine::Screen::height(), at.x, at.y);
    auto held = std::find_if(touches_.begin(), touches_.end(),
                             [&](const HeldTouch& t) { return t.device == e.touchId && t.finger == e.fingerId; });
    if (e.type == SDL_FINGERDOWN) {
        if (held != touches_.end()) {  // a second down without an up: still the same touch
            input->FeedTouchMove(held->id, at);
            return;
        }
        int id = kFirstTouchFinger;
        while (std::any_of(touches_.begin(), touches_.end(), [id](const HeldTouch& t) { return t.id == id; })) ++id;
        touches_.push_back({e.touchId, e.fingerId, id});
        input->FeedTouchDown(id, at);
        return;
    }
    // A move or a lift of a finger that went down before the window saw it (or before focus came back).
    if (held == touches_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        input->FeedTouchMove(held->id, at);
    } else {
        input->FeedTouchUp(held->id, at);
        touches_.erase(held);
    }
}

// ---------------------------------------------------------------- the mouse as fingers

void FeedPointerChange(const PointerState& before, const PointerState& now) {
    engine::Input* input = engine::Input::Current();
    if (!input) return;
    constexpr int kMirrorFinger = WindowInput::kMirrorFinger;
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
