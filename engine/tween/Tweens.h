#pragma once
// Making tweens. Each call returns a handle whose settings chain (see Tween.h);
// the tween starts moving in the next tween step of the frame loop and reads
// its start value then, after its delay.
//
//   Tweens::Move(t, {1, 2, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(done);
//   Tweens::Fade(image, 0.0f, 0.45f).SetEase(Ease::InBack);
//   auto s = Tweens::NewSequence();
//   s.Append(Tweens::Fade(label, 1, 1)).AppendInterval(3).Append(Tweens::Fade(label, 0, 1));
//   Tweens::DelayedCall(0.6f, [] { ... });   // fires whatever became of the caller
//
// A tween of a transform or a component dies silently (no further step, no
// callback) once its object is destroyed; so does a tween linked to an object
// (`SetLink`). Its target — the transform, or the component — is what
// KillTweensOf matches.
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/DelayedCalls.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

// How a rotation tween reaches absolute angles: the short way round (each
// axis turns at most 180 degrees), or exactly the angles given.
enum class RotateMode { Fast, FastBeyond360 };

class Tweens {
public:
    // World position, local position.
    static Tween Move(Transform& t, Vec3 end, float duration);
    static Tween LocalMove(Transform& t, Vec3 end, float duration);
    // Local scale; a number scales every axis alike.
    static Tween Scale(Transform& t, Vec3 end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    // Euler angles in degrees, world or local.
    static Tween Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Fade(AlphaTarget& target, float endAlpha, float duration);
    static Tween Fill(FillTarget& target, float endAmount, float duration);

    // Any float, Vec2, Vec3 or Color through a getter and a setter. The tween has
    // no target of its own: give it one (SetTarget) or a link (SetLink) when
    // the setter reaches into an object that may go.
    template <typename T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

    // Shakes the local position in the x-y plane and returns it where it was.
    // `vibrato` is shakes per second, `randomness` (0..180 degrees) how far each
    // shake turns from the exact opposite of the previous one; with `fadeOut`
    // each shake is smaller and slower than the one before. No snapping.
    static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    static Sequence NewSequence();

    // A global delayed call (through the engine's DelayedCalls): it belongs to no
    // object and fires even if whoever asked has gone. A null callback does nothing.
    // With a target, KillTweensOf(target) cancels it.
    static DelayedCalls::Id DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false,
                                        const void* target = nullptr);

    // Kills the tweens (also inside sequences) and delayed calls of a target;
    // with `complete`, top-level tweens jump to their end first. Returns the number of tweens killed.
    template <typename T>
    static int KillTweensOf(const T* target, bool complete = false) {
        return KillKey(Tween::TargetKey(target), complete);
    }
    // An object's own tweens and those of its transform.
    static int KillTweensOf(const SceneObject* object, bool complete = false);
    // The top-level tweens with this id.
    static int Kill(std::string_view id, bool complete = false);
    template <typename T>
    static bool IsTweening(const T* target) {
        return IsTweeningKey(Tween::TargetKey(target));
    }
    // Running tweens (not counting those inside sequences).
    static std::size_t Count();

private:
    static int KillKey(const void* key, bool complete);
    static bool IsTweeningKey(const void* key);
};

}  // namespace engine
