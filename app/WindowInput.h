#pragma once
// The window's input events as fingers on the engine's input state.
//
// The mouse is the first finger: the left button presses it, and Ctrl+drag
// adds a second finger mirrored about the press point. Each finger of a touch
// screen is a finger of its own, so two of them pinch. SDL also makes mouse
// events out of touches (and, where asked, touches out of the mouse); those
// copies are dropped, so no press arrives twice.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "app/PointerInput.h"

namespace app {

class WindowInput {
public:
    // Finger ids on the input state: the mouse is Input::kMouseFinger (0).
    static constexpr int kMirrorFinger = 1;      // Ctrl+drag's second finger
    static constexpr int kFirstTouchFinger = 4;  // touch-screen fingers take the smallest free id from here

    // `window` gives the size of its points; without one (tests) a point is a screen pixel.
    explicit WindowInput(SDL_Window* window = nullptr) : window_(window) {}

    // Feeds one event to the running engine's input; false when it is not an input event.
    bool Handle(const SDL_Event& e);
    // Focus lost: every finger lifts, none stays held.
    void ReleaseAll();

private:
    void PointerAt(int wx, int wy);
    void Finger(const SDL_TouchFingerEvent& e);

    struct HeldTouch {
        std::int64_t device = 0, finger = 0;  // SDL's ids
        int id = 0;                           // the input state's
    };
    SDL_Window* window_;
    PointerState pointer_;
    std::vector<HeldTouch> touches_;
};

// Turns the window's mouse into fingers on the engine's input state: the left
// button is the finger, Ctrl+drag adds a second finger mirrored about the
// press point, and each wheel step is a small pinch around the pointer.
void ConnectMouseToInput();
// One pointer change, fed to the running engine's input (exposed for tests).
void FeedPointerChange(const PointerState& before, const PointerState& now);

}  // namespace app
