/*
 * Builds the concrete tweens and hands them to the running TweenSystem. Register sets a tween's
 * length and gives the caller a handle made from a weak pointer, so the system's list is what
 * keeps a free tween alive. The base class later calls Begin once, where start and final end
 * values are fixed, and then Apply or RenderSpan as the playhead moves. Because the end is worked
 * out that late, relative can still be set until the tween begins. Delayed calls, kills and
 * queries are passed on to the engine or the system.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

using detail::TweenCore;

float Add(float a, float b) { return a + b; }
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// weak_from_this is empty for an object no shared_ptr owns; TweenGuard takes that for a dead one,
// and the tween dies at its first step.
std::weak_ptr<const Object> WeakOf(const SceneObject& o) { return o.weak_from_this(); }
std::weak_ptr<const Object> WeakOf(const Component& c) { return c.weak_from_this(); }

// Registers a new tween with the running system; an unregistered one is inert.
template <typename Core>
Tween Register(std::shared_ptr<Core> core, float duration) {
    // NaN, infinite and negative lengths become 0, which makes the tween land on its end at its
    // first render.
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    std::weak_ptr<TweenCore> weak = core;
    if (TweenSystem* s = TweenSystem::Current()) {
        s->Add(std::move(core));
        return Tween(weak);
    }
    return Tween();
}

// ---------------------------------------------------------------- transforms

enum class TransformValue { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

class TransformTween final : public detail::ValueTweenCore {
public:
    TransformTween(Transform& t, TransformValue what, Vec3 end, RotateMode mode)
        : t_(&t), what_(what), mode_(mode), endArg_(end) {
        target = &t;
        guard.Set(WeakOf(t.gameObject()));
    }

protected:
    bool Begin() override {
        start_ = Read();
        end_ = relative ? start_ + endArg_ : endArg_;
        const bool rotation = what_ == TransformValue::Rotation || what_ == TransformValue::LocalRotation;
        if (rotation && !relative && mode_ == RotateMode::Fast) {
            auto shortest = [](float from, float to) {
                // Brings each axis into -180 < d <= 180. From 350 to 10, fmod gives -340, which
                // becomes 20 and an end of 370; from 10 to 350, 340 becomes -20 and the end is
                // -10. A half turn always goes up: -180 turns into 180.
                float d = std::fmod(to - from, 360.0f);
                if (d > 180.0f) d -= 360.0f;
                if (d <= -180.0f) d += 360.0f;
                return from + d;
            };
            end_ = {shortest(start_.x, end_.x), shortest(start_.y, end_.y), shortest(start_.z, end_.z)};
        }
        return true;
    }
    void Apply(float e) override { Write(Lerp(start_, end_, e)); }

private:
    // Has to pair with Write case by case: a start read in one space and written in another would
    // make the target jump at the first frame.
    Vec3 Read() const {
        switch (what_) {
            case TransformValue::Position: return t_->position();
            case TransformValue::LocalPosition: return t_->localPosition();
            case TransformValue::LocalScale: return t_->localScale();
            case TransformValue::Rotation: return t_->eulerAngles();
            case TransformValue::LocalRotation: return t_->localEulerAngles();
        }
        return {};
    }
    void Write(Vec3 v) {
        switch (what_) {
            case TransformValue::Position: t_->setPosition(v); break;
            case TransformValue::LocalPosition: t_->setLocalPosition(v); break;
            case TransformValue::LocalScale: t_->setLocalScale(v); break;
            case TransformValue::Rotation: t_->setEulerAngles(v); break;
            case TransformValue::LocalRotation: t_->setLocalEulerAngles(v); break;
        }
    }

    // What every frame reads first.
    Transform* t_;  // read only while the guard says its object is alive
    TransformValue what_;
    Vec3 start_, end_;
    RotateMode mode_;
    Vec3 endArg_;
};

Tween MakeTransformTween(Transform& t, TransformValue what, Vec3 end, float duration,
                         RotateMode mode = RotateMode::Fast) {
    return Register(std::make_shared<TransformTween>(t, what, end, mode), duration);
}

// ---------------------------------------------------------------- getter and setter

template <typename T>
class FunctionTween final : public detail::ValueTweenCore {
public:
    // Sets neither target nor guard, so whatever the two functions refer to must outlive the tween
    // unless a guard or link is added.
    FunctionTween(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), endArg_(end) {}

protected:
    bool Begin() override {
        // Returning false makes EnsureBegun kill the tween without onStart or onKill, before Apply
        // could call an empty function.
        if (!get_ || !set_) return false;
        start_ = get_();
        end_ = relative ? Add(start_, endArg_) : endArg_;
        return true;
    }
    void Apply(float e) override { set_(Lerp(start_, end_, e)); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T endArg_{}, start_{}, end_{};
};

// ---------------------------------------------------------------- alpha and fill

template <typename Target, float (Target::*Get)() const, void (Target::*Set)(float)>
class TargetTween final : public detail::ValueTweenCore {
public:
    TargetTween(Target& t, float end) : t_(&t), endArg_(end) {
        // The cast to void gives the address of the whole object. Its AlphaTarget or FillTarget
        // part may sit at another address, and KillTarget compares plain addresses.
        target = dynamic_cast<const void*>(&t);
        // A component with an alpha dies with its object; anything else is the caller's to keep alive.
        if (auto* c = dynamic_cast<const Component*>(&t)) guard.Set(WeakOf(*c));
    }

protected:
    bool Begin() override {
        start_ = (t_->*Get)();
        end_ = relative ? start_ + endArg_ : endArg_;
        return true;
    }
    void Apply(float e) override { (t_->*Set)(Lerp(start_, end_, e)); }

private:
    Target* t_;
    float endArg_, start_ = 0, end_ = 0;
};

using AlphaTween = TargetTween<AlphaTarget, &AlphaTarget::GetAlpha, &AlphaTarget::SetAlpha>;
using FillTween = TargetTween<FillTarget, &FillTarget::GetFillAmount, &FillTarget::SetFillAmount>;

// ---------------------------------------------------------------- shake

class ShakeTween final : public TweenCore {
public:
    ShakeTween(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) : t_(&t) {
        target = &t;
        guard.Set(WeakOf(t.gameObject()));
        // Each shake goes to a point at `strength` from the start, turned about
        // half a circle from the previous one; the last point is the start.
        const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        // vibrato counts shakes per second: 10 over 0.5 seconds gives 5. At least 2 are needed,
        // one out and one home.
        std::vector<float> lengths(count);
        float sum = 0;
        for (int i = 0; i < count; ++i) {
            const float part = static_cast<float>(i + 1) / static_cast<float>(count);
            // With fadeOut later shakes last longer: 5 of them weigh 0.2 to 1.0, sum 3, so the
            // first takes 1/15 of the time and the last 1/3.
            lengths[i] = fadeOut ? part : 1.0f / static_cast<float>(count);
            sum += lengths[i];
        }
        float magnitude = strength;
        // Under fadeOut each shake loses one share: strength 1 over 5 shakes reaches 1, 0.8, 0.6
        // and 0.4, and the fifth is the return.
        const float decay = strength / static_cast<float>(count);
        // The random path is drawn once, here, so loops, reverse play and seeks run over the same
        // points.
        float angle = Random::Range(0.0f, 360.0f);
        float at = 0;
        for (int i = 0; i < count; ++i) {
            at += lengths[i] / sum;
            ends_.push_back(at);
            if (i == count - 1) {
                points_.push_back({});
                break;
            }
            // With randomness 90 and the last angle at 30, the next lies between -240 and -60;
            // with 0 the shake stays on one line.
            if (i > 0) angle = angle - 180.0f + Random::Range(-randomness, randomness);
            points_.push_back({std::cos(angle * kDeg2Rad) * magnitude, std::sin(angle * kDeg2Rad) * magnitude, 0});
            if (fadeOut) magnitude -= decay;
        }
        // Rounding can push the summed last end above 1; the final t would then stop short of the
        // start point.
        ends_.back() = 1.0f;
    }

protected:
    bool Begin() override {
        start_ = t_->localPosition();
        return true;
    }
    void RenderSpan(int loop, double, double to, bool) override {
        const double local = Backwards(loop) ? duration - to : to;
        const float t = duration > 0 ? std::clamp(static_cast<float>(local / duration), 0.0f, 1.0f) : 1.0f;
        // Finds the first shake ending at or after t. With five equal shakes, t = 0.5 gives i = 2,
        // running from 0.4 to 0.6, so s is 0.5 between points 1 and 2.
        std::size_t i = 0;
        while (i + 1 < ends_.size() && t > ends_[i]) ++i;
        const float segStart = i == 0 ? 0.0f : ends_[i - 1];
        const float segLength = ends_[i] - segStart;
        const float s = segLength > 0 ? (t - segStart) / segLength : 1.0f;
        const Vec3 from = i == 0 ? Vec3{} : points_[i - 1];
        // The ease shapes each single shake, not the whole.
        t_->setLocalPosition(start_ + Lerp(from, points_[i], Eased(s)));
    }
    void OnRewind() override { t_->setLocalPosition(start_); }

private:
    Transform* t_;
    Vec3 start_;
    std::vector<Vec3> points_;  // offsets from the start
    std::vector<float> ends_;   // where each shake ends, in normalised time
};

}  // namespace

Tween Tweens::Move(Transform& t, Vec3 end, float duration) {
    return MakeTransformTween(t, TransformValue::Position, end, duration);
}
Tween Tweens::LocalMove(Transform& t, Vec3 end, float duration) {
    return MakeTransformTween(t, TransformValue::LocalPosition, end, duration);
}
Tween Tweens::Scale(Transform& t, Vec3 end, float duration) {
    return MakeTransformTween(t, TransformValue::LocalScale, end, duration);
}
Tween Tweens::Scale(Transform& t, float end, float duration) {
    return MakeTransformTween(t, TransformValue::LocalScale, {end, end, end}, duration);
}
Tween Tweens::Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return MakeTransformTween(t, TransformValue::Rotation, endEuler, duration, mode);
}
Tween Tweens::LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return MakeTransformTween(t, TransformValue::LocalRotation, endEuler, duration, mode);
}

Tween Tweens::Fade(AlphaTarget& target, float endAlpha, float duration) {
    return Register(std::make_shared<AlphaTween>(target, endAlpha), duration);
}
Tween Tweens::Fill(FillTarget& target, float endAmount, float duration) {
    return Register(std::make_shared<FillTween>(target, endAmount), duration);
}

template <typename T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                 T end, float duration) {
    if (!getter || !setter) Log::Warning("A tween was made without a getter or a setter; it does nothing");
    return Register(std::make_shared<FunctionTween<T>>(std::move(getter), std::move(setter), end), duration);
}
// The template's body is visible only in this source, so a new value type needs its own line here
// and a fitting Add; without the line its callers fail to link.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween Tweens::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Register does this too, but ShakeTween turns the duration into a count first, and converting
    // NaN or infinity to int is undefined.
    duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    return Register(std::make_shared<ShakeTween>(t, duration, strength, vibrato, randomness, fadeOut), duration);
}

Sequence Tweens::NewSequence() {
    // Does not go through Register, because the length starts at 0 and grows with each insertion.
    // Filling has to happen before the sequence starts: an empty one completes at its first
    // render, and a started one takes nothing more.
    auto core = std::make_shared<detail::SequenceCore>();
    std::weak_ptr<TweenCore> weak = core;
    if (TweenSystem* s = TweenSystem::Current()) {
        s->Add(std::move(core));
        return Sequence(weak);
    }
    return Sequence();
}

DelayedCalls::Id Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaled, const void* target) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("A delayed call was asked for with no engine running");
        return 0;
    }
    if (!std::isfinite(seconds)) seconds = 0;
    return e->delayedCalls().Add(seconds, std::move(fn), unscaled, target);
}

int Tweens::KillTweensOf(const SceneObject* object, bool complete) {
    if (!object) return 0;
    // Two keys, since transform tweens are filed under the transform's address. No tween is
    // counted twice: the second pass skips those already killed.
    return KillKey(Tween::TargetKey(object), complete) + KillKey(&object->transform(), complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    // Only free tweens are matched by id; children of sequences are passed over.
    return s ? s->KillId(id, complete) : 0;
}

std::size_t Tweens::Count() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Count() : 0;
}

int Tweens::KillKey(const void* key, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    // complete applies to free tweens; a matching child in a sequence is killed where it stands,
    // without callbacks. Cancelled delayed calls are not in the count.
    return s ? s->KillTarget(key, complete) : 0;
}

bool Tweens::IsTweeningKey(const void* key) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsTweening(key);
}

}  // namespace engine
