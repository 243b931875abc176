#pragma once
// The inside of a tween, shared by value tweens and sequences. Game code uses
// the handles in Tween.h; this header is for the tween facility itself.
//
// A tween's playhead (`position`) runs over its loops, after its delay:
// 0 .. duration × loops. Moving the playhead renders the tween there (a value
// tween sets its target, a sequence places its children) and fires the
// callbacks it passes. Value tweens start (read their start value) when the
// playhead first moves, after the delay, so chained tweens pick up where the
// previous one left off.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<LoopType, const char*> values[] = {{LoopType::Restart, "Restart"},
                                                                  {LoopType::Yoyo, "Yoyo"}};
};

namespace detail {

// A scene object or component a tween depends on: once it reads as missing the
// tween dies without another step or callback.
struct TweenGuard {
    std::weak_ptr<const Object> handle;
    const Object* raw = nullptr;  // read only while `handle` has not expired (all on the main thread)
    bool set = false;
    bool Alive() const { return !set || (raw && !handle.expired() && raw->IsAlive()); }
    void Set(const std::weak_ptr<const Object>& h) {
        set = true;
        handle = h;
        raw = h.lock().get();
    }
};

// What most tweens never set: an id, a custom ease curve, a link and the
// callbacks. Held out of line and made on first use, so that a plain tween's
// state, its guard and a value tween's own fields sit in a few cache lines:
// with thousands of tweens a frame reads each of them from memory.
struct TweenExtras {
    std::shared_ptr<const EaseCurve> curve;  // used instead of the tween's `ease` when set; never empty
    TweenGuard link;
    std::string id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // What a running tween reads every frame comes first, in as few cache lines as can be.

    // ---- state
    double delayElapsed = 0, position = 0;
    TweenCore* parent = nullptr;  // the sequence that drives this tween
    int completedLoops = 0;
    bool playing = true, begun = false, complete = false, killed = false;
    bool rendered = false;  // the playhead has been rendered since the last rewind

    // ---- settings
    bool unscaled = false, relative = false, autoKill = true;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    float duration = 0, delay = 0;
    int loops = 1;  // -1: forever
    TweenGuard guard;
    const void* target = nullptr;  // what KillTweensOf matches

    TweenExtras& extras() {
        if (!extras_) extras_ = std::make_unique<TweenExtras>();
        return *extras_;
    }
    std::string_view id() const { return extras_ ? std::string_view(extras_->id) : std::string_view(); }
    const EaseCurve* curve() const { return extras_ ? extras_->curve.get() : nullptr; }
    // Null goes back to the named ease.
    void SetCurve(std::shared_ptr<const EaseCurve> curve) {
        if (curve || extras_) extras().curve = std::move(curve);
    }

    bool Alive() const { return guard.Alive() && (!extras_ || extras_->link.Alive()); }
    bool Infinite() const { return loops < 0 && duration > 0; }
    // Duration of every loop together (without the delay); a large number when looping forever.
    double FullDuration() const;
    // The ease applied to normalised time t, exact at 0 and 1.
    float Eased(float t) const {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        const EaseCurve* c = curve();
        return c ? c->EvaluateNormalized(t) : EvaluateEase(ease, t);
    }

    // One frame of a tween that is not inside a sequence.
    void Advance(float dt);
    // Reads the start values (once) and says so; false when the tween died doing it.
    bool EnsureBegun();
    // Moves the playhead to `target` (clamped to 0..FullDuration), firing callbacks when `events`.
    void Seek(double target, bool events);
    // Back to the start values (when begun) and before the delay; nothing fires.
    void ResetToStart();
    // To the end, firing what it passes; tweens that loop forever are left alone.
    void Complete();
    // Killing fires onKill; dying silently (a missing target) fires nothing.
    void Kill(bool complete);
    virtual void KillSilently();
    // Every tween inside this one (sequences), depth first.
    virtual void ForEachChild(const std::function<void(TweenCore&)>&) {}

protected:
    virtual bool Begin() = 0;
    // Renders loop `loop` at local time `to` (coming from `from`), 0..duration.
    virtual void RenderSpan(int loop, double from, double to, bool events) = 0;
    virtual void OnRewind() {}
    virtual void OnLoopRestart() {}
    bool Backwards(int loop) const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }

private:
    void Forward(double target, bool events);
    int LoopAt(double pos) const;
    // Fires one of the callbacks in `extras_`, when there are any.
    void FireExtra(std::function<void()> TweenExtras::*slot);

    std::unique_ptr<TweenExtras> extras_;
};

// A tween whose value is a function of its eased time alone.
class ValueTweenCore : public TweenCore {
protected:
    void RenderSpan(int loop, double from, double to, bool events) override;
    void OnRewind() override;
    // Sets the target to the value at eased time e (0 start, 1 end, beyond for overshoot).
    virtual void Apply(float e) = 0;
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        bool fired = false;
        std::size_t order = 0;
    };

    // False (with a warning) when the tween cannot go in.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> fn);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    double end() const { return duration; }
    double lastStart() const { return lastStart_; }

    void KillSilently() override;
    void ForEachChild(const std::function<void(TweenCore&)>& fn) override;

protected:
    bool Begin() override;
    void RenderSpan(int loop, double from, double to, bool events) override;
    void OnRewind() override;
    void OnLoopRestart() override;

private:
    bool Open(const char* what) const;
    double Map(double local) const;
    std::vector<Item> items_;
    double lastStart_ = 0;
    std::size_t nextOrder_ = 0;
};

}  // namespace detail
}  // namespace engine
