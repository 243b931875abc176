/*
 * Turns raw touch, mouse, key and scroll events into state that game code can poll once per frame.
 * The Feed functions append to queue_; BeginFrame, hooked to the Input phase, clears the last
 * frame's changes and lets Apply take events in order until one has to wait. One finger is the
 * primary: it also acts as mouse button 0 and moves the pointer. The static readers use the Input
 * of the current engine and fall back to a neutral value when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// KeyFromName turns a position in this list into a Key, so the order must match the enum. The
// assertion below compares only the counts and would not notice two swapped names.
constexpr const char* kKeyNames[] = {"Space",     "Escape",     "Return",  "Backspace", "Tab",
                                     "LeftArrow", "RightArrow", "UpArrow", "DownArrow"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

Input& Input::Install(Engine& engine) {
    // Returning the existing system avoids a second hook. With two, BeginFrame would run twice per
    // frame, and the second run would wipe the changes shown by the first.
    if (Input* existing = engine.GetSystem<Input>()) return *existing;
    Input& input = engine.AddSystem<Input>();
    engine.AddHook(FramePhase::Input, [&input] { input.BeginFrame(); });
    return input;
}

Input* Input::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<Input>() : nullptr;
}

// ---------------------------------------------------------------- feeding

void Input::FeedTouchDown(int fingerId, Vec2 screen) {
    queue_.push_back({Kind::Down, fingerId, true, screen});
    // A repeated Down must not add the finger twice.
    if (std::find(fedDown_.begin(), fedDown_.end(), fingerId) == fedDown_.end()) fedDown_.push_back(fingerId);
}
void Input::FeedTouchMove(int fingerId, Vec2 screen) { queue_.push_back({Kind::Move, fingerId, false, screen}); }
void Input::FeedTouchUp(int fingerId, Vec2 screen) {
    queue_.push_back({Kind::Up, fingerId, false, screen});
    std::erase(fedDown_, fingerId);
}
void Input::FeedMouseButton(int button, bool down) {
    // Button 0 is fed as a pointer press, so it is read back through the primary finger and not
    // through extraButtons_.
    if (button == 0) {
        if (down)
            FeedPointerDown(pointer_);
        else
            FeedPointerUp(pointer_);
        return;
    }
    // Apply uses the number as an index without a check, so buttons out of range are dropped here.
    if (button > 0 && button < static_cast<int>(extraButtons_.size()))
        queue_.push_back({Kind::Button, button, down, {}});
}
void Input::FeedKey(Key key, bool down) {
    if (key != Key::Count) queue_.push_back({Kind::KeyEvent, static_cast<int>(key), down, {}});
}
void Input::FeedReleaseAll() {
    queue_.push_back({Kind::ReleaseAll, 0, false, {}});
    fedDown_.clear();
}

// Notches are summed over the frame, and a single NaN would spoil the whole sum.
void Input::FeedScroll(Vec2 notches) {
    if (std::isfinite(notches.x) && std::isfinite(notches.y)) queue_.push_back({Kind::Scroll, 0, false, notches});
}
void Input::FeedFrameBreak() { queue_.push_back({Kind::FrameBreak, 0, false, {}}); }

// Answers from what was fed, not from what a frame has shown. After a Down and an Up fed together
// it is already false, while the next frame still reports the finger as landing.
bool Input::fingerHeld(int fingerId) const {
    return std::find(fedDown_.begin(), fedDown_.end(), fingerId) != fedDown_.end();
}

// ---------------------------------------------------------------- the frame

Input::Finger* Input::FindFinger(int id) {
    // Also finds a finger that ended this frame, since it stays until the next BeginFrame. Callers
    // that care must test the phase.
    for (auto& f : fingers_)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}
const Input::Finger* Input::FindFinger(int id) const { return const_cast<Input*>(this)->FindFinger(id); }

void Input::BeginFrame() {
    // Runs before new events are applied, so an ended finger is visible for one full frame. The
    // primary is dropped only once its finger is gone, which lets GetMouseButtonUp still find it
    // in that frame.
    std::erase_if(fingers_, [](const Finger& f) { return f.touch.phase == TouchPhase::Ended; });
    if (primary_ && !FindFinger(*primary_)) primary_.reset();
    for (auto& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {};
        f.lastFramePos = f.touch.position;
        f.changedThisFrame = false;
    }
    for (auto& b : extraButtons_) b.down = b.up = false;
    for (auto& k : keys_) k.down = k.up = false;
    scroll_ = {};
    while (!queue_.empty()) {
        if (queue_.front().kind == Kind::FrameBreak) {
            queue_.pop_front();
            break;
        }
        // A refused event stays at the front. For a Down and an Up fed together, frame 1 shows
        // Began, frame 2 shows Ended, and frame 3 removes the finger.
        if (!Apply(queue_.front())) break;
        queue_.pop_front();
    }
    // Measured once after all events, so several moves add up: from x = 10 to 14 and then 20 gives
    // a delta of 10.
    for (auto& f : fingers_) f.touch.deltaPosition = f.touch.position - f.lastFramePos;
}

// Applies one event, unless it would undo something this frame already shows
// (a finger that landed this frame lifting, a key pressed this frame released):
// then it waits, with everything after it, for the next frame.
bool Input::Apply(const Event& e) {
    auto press = [](ButtonState& b, bool down) {
        if (down == b.held) return true;  // nothing changes
        // A button shows at most one change per frame. If a held key is fed up and then down, this
        // frame shows the release and the press waits.
        if (down ? b.up : b.down) return false;
        b.held = down;
        (down ? b.down : b.up) = true;
        return true;
    };
    switch (e.kind) {
        case Kind::Down: {
            Finger* f = FindFinger(e.id);
            if (f && f->touch.phase == TouchPhase::Ended) return false;
            if (f) {  // already down: a move
                return Apply({Kind::Move, e.id, false, e.pos});
            }
            const bool anyHeld = std::any_of(fingers_.begin(), fingers_.end(),
                                             [](const Finger& g) { return g.touch.phase != TouchPhase::Ended; });
            // Taking the new finger now would replace the primary and hide its release from
            // GetMouseButtonUp.
            if (!anyHeld && primary_ && FindFinger(*primary_)) return false;  // the primary lifted this frame
            Finger n;
            n.touch = Touch{e.id, e.pos, {}, e.pos, TouchPhase::Began};
            n.lastFramePos = e.pos;
            n.changedThisFrame = true;
            fingers_.push_back(n);
            // Only a finger that lands while no other is held becomes primary. If the primary
            // lifts while a second finger stays down, there is no primary until all are up and a
            // new one lands.
            if (!anyHeld) primary_ = e.id;
            if (primary_ == e.id) pointer_ = e.pos;
            return true;
        }
        case Kind::Move: {
            Finger* f = FindFinger(e.id);
            if (!f) {
                if (e.id == kMouseFinger && !primary_) pointer_ = e.pos;  // hover
                return true;
            }
            if (f->touch.phase == TouchPhase::Ended) return false;
            f->touch.position = e.pos;
            // A finger that lands and moves in one frame keeps Began, so the landing is not lost.
            if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
            if (primary_ == e.id) pointer_ = e.pos;
            return true;
        }
        case Kind::Up: {
            Finger* f = FindFinger(e.id);
            // An Up for an unknown or already ended finger is used up without effect; refusing it
            // would hold back the queue.
            if (!f || f->touch.phase == TouchPhase::Ended) return true;
            if (f->touch.phase == TouchPhase::Began) return false;
            f->touch.position = e.pos;
            f->touch.phase = TouchPhase::Ended;
            if (primary_ == e.id) pointer_ = e.pos;
            return true;
        }
        case Kind::Button: return press(extraButtons_[static_cast<std::size_t>(e.id)], e.down);
        case Kind::KeyEvent: return press(keys_[static_cast<std::size_t>(e.id)], e.down);
        case Kind::Scroll: scroll_ += e.pos; return true;
        case Kind::FrameBreak: return false;  // BeginFrame takes it
        case Kind::ReleaseAll: {
            // All checks come before any change, so a refusal leaves nothing half released. They
            // also ensure that no press call below is refused.
            for (auto& f : fingers_)
                if (f.touch.phase == TouchPhase::Began) return false;
            for (auto& b : extraButtons_)
                if (b.down) return false;
            for (auto& k : keys_)
                if (k.down) return false;
            for (auto& f : fingers_) f.touch.phase = TouchPhase::Ended;
            for (auto& b : extraButtons_) press(b, false);
            for (auto& k : keys_) press(k, false);
            return true;
        }
    }
    return true;
}

// ---------------------------------------------------------------- reading

std::optional<int> Input::primaryFinger() {
    const Input* in = Current();
    return in ? in->primary_ : std::nullopt;
}

bool Input::GetMouseButtonDown(int button) {
    const Input* in = Current();
    if (!in) return false;
    if (button == 0) {
        const Finger* f = in->primary_ ? in->FindFinger(*in->primary_) : nullptr;
        return f && f->touch.phase == TouchPhase::Began;
    }
    return button > 0 && button < 3 && in->extraButtons_[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButton(int button) {
    const Input* in = Current();
    if (!in) return false;
    if (button == 0) {
        const Finger* f = in->primary_ ? in->FindFinger(*in->primary_) : nullptr;
        return f && f->touch.phase != TouchPhase::Ended;
    }
    return button > 0 && button < 3 && in->extraButtons_[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonUp(int button) {
    const Input* in = Current();
    if (!in) return false;
    if (button == 0) {
        const Finger* f = in->primary_ ? in->FindFinger(*in->primary_) : nullptr;
        return f && f->touch.phase == TouchPhase::Ended;
    }
    return button > 0 && button < 3 && in->extraButtons_[static_cast<std::size_t>(button)].up;
}

// The pointer keeps its last position after the finger lifts.
Vec3 Input::mousePosition() {
    const Input* in = Current();
    if (!in) return {};
    return Vec3(in->pointer_);
}

int Input::touchCount() {
    const Input* in = Current();
    if (!in) return 0;
    // With multi-touch off only the primary counts: two fingers down give 1, and a second finger
    // left alone gives 0.
    if (!in->multiTouch_) return in->primary_ && in->FindFinger(*in->primary_) ? 1 : 0;
    return static_cast<int>(in->fingers_.size());
}

Touch Input::GetTouch(int index) {
    const Input* in = Current();
    if (!in || index < 0 || index >= touchCount()) return {};
    // The dereferences are covered by the index test: in this mode touchCount() is 1 only when the
    // primary finger exists.
    if (!in->multiTouch_) return in->FindFinger(*in->primary_)->touch;
    // Positions shift when ended fingers are removed, so follow a finger across frames by
    // fingerId, not by index.
    return in->fingers_[static_cast<std::size_t>(index)].touch;
}

bool Input::multiTouchEnabled() {
    const Input* in = Current();
    return in ? in->multiTouch_ : true;
}

void Input::setMultiTouchEnabled(bool enabled) {
    if (Input* in = Current()) in->multiTouch_ = enabled;
}

bool Input::GetKeyDown(Key key) {
    const Input* in = Current();
    return in && key != Key::Count && in->keys_[static_cast<std::size_t>(key)].down;
}
bool Input::GetKey(Key key) {
    const Input* in = Current();
    return in && key != Key::Count && in->keys_[static_cast<std::size_t>(key)].held;
}
Vec2 Input::mouseScrollDelta() {
    const Input* in = Current();
    return in ? in->scroll_ : Vec2{};
}

// True only during the frame in which the release was applied. Key::Count is not a key and gives
// false.
bool Input::GetKeyUp(Key key) {
    const Input* in = Current();
    return in && key != Key::Count && in->keys_[static_cast<std::size_t>(key)].up;
}

}  // namespace engine
