#pragma once
// The in-level gestures: tap, pinch, directed swipe, flicks, drag and drop,
// and rubbing across. Each acts on the current level through its flags, lists
// and checks, and ignores input while the finger is over the interface.
#include "engine/core/EventList.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/PointerEvent.h"
#include "engine/tween/TweenAnimation.h"

class Level;

// The level being played, or null.
Level* CurrentLevel();

// Screen pixels per pixel of the 1080 x 1920 screen the levels are laid out on (the interface
// canvas's scale). Gesture lengths and thresholds are in those reference pixels, so a flick or a
// slide counts the same on every window size and pixel density.
float ScreenPixelsPerReferencePixel();
// The pointer in reference pixels.
engine::Vec2 PointerReference();

class OnTap : public engine::Component {
public:
    float shakeDuration = 0.1f;
    float shakeStrength = 0.3f;
    int vibrato = 1;
    float randomness = 0;
    bool isShaking = false;
    bool hasTap = false;
    float scaleFactor = 0.1f;
    float scaleDuration = 0.2f;
    std::vector<engine::Ref<engine::SceneObject>> LstTapHide, LstTapShow;
    engine::EventList acTion;
    engine::Ref<engine::TweenAnimation> dot;
    bool TapTweenAnimation = false;
    engine::Vec2 startTouchPosition;  // screen pixels
    float swipe = 30.0f;
    float swipeThreshold = 30.0f;  // reference pixels of slide that still count as a tap

    void CallWin();

    static void Describe(engine::TypeInfo<OnTap>& t);

protected:
    void Start() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

private:
    engine::Routine ScaleObject(float targetScale);
};

class ShinkZoom : public engine::Component {
public:
    float minScale = 0.5f;
    float maxScale = 2.0f;
    // False: the goal is minScale. True: the goal is maxScale.
    bool Zoom = false;
    engine::Ref<engine::SceneObject> nextZoom;
    // Distance and scale at the start of the pinch, to which each later frame is compared.
    float initialDistance = 0;
    engine::Vec3 initialScale{1, 1, 1};
    bool isTouching = false;

    static void Describe(engine::TypeInfo<ShinkZoom>& t);

protected:
    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent&) override { isTouching = true; }
    void OnPointerUp(const engine::PointerEvent&) override { isTouching = false; }
};

class SwipeDetector : public engine::Component {
public:
    bool Right = false, Left = false, Up = false, Down = false;
    // A swipe is longer than 50 reference pixels.
    // How far, in world units, a swipe the object does not take (too short, or
    // the wrong way) nudges it along the finger before it springs back; a tap
    // or a tiny slide wobbles it instead. 0 keeps such swipes silent.
    float nudge = 0.0f;
    engine::Vec2 startPos;  // reference pixels
    bool isTouchingObject = false;
    bool isNudging = false;
    engine::Ref<engine::TweenAnimation> Animation;

    static void Describe(engine::TypeInfo<SwipeDetector>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void PlayAnimation();
    void Nudge(engine::Vec2 swipe);
};

class InputManager : public engine::Component {
public:
    float swipeThreshold = 10.0f;  // reference pixels in one frame make a flick
    float timeThreshold = 0.3f;
    engine::EventList OnSwipeLeft, OnSwipeRight, OnSwipeUp, OnSwipeDown, OnPressDown, OnPressHold, OnPressUp;
    engine::Vec2 fingerDown, fingerUp;  // reference pixels
    double fingerDownTime = 0, fingerUpTime = 0;
    engine::Vec3 initialWorldFingerDown, runtimeWorldFingerDown;

    engine::Vec3 MousePosToWorld() const;
    // The first component of type T on the 2D colliders under the pointer (or a world point).
    template <typename T>
    T* GetTouchObject() const;
    template <typename T>
    T* GetTouchObject(engine::Vec3 worldPos) const;

    static void Describe(engine::TypeInfo<InputManager>& t);

protected:
    void Update() override;

private:
    std::vector<engine::Collider2D*> CollidersUnderPointer() const;
};


#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

// Colliders without a T are passed over, so an object lying on top does not hide one behind it.
// Null if none has it.
template <typename T>
T* InputManager::GetTouchObject() const {
    for (engine::Collider2D* c : CollidersUnderPointer())
        if (T* found = c->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

// Uses the given point as it is, without a camera; z is ignored.
template <typename T>
T* InputManager::GetTouchObject(engine::Vec3 worldPos) const {
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(worldPos.xy()))
        if (T* found = c->gameObject().GetComponent<T>()) return found;
    return nullptr;
}
