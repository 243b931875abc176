#pragma once
// Handles to running tweens. A handle is weak: it outlives its tween safely,
// and every call on a tween that has finished or been killed does nothing.
//
//   engine::Tweens::Scale(button, 1.2f, 0.25f)
//       .SetEase(engine::Ease::OutBack)
//       .SetUnscaled()
//       .OnComplete([this] { ... });
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// What every handle can ask of its tween.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // Alive: neither finished (with auto-kill) nor killed.
    bool IsActive() const;
    // Active, not paused and not at its end; a tween waiting out its delay is playing.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one loop, or of every loop (-1 when looping forever); 0 for a dead tween.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended, over every loop.
    float Elapsed() const;
    int CompletedLoops() const;

    void Pause();
    void Play();
    // Back to the start values and before the delay, then plays.
    void Restart();
    // Back to the start values and before the delay, paused.
    void Rewind();
    // Jumps to the end, running the callbacks it passes (not for tweens that loop forever).
    void Complete();
    // Stops it for good; with `complete`, sends it to its end first.
    void Kill(bool complete = false);

    // The inside of the tween (the facility's own use); null once it is gone.
    std::shared_ptr<detail::TweenCore> core() const;

protected:
    detail::TweenCore* live() const;
    std::weak_ptr<detail::TweenCore> core_;
};

// The settings, returning the handle itself so that they chain.
template <typename Self>
class TweenSettings : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease e) {
        if (auto* c = live()) {
            c->ease = e;
            c->SetCurve(nullptr);
        }
        return self();
    }
    Self& SetEase(const EaseCurve& curve) {
        // An empty curve is no curve: the named ease stays.
        if (auto* c = live()) c->SetCurve(curve.empty() ? nullptr : std::make_shared<const EaseCurve>(curve));
        return self();
    }
    Self& SetDelay(float seconds) {
        if (auto* c = live(); c && !c->begun) c->delay = seconds > 0 ? seconds : 0;
        return self();
    }
    // `loops` plays (1: once; -1: forever); yoyo plays every other one backwards.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto* c = live()) {
            c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            c->loopType = type;
        }
        return self();
    }
    // Runs on unscaled time (ignores the game's time scale).
    Self& SetUnscaled(bool unscaled = true) {
        if (auto* c = live()) c->unscaled = unscaled;
        return self();
    }
    // The end value counts from the start value (end = start + value).
    Self& SetRelative(bool relative = true) {
        if (auto* c = live(); c && !c->begun) c->relative = relative;
        return self();
    }
    // Auto-kill (the default) frees a tween when it completes; without it, it can be restarted.
    Self& SetAutoKill(bool autoKill) {
        if (auto* c = live()) c->autoKill = autoKill;
        return self();
    }
    Self& SetId(std::string id) {
        if (auto* c = live()) c->extras().id = std::move(id);
        return self();
    }
    // What KillTweensOf matches (transform tweens target their transform already).
    template <typename T>
    Self& SetTarget(const T* target) {
        if (auto* c = live()) c->target = TargetKey(target);
        return self();
    }
    // The tween dies with this object or component as well as with its target.
    template <typename T>
    Self& SetLink(const Ref<T>& object) {
        static_assert(std::is_base_of_v<Object, T>, "link a scene object or a component");
        if (auto* c = live()) c->extras().link.Set(std::weak_ptr<const Object>(object.weak()));
        return self();
    }

    // After the delay, when the start values are read.
    Self& OnStart(std::function<void()> fn) { return Set(&detail::TweenExtras::onStart, std::move(fn)); }
    // After every frame that moved it.
    Self& OnUpdate(std::function<void()> fn) { return Set(&detail::TweenExtras::onUpdate, std::move(fn)); }
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> fn) { return Set(&detail::TweenExtras::onStepComplete, std::move(fn)); }
    // At the end of the last loop. Not run when the tween is killed or its target is gone.
    Self& OnComplete(std::function<void()> fn) { return Set(&detail::TweenExtras::onComplete, std::move(fn)); }
    // When it is killed or auto-killed (not when it dies with its target).
    Self& OnKill(std::function<void()> fn) { return Set(&detail::TweenExtras::onKill, std::move(fn)); }

    // Polymorphic objects are matched by their whole object, whichever base the pointer is to.
    template <typename T>
    static const void* TargetKey(const T* p) {
        if constexpr (std::is_polymorphic_v<T>)
            return p ? dynamic_cast<const void*>(p) : nullptr;
        else
            return p;
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(std::function<void()> detail::TweenExtras::*slot, std::function<void()> fn) {
        if (auto* c = live()) c->extras().*slot = std::move(fn);
        return self();
    }
};

class Tween : public TweenSettings<Tween> {
public:
    using TweenSettings<Tween>::TweenSettings;
};

// A timeline of tweens, intervals and callbacks, itself a tween (it can loop,
// be eased as a whole — linear by default — and sit inside another sequence).
// It takes its contents before it starts playing (in the frame it was made).
// Killing it kills everything inside it.
class Sequence : public TweenSettings<Sequence> {
public:
    using TweenSettings<Sequence>::TweenSettings;

    // At the end of the sequence.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween appended or inserted last.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween

private:
    detail::SequenceCore* seq() const;
};

}  // namespace engine
