/*
 * Turns taps, pinches and swipes into answers from the current level. The tap and pinch components
 * set the level's IsWin or IsLose flag first and then call CheckWin or CheckLose; the swipe
 * component plays its object's tween, and the last component only raises events for others to
 * handle. Tap and swipe distances are compared in reference pixels, so a threshold means the same
 * on different screens. Pinches use raw pixels, as only the ratio of two distances matters.
 */
#include "game/level/Interactions.h"

#include <chrono>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/Utility.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/level/LevelHint.h"
#include "game/level/LevelLists.h"
#include "game/level/LevelSound.h"

ENGINE_COMPONENT(OnTap);
ENGINE_COMPONENT(ShinkZoom);
ENGINE_COMPONENT(SwipeDetector);
ENGINE_COMPONENT(InputManager);

Level* CurrentLevel() {
    GameController* gc = GameController::Instance();
    return gc ? gc->CurrentLevel() : nullptr;
}

// Divide a screen distance by this to get reference pixels. Without a canvas, a screen 1440 wide
// gives 1.33, so 40 screen pixels count as 30. A width of 0 gives 1, which keeps that division
// valid.
float ScreenPixelsPerReferencePixel() {
    const GameController* gc = GameController::Instance();
    if (const engine::ui::CanvasScaler* scaler = gc ? gc->_canvasScaler.get() : nullptr)
        return scaler->ScaleFor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    // No interface canvas (a level on its own): by width, as on a phone.
    return engine::Screen::width() > 0 ? static_cast<float>(engine::Screen::width()) / 1080.0f : 1.0f;
}

engine::Vec2 PointerReference() {
    const engine::Vec3 p = engine::Input::mousePosition();
    return engine::Vec2{p.x, p.y} / ScreenPixelsPerReferencePixel();
}

// ------------------------------------------------------------------ OnTap

void OnTap::Describe(engine::TypeInfo<OnTap>& t) {
    t.Field("shakeDuration", &OnTap::shakeDuration)
        .Field("shakeStrength", &OnTap::shakeStrength)
        .Field("vibrato", &OnTap::vibrato)
        .Field("randomness", &OnTap::randomness)
        .Field("scaleFactor", &OnTap::scaleFactor)
        .Field("scaleDuration", &OnTap::scaleDuration)
        .Field("LstTapHide", &OnTap::LstTapHide)
        .Field("LstTapShow", &OnTap::LstTapShow)
        .Field("acTion", &OnTap::acTion)
        .Field("TapTweenAnimation", &OnTap::TapTweenAnimation)
        .Field("swipe", &OnTap::swipe)
        .Method("CallWin", &OnTap::CallWin);
}

void OnTap::Start() {
    hasTap = false;
    if (TapTweenAnimation) {
        if (auto* anim = gameObject().GetComponent<engine::TweenAnimation>()) {
            dot = anim->ref<engine::TweenAnimation>();
            // Held disabled until a TapWin tap enables it. If dot stays empty, that tap calls
            // CheckWin itself.
            anim->setEnabled(false);
        }
    }
    swipeThreshold = swipe;
}

void OnTap::OnPointerDown(const engine::PointerEvent& e) { startTouchPosition = e.position; }

void OnTap::OnPointerUp(const engine::PointerEvent& e) {
    Level* level = CurrentLevel();
    if (Utility::CheckTouchUI() || hasTap || (level && (level->IsWin() || level->IsLose()))) return;
    // Both positions are screen pixels, so the distance is converted once, here, to compare with
    // swipeThreshold.
    const float distance = engine::Vec2::Distance(startTouchPosition, e.position) / ScreenPixelsPerReferencePixel();
    engine::Log::Debug(engine::Str(distance));
    if (distance > swipeThreshold) {
        engine::Log::Debug("Vuốt dài, không nhận tap.");
        return;
    }
    const std::string& tag = gameObject().tag();
    // Neither this block nor the TapPlay one returns. Both tags then reach the last branch below,
    // so the object also shakes and IsWin is cleared.
    if (tag == "TapShowHide") {
        SetActiveAll(LstTapShow, true);
        SetActiveAll(LstTapHide, false);
        acTion.Invoke();
        if (level) {
            level->hint2 = true;
            if (level->usehint)
                if (LevelHint* hint = level->levelHint.get()) hint->UseHintOn();
        }
    }
    if (tag == "TapPlay" && level) {
        SetActiveAll(level->ListTapOff, false);
        SetActiveAll(level->ListTapOn, true);
    }
    if (tag == "TapWin") {
        StartRoutine(ScaleObject(scaleFactor));
        if (LevelSound* s = SoundOf(level)) s->PlayTapWinSound();
        if (level) level->IsWin(true);
        // IsWin is already true, so further taps are refused while the tween plays; CheckWin is
        // left to CallWin.
        if (engine::TweenAnimation* anim = dot.get()) {
            anim->setEnabled(true);  // its end is expected to call CallWin
        } else if (level) {
            level->CheckWin();
        }
        // Refuses later taps on this object, which also keeps ScaleObject from enlarging it a
        // second time.
        hasTap = true;
    } else if (tag == "TapLose") {
        StartRoutine(ScaleObject(scaleFactor));
        if (LevelSound* s = SoundOf(level)) s->PlayTapLoseSound();
        if (level) {
            level->IsLose(true);
            level->CheckLose();
        }
        hasTap = true;
    } else {
        // Taps during a shake stop here, so shakes and their sounds do not pile up. The level may
        // be destroyed before the shake ends, hence the Ref that OnComplete tests.
        if (isShaking) return;
        isShaking = true;
        if (LevelSound* s = SoundOf(level)) s->PlayTapSound();
        engine::Ref<OnTap> self = ref<OnTap>();
        engine::Tweens::ShakePosition(transform(), shakeDuration, shakeStrength, vibrato, randomness, true)
            .OnComplete([self] {
                if (OnTap* t = self.get()) t->isShaking = false;
            });
        if (level) level->IsWin(false);
    }
}

// Completes the win that OnPointerUp left open for the tween. It is registered by name in
// Describe, so a rename must be made in both places.
void OnTap::CallWin() {
    Level* level = CurrentLevel();
    if (!level) return;
    if (LevelSound* s = SoundOf(level)) s->PlayTapWinSound();
    level->IsWin(true);
    level->CheckWin();
}

// Grows the object from its present size and leaves it there: a targetScale of 0.05 takes 1.0 to
// 1.05. A second run would start from 1.05 and reach 1.1025. The last assignment is needed because
// the loop ends without drawing the full size, and it is the only step when scaleDuration is 0.
engine::Routine OnTap::ScaleObject(float targetScale) {
    const engine::Vec3 from = transform().localScale();
    const engine::Vec3 to = from * (1.0f + targetScale);
    for (float t = 0; t < scaleDuration; t += engine::Time::deltaTime()) {
        transform().setLocalScale(engine::Lerp(from, to, std::clamp(t / scaleDuration, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    transform().setLocalScale(to);
}

// ------------------------------------------------------------------ ShinkZoom

void ShinkZoom::Describe(engine::TypeInfo<ShinkZoom>& t) {
    t.Field("minScale", &ShinkZoom::minScale)
        .Field("maxScale", &ShinkZoom::maxScale)
        .Field("Zoom", &ShinkZoom::Zoom)
        .Field("nextZoom", &ShinkZoom::nextZoom);
}

// Level::Start switches multi-touch off; a pinch needs it on. Level sits on the
// template's root, so its Start runs first in scene order and this one wins.
void ShinkZoom::Start() { engine::Input::setMultiTouchEnabled(true); }

void ShinkZoom::Update() {
    if (!isTouching || engine::Input::touchCount() != 2 || Utility::CheckTouchUI()) return;
    const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
    const float d = engine::Vec2::Distance(a.position, b.position);
    // The frame in which either finger lands fixes the baseline for the pinch. Later frames scale
    // from it, not from the previous frame, so errors do not add up: fingers 200 pixels apart at
    // scale 1 give 1.5 when they reach 300, before clamping.
    if (a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began) {
        initialDistance = d;
        initialScale = transform().localScale();
        return;
    }
    const bool moved = a.phase == engine::TouchPhase::Moved || b.phase == engine::TouchPhase::Moved;
    if (!moved || initialDistance <= 0) return;
    engine::Vec3 s = initialScale * (d / initialDistance);
    auto clamp = [&](float v) { return std::max(std::min(v, maxScale), minScale); };
    s = {clamp(s.x), clamp(s.y), clamp(s.z)};
    transform().setLocalScale(s);

    Level* level = CurrentLevel();
    // Zoom selects which limit counts, so atMin and atMax cannot both be true. The clamp returns
    // the limit itself when it is passed, so these tests hold exactly at the limit. Only x is
    // tested, although each axis is clamped on its own.
    const bool atMin = s.x <= minScale && !Zoom;
    const bool atMax = s.x >= maxScale && Zoom;
    if (gameObject().CompareTag("ZoomPlay")) {
        if (!atMin && !atMax) return;
        // The object switches itself off, yet this call runs on to its end and still brings in the
        // next object. The old hints are hidden before UseHintOn is called, so they cannot cover
        // what it shows.
        gameObject().SetActive(false);
        if (engine::SceneObject* next = nextZoom.get()) {
            next->SetActive(true);
            if (level) {
                if (LevelHint* hint = level->levelHint.get())
                    for (const auto& h : hint->hints)
                        if (engine::SceneObject* o = h.get()) o->SetActive(false);
                level->hint2 = true;
                if (level->usehint)
                    if (LevelHint* hint = level->levelHint.get()) hint->UseHintOn();
            }
        }
        return;
    }
    if (!level) return;
    if (atMin) {
        level->IsWin(true);
        level->CheckWin();
    }
    if (atMax) {
        level->IsWin(true);
        level->CheckWin();
        if (LevelSound* snd = SoundOf(level)) snd->PlayZoomInSound();
    }
}

// ------------------------------------------------------------------ SwipeDetector

void SwipeDetector::Describe(engine::TypeInfo<SwipeDetector>& t) {
    t.Field("Right", &SwipeDetector::Right)
        .Field("Left", &SwipeDetector::Left)
        .Field("Up", &SwipeDetector::Up)
        .Field("Down", &SwipeDetector::Down)
        .Field("nudge", &SwipeDetector::nudge);
}

void SwipeDetector::Start() {
    if (auto* anim = gameObject().GetComponent<engine::TweenAnimation>()) {
        Animation = anim->ref<engine::TweenAnimation>();
        anim->setEnabled(false);
    }
}

void SwipeDetector::PlayAnimation() {
    if (engine::TweenAnimation* anim = Animation.get()) {
        // Start left the tween disabled, so the first swipe plays it by enabling it. Later swipes
        // find it enabled and have to restart it.
        if (anim->enabled())
            anim->Restart();
        else
            anim->setEnabled(true);
    }
}

// The press decides which object is meant and the release decides the direction. isTouchingObject
// is cleared at each press and set only if the ray's hit is this object, so a swipe begun
// elsewhere is ignored even if it ends here.
void SwipeDetector::Update() {
    if (Utility::CheckTouchUI()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        startPos = PointerReference();
        isTouchingObject = false;
        if (engine::Camera* cam = engine::Camera::main())
            if (auto hit = engine::Physics2D::GetRayIntersection(cam->ScreenPointToRay(engine::Input::mousePosition().xy())))
                isTouchingObject = &hit->collider->gameObject() == &gameObject();
    }
    if (engine::Input::GetMouseButtonUp(0) && isTouchingObject) {
        const engine::Vec2 d = PointerReference() - startPos;
        // A travel of (30, 30) is 42.4 long and only nudges; (60, 20) passes and counts as right.
        // When both axes are equal the vertical branch decides.
        if (d.Length() <= 50.0f) {
            Nudge(d);
            return;
        }
        if (std::fabs(d.x) > std::fabs(d.y)) {
            if (d.x > 0 && Right) {
                PlayAnimation();
            } else if (d.x < 0 && Left) {
                PlayAnimation();
                if (LevelSound* s = SoundOf(CurrentLevel())) s->PlayWipeSound();
            } else {
                Nudge(d);
            }
        } else if ((d.y > 0 && Up) || (d.y < 0 && Down)) {
            PlayAnimation();
        } else {
            Nudge(d);
        }
    }
}

// Answers a touch that the object does not accept with a small movement. A nudge of 0 or less
// turns this off, and it stays quiet once the level is won or lost.
void SwipeDetector::Nudge(engine::Vec2 swipe) {
    Level* level = CurrentLevel();
    if (nudge <= 0 || isNudging || (level && (level->IsWin() || level->IsLose()))) return;
    const float length = swipe.Length();
    // A tap on an object that also takes taps is answered by that tap.
    if (length < 10.0f && gameObject().GetComponent<OnTap>()) return;
    // Raised only after the early returns, since nothing but the tween's end lowers it again.
    isNudging = true;
    if (LevelSound* s = SoundOf(level)) s->PlayTapSound();
    engine::Ref<SwipeDetector> self = ref<SwipeDetector>();
    auto done = [self] {
        if (SwipeDetector* d = self.get()) d->isNudging = false;
    };
    if (length < 10.0f) {
        engine::Tweens::ShakePosition(transform(), 0.15f, nudge, 2, 0, true).OnComplete(done);
        return;
    }
    // Screen y grows upwards, as world y does, so the swipe's direction carries over.
    const engine::Vec3 by{swipe.x / length * nudge, swipe.y / length * nudge, 0};
    // Two yoyo loops go out and back, 0.24 s in all, so the object ends where it began. isNudging
    // stops a second move from starting while it is displaced.
    engine::Tweens::LocalMove(transform(), by, 0.12f)
        .SetRelative()
        .SetEase(engine::Ease::OutQuad)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete(done);
}

// ------------------------------------------------------------------ InputManager

void InputManager::Describe(engine::TypeInfo<InputManager>& t) {
    t.Field("swipeThreshold", &InputManager::swipeThreshold)
        .Field("timeThreshold", &InputManager::timeThreshold)
        .Field("OnSwipeLeft", &InputManager::OnSwipeLeft)
        .Field("OnSwipeRight", &InputManager::OnSwipeRight)
        .Field("OnSwipeUp", &InputManager::OnSwipeUp)
        .Field("OnSwipeDown", &InputManager::OnSwipeDown)
        .Field("OnPressDown", &InputManager::OnPressDown)
        .Field("OnPressHold", &InputManager::OnPressHold)
        .Field("OnPressUp", &InputManager::OnPressUp);
}

engine::Vec3 InputManager::MousePosToWorld() const {
    GameController* gc = GameController::Instance();
    // The interface camera is preferred, then the main one; with neither, the result is the world
    // origin. z is set to 0 to stay on the 2D plane.
    engine::Camera* cam = gc && gc->UICamera ? gc->UICamera.get() : engine::Camera::main();
    if (!cam) return {};
    engine::Vec3 w = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    w.z = 0;
    return w;
}

std::vector<engine::Collider2D*> InputManager::CollidersUnderPointer() const {
    return engine::Physics2D::OverlapPointAll(MousePosToWorld().xy());
}

void InputManager::Update() {
    // Flick timing uses the game's clock (frame time), so scripted runs repeat exactly.
    const double now = engine::Time::unscaledTime();
    if (engine::Input::GetMouseButtonDown(0)) {
        initialWorldFingerDown = MousePosToWorld();
        fingerDown = fingerUp = PointerReference();
        fingerDownTime = now;
        OnPressDown.Invoke();
        // The press frame ends here, so OnPressHold first fires on the next held frame.
        return;
    }
    if (engine::Input::GetMouseButton(0)) {
        runtimeWorldFingerDown = MousePosToWorld();
        fingerDown = PointerReference();
        fingerUpTime = now;
        OnPressHold.Invoke();
        // After timeThreshold seconds from the press, holding still raises OnPressHold but no more
        // swipes.
        if (now - fingerDownTime > timeThreshold) return;
        const float dx = fingerDown.x - fingerUp.x;
        // Despite its name, fingerUp holds the pointer's place in the previous frame, so the
        // threshold applies to travel within one frame. Moving x from 500 to 540 gives 40, while
        // two frames of 20 do not add up. The axes are tested separately, so one diagonal flick
        // can raise two events.
        if (std::fabs(dx) > swipeThreshold) (dx > 0 ? OnSwipeRight : OnSwipeLeft).Invoke();
        const float dy = fingerDown.y - fingerUp.y;
        if (std::fabs(dy) > swipeThreshold) (dy > 0 ? OnSwipeUp : OnSwipeDown).Invoke();
        fingerUp = fingerDown;
        return;
    }
    if (engine::Input::GetMouseButtonUp(0)) OnPressUp.Invoke();
}
