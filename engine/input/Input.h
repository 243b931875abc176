#pragma once
// The input state: pointer, touches and keys as game code reads them
// (`Input::GetMouseButtonDown(0)`, `Input::touchCount()`, ...).
//
// The window (SDL events) and the automation driver feed it through the same
// calls (`FeedTouchDown`, `FeedPointerMove`, `FeedKey`, ...). What is fed waits in
// a queue and is applied at the input step of the next frame, so every frame
// sees one consistent state. A finger that goes down and up before a frame
// starts is not lost: the queue stops at the first event that would undo one
// already applied this frame, and the rest waits for the next frame.
//
// The pointer (mouse button 0) is the primary finger: the finger that landed
// while no other finger was down. Screen positions are pixels, origin bottom left, y up.
//
// For the window: the mouse is finger kMouseFinger (FeedPointerDown/Move/Up);
// a simulated second finger or real touch fingers take other small ids; SDL's
// window coordinates run top down, so feed (x, screenHeight - y); on focus
// loss call FeedReleaseAll so nothing stays held.
#include <array>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;

enum class Key { Space, Escape, Return, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow, Count };
// "Space", "Escape", ... (the enum names); nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // now
    Vec2 deltaPosition;  // since the previous frame
    Vec2 startPosition;  // where the finger landed
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Adds the input state to an engine, hooked at the frame's input step
    // (once; later calls return the one there).
    static Input& Install(Engine& engine);
    // The input state of the running engine, or null.
    static Input* Current();

    // ------------------------------------------------------------ feeding
    void FeedTouchDown(int fingerId, Vec2 screen);
    void FeedTouchMove(int fingerId, Vec2 screen);
    void FeedTouchUp(int fingerId, Vec2 screen);
    // The mouse as the primary finger (finger kMouseFinger); a move with the
    // button up only moves the pointer.
    static constexpr int kMouseFinger = 0;
    void FeedPointerDown(Vec2 screen) { FeedTouchDown(kMouseFinger, screen); }
    void FeedPointerMove(Vec2 screen) { FeedTouchMove(kMouseFinger, screen); }
    void FeedPointerUp(Vec2 screen) { FeedTouchUp(kMouseFinger, screen); }
    // Other mouse buttons (1 right, 2 middle): read with GetMouseButton(1), ...
    void FeedMouseButton(int button, bool down);
    void FeedKey(Key key, bool down);
    // Drops every finger and key at once (focus lost): held fingers end this frame.
    void FeedReleaseAll();
    // The mouse wheel (or a trackpad's scroll), in notches: y > 0 away from the
    // user, x > 0 to the right. A frame sees the sum of what reached it.
    void FeedScroll(Vec2 notches);
    // Closes the next frame's batch: what is fed after it waits for the frame
    // after, so steps fed all at once (a whole gesture) play out frame by frame.
    void FeedFrameBreak();

    // Applies what was fed; the engine calls it at the input step.
    void BeginFrame();

    // Whether a finger is down (fed state, before the next frame applies it:
    // the automation driver uses this to know whether a press is in progress).
    bool fingerHeld(int fingerId) const;

    // ------------------------------------------------------------ reading (the running engine's state)
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    static int touchCount();
    // Touch `index` (0 .. touchCount()-1) in order of landing; a default touch when out of range.
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // The wheel's notches this frame (see FeedScroll); zero on most frames.
    static Vec2 mouseScrollDelta();
    // The primary finger's id while it is down (or ended this frame).
    static std::optional<int> primaryFinger();

private:
    enum class Kind { Down, Move, Up, Button, KeyEvent, ReleaseAll, Scroll, FrameBreak };
    struct Event {
        Kind kind;
        int id = 0;  // finger, button or key
        bool down = false;
        Vec2 pos;
    };
    struct Finger {
        Touch touch;
        Vec2 lastFramePos;
        bool changedThisFrame = false;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    bool Apply(const Event& e);  // false: must wait for the next frame
    Finger* FindFinger(int id);
    const Finger* FindFinger(int id) const;

    std::deque<Event> queue_;
    std::vector<Finger> fingers_;  // in order of landing
    std::optional<int> primary_;
    Vec2 pointer_;
    Vec2 scroll_;
    std::array<ButtonState, 3> extraButtons_{};  // index 0 unused: button 0 is the primary finger
    std::array<ButtonState, static_cast<int>(Key::Count)> keys_{};
    bool multiTouch_ = true;
    // Fed state, for fingerHeld().
    std::vector<int> fedDown_;
};

}  // namespace engine
