/*
 * Moves a sprite frame by frame along a straight line or a curve, both eased out, and calls back
 * on arrival. The public methods build a flight routine and hand it to Restart, which keeps the
 * running one in coFly. Positions are worked out in two dimensions and written through SetXY.
 */
#include "game/rewards/coins/ObjFly.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_COMPONENT(ObjFly);

namespace {

engine::Vec2 XY(engine::Vec3 v) { return {v.x, v.y}; }
engine::Vec2 L(engine::Vec2 a, engine::Vec2 b, float s) { return a + (b - a) * s; }
// Fast at first, then slowing: halfway through, u is -0.5 and the result 0.875; at the end u is 0
// and the result 1.
float EaseOutCubic(float t, float duration) {
    const float u = t / duration - 1;
    return u * u * u + 1;
}

}  // namespace

void ObjFly::SetXY(engine::Vec2 p) {
    const engine::Vec3 now = transform().position();
    transform().setPosition({p.x, p.y, now.z});
}

void ObjFly::Restart(engine::Routine flight) {
    // The old flight is stopped first, or two routines would write the position in turn. Its
    // callback is then not called.
    StopRoutine(coFly);
    coFly = StartRoutine(std::move(flight));
}

void ObjFly::FlyTo(engine::Vec3 position, float duration, Callback<> callBack) {
    Restart(StraightFlight(position, duration, std::move(callBack)));
}

void ObjFly::FlyTo(engine::Ref<engine::Transform> target, float duration, Callback<> callBack, int index) {
    Restart(CurvedFlight(std::move(target), duration, std::move(callBack), index));
}

void ObjFly::FlySlowDownTo(engine::Vec3 position, float duration) { FlyTo(position, duration, Callback<>([] {})); }

engine::Routine ObjFly::StraightFlight(engine::Vec3 target, float duration, Callback<> callBack) {
    const engine::Vec2 start = XY(transform().position());
    for (float t = 0;;) {
        // Testing before the easing also keeps a zero duration from reaching the division in
        // EaseOutCubic.
        if (t >= duration) {
            SetXY(XY(target));
            callBack();
            co_return;
        }
        t += engine::Time::deltaTime();
        // The last step can carry t past duration, where the easing exceeds 1; the clamp holds the
        // sprite at the target.
        const float s = std::clamp(EaseOutCubic(t, duration), 0.0f, 1.0f);
        SetXY(L(start, XY(target), s));
        co_await engine::NextFrame();
    }
}

// A quadratic curve from where the sprite is to where the target is now; the
// end follows the target, and the last frame snaps onto it.
engine::Routine ObjFly::CurvedFlight(engine::Ref<engine::Transform> target, float duration, Callback<> callBack,
                                     int index) {
    if (!target) co_return;
    const engine::Vec2 origin = XY(transform().position());
    const engine::Vec2 t0 = XY(target->position());
    // Fixed once from the target's first position. With the origin at (0, 0) and the target at
    // (10, 9), odd indices bend through (9, 6) and even ones through (6, 6).
    const engine::Vec2 control{index % 2 != 0 ? 0.9f * t0.x : 0.6f * (t0.x + origin.x), (origin.y + t0.y) * 2 / 3};
    for (float t = 0;;) {
        // Tested on each pass, because the target can be destroyed between frames.
        if (!target) co_return;
        const engine::Vec2 now = XY(target->position());
        if (t >= duration) {
            SetXY(now);
            callBack();
            co_return;
        }
        t += engine::Time::deltaTime();
        const float s = EaseOutCubic(t, duration);  // not clamped: the last step may overshoot a little
        // Blending two blends gives the quadratic curve: at s = 0.5 the point is a quarter origin,
        // half control and a quarter target.
        SetXY(L(L(origin, control, s), L(control, now, s), s));
        co_await engine::NextFrame();
    }
}
