/*
 * Moves a tween's playhead and turns each move into rendering and callbacks. A free tween is
 * driven by Advance, which uses up the delay, reads the start values once through EnsureBegun and
 * then goes through Seek, or a shortcut for the usual frame. Seek picks the direction: Forward
 * walks loop by loop, while going back either renders within the current loop or rewinds and
 * replays. A sequence is itself such a tween: its RenderSpan seeks its children, which Advance
 * leaves alone. Callbacks may kill or rewind a tween, so the flags are read again after them.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// Frame times add up in floats: a playhead this close to a boundary has reached it.
constexpr double kEps = 1e-5;

// A callback may replace or clear itself (or its tween's other callbacks): run a copy.
void Fire(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;
    copy();
}

}  // namespace

double TweenCore::FullDuration() const {
    if (duration <= 0) return 0;
    if (loops < 0) return std::numeric_limits<double>::max();
    return static_cast<double>(duration) * std::max(1, loops);
}

void TweenCore::Advance(float dt) {
    if (killed || parent || !playing || complete) return;
    if (!Alive()) {
        KillSilently();
        return;
    }
    double step = dt;
    if (delayElapsed < delay) {
        delayElapsed += step;
        if (delayElapsed + kEps < delay) return;
        // What the frame has left after the delay goes to the playhead: with a delay of 0.5, 0.48
        // elapsed and a step of 0.05, the tween starts 0.03 in.
        step = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
    }
    if (!begun && !EnsureBegun()) return;
    const double target = position + step;
    if (rendered && target == position) return;  // time stands still
    // The usual frame, inside the loop it was already in.
    if (rendered && duration > 0) {
        const double base = completedLoops * static_cast<double>(duration);
        if (target - base < duration - kEps) {
            RenderSpan(completedLoops, position - base, target - base, true);
            position = target;
            if (!killed) FireExtra(&TweenExtras::onUpdate);
            return;
        }
    }
    Seek(target, true);
}

bool TweenCore::EnsureBegun() {
    if (begun) return !killed;
    if (!Begin()) {
        KillSilently();
        return false;
    }
    // Set before onStart fires, so a callback that seeks or completes this tween does not run
    // Begin a second time.
    begun = true;
    FireExtra(&TweenExtras::onStart);
    return !killed;
}

int TweenCore::LoopAt(double pos) const {
    if (duration <= 0) return 0;
    int k = static_cast<int>(std::floor(pos / duration));
    // The very end belongs to the last loop: with 3 loops of 2 seconds, position 6 gives 3, cut to
    // index 2.
    if (loops >= 0) k = std::min(k, std::max(1, loops) - 1);
    return std::max(0, k);
}

void TweenCore::Seek(double target, bool events) {
    if (killed) return;
    target = std::clamp(target, 0.0, FullDuration());
    if (rendered && target == position) return;
    if (!rendered || target >= position) {
        Forward(target, events);
        return;
    }
    // Backwards (a yoyo sequence playing its children in reverse).
    const int current = duration <= 0 ? 0 : (complete ? std::max(1, loops) - 1 : completedLoops);
    const int to = LoopAt(target);
    if (to == current) {
        const double base = current * static_cast<double>(duration);
        RenderSpan(current, position - base, target - base, events);
        position = target;
        complete = false;
        if (!killed && events) FireExtra(&TweenExtras::onUpdate);
        return;
    }
    // An earlier loop is reached by rewinding and replaying from 0 without events. ResetToStart
    // clears the elapsed delay of a free tween, so it is put back, or the tween would wait again.
    const double keptDelay = delayElapsed;
    ResetToStart();
    delayElapsed = keptDelay;
    Forward(target, false);
}

void TweenCore::Forward(double target, bool events) {
    const double d = duration;
    // The common frame: somewhere inside the loop it was already in.
    if (rendered && d > 0) {
        const double base = completedLoops * d;
        if (target - base < d - kEps) {
            RenderSpan(completedLoops, position - base, target - base, events);
            position = target;
            if (events && !killed) FireExtra(&TweenExtras::onUpdate);
            return;
        }
    }
    int steps = 0;
    bool finished = false;
    // With no length there are no loops to walk: one render, which puts a value tween on its end
    // value, and one onStepComplete whatever the loop count.
    if (d <= 0) {
        RenderSpan(0, 0, 0, events);
        position = 0;
        completedLoops = 1;
        steps = 1;
        finished = true;
    } else {
        const int lastLoop = loops < 0 ? std::numeric_limits<int>::max() : std::max(1, loops) - 1;
        double from = rendered ? position - completedLoops * d : 0;
        // A frame far longer than the loops (a stalled game): jump over whole loops
        // rather than render each, keeping the direction of a yoyo.
        if (target - completedLoops * d > 4 * d) {
            const double targetLoop = std::floor(target / d);
            // Leaves at least two whole loops to render and rounds down to an even count. With
            // loops of 1 second, an endless tween going from 0 to 11.5 gets 11 - 2 = 9, made 8,
            // then renders loops 8 to 11. Skipped loops fire no onStepComplete.
            int skip = static_cast<int>(std::min<double>(targetLoop - completedLoops - 2, lastLoop - completedLoops));
            skip -= skip & 1;
            if (skip > 0) {
                completedLoops += skip;
                if (loopType == LoopType::Restart) OnLoopRestart();
                from = 0;
            }
        }
        while (!killed) {
            const double local = target - completedLoops * d;
            if (local < d - kEps) {
                // A boundary counts as reached kEps early, so local can be slightly negative in
                // the next loop: 1-second loops and a target of 0.999995 give -0.000005, held at
                // 0.
                RenderSpan(completedLoops, from, std::max(0.0, local), events);
                break;
            }
            RenderSpan(completedLoops, from, d, events);
            if (killed) return;
            ++steps;
            if (completedLoops >= lastLoop) {
                completedLoops = lastLoop + 1;
                finished = true;
                break;
            }
            ++completedLoops;
            // A sequence must put its children back before playing them again; a yoyo leaves them
            // at the end, where the reverse loop picks them up.
            if (loopType == LoopType::Restart) OnLoopRestart();
            from = 0;
        }
        position = finished ? FullDuration() : target;
    }
    rendered = true;
    if (killed) return;
    // Set before the callbacks, so they see a finished tween; one that rewinds it clears the flag,
    // and onComplete is then left out.
    if (finished) complete = true;
    if (events) {
        FireExtra(&TweenExtras::onUpdate);
        for (int i = 0; i < steps && !killed; ++i) FireExtra(&TweenExtras::onStepComplete);
        if (finished && !killed && complete) FireExtra(&TweenExtras::onComplete);
    }
    // A callback may have restarted it: only a tween still at its end goes.
    if (finished && !killed && complete && autoKill && !parent) {
        killed = true;
        FireExtra(&TweenExtras::onKill);
    }
}

void TweenCore::ResetToStart() {
    delayElapsed = parent ? delay : 0;  // inside a sequence the delay is part of the tween's place
    // Before Begin there is no start value to restore. begun itself stays set, so a replay uses
    // the first start values and does not fire onStart again.
    if (begun) OnRewind();
    position = 0;
    completedLoops = 0;
    complete = false;
    rendered = false;
}

void TweenCore::Complete() {
    if (killed || Infinite()) return;
    if (!Alive()) {
        KillSilently();
        return;
    }
    delayElapsed = delay;
    if (!EnsureBegun()) return;
    Seek(FullDuration(), true);
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    // With autoKill on, completing can already kill the tween and fire onKill, hence the second
    // check; an endless tween ignores Complete and is just killed.
    if (completeFirst) Complete();
    if (killed) return;
    KillSilently();
    FireExtra(&TweenExtras::onKill);
}

void TweenCore::KillSilently() { killed = true; }

void TweenCore::FireExtra(std::function<void()> TweenExtras::*slot) {
    // The extras outlive the call: they go only with the tween, which the caller holds.
    if (extras_) Fire(extras_.get()->*slot);
}

// ---------------------------------------------------------------- value tweens

void ValueTweenCore::RenderSpan(int loop, double, double to, bool) {
    // Odd yoyo loops mirror the time: 0.5 into a 2-second loop gives 1.5, so t is 0.75. A zero
    // duration gives t = 1, the end value.
    const double local = Backwards(loop) ? duration - to : to;
    const float t = duration > 0 ? static_cast<float>(local / duration) : 1.0f;
    Apply(Eased(t));
}

void ValueTweenCore::OnRewind() { Apply(0); }

// ---------------------------------------------------------------- sequences

bool SequenceCore::Open(const char* what) const {
    // RenderSpan walks items_ while callbacks run, so an insertion from one of them could move the
    // vector's storage under the loop. begun is never cleared, which keeps the list closed.
    if (begun || killed) {
        Log::Warning(Str("A sequence that has started or was killed takes no more ", what));
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!Open("tweens")) return false;
    if (!tween || tween.get() == this) {
        Log::Warning("A sequence was asked to hold no tween, or itself");
        return false;
    }
    if (tween->parent || tween->killed || tween->begun) {
        Log::Warning("A tween that has started, was killed or is in a sequence already cannot go into a sequence");
        return false;
    }
    if (tween->loops < 0) {
        Log::Warning("A tween that loops forever plays its loop once inside a sequence");
        tween->loops = 1;
    }
    at = std::max(0.0, at);
    // From here Advance ignores the tween and TweenSystem::Step drops it; the shared_ptr in items_
    // keeps it alive. Its delay moves into its start: at 1 with a delay of 0.5 and a length of 2,
    // it runs from 1.5 to 3.5.
    tween->parent = this;
    tween->delayElapsed = tween->delay;
    const double start = at + tween->delay;
    items_.push_back(Item{start, tween, {}, false, nextOrder_++});
    lastStart_ = at;
    duration = static_cast<float>(std::max<double>(duration, start + tween->FullDuration()));
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (!Open("callbacks")) return;
    at = std::max(0.0, at);
    items_.push_back(Item{at, nullptr, std::move(fn), false, nextOrder_++});
    duration = static_cast<float>(std::max<double>(duration, at));
}

void SequenceCore::AppendInterval(double seconds) {
    if (!Open("intervals")) return;
    duration += static_cast<float>(std::max(0.0, seconds));
}

void SequenceCore::PrependInterval(double seconds) {
    if (!Open("intervals")) return;
    seconds = std::max(0.0, seconds);
    for (Item& it : items_) it.at += seconds;
    lastStart_ += seconds;
    duration += static_cast<float>(seconds);
}

bool SequenceCore::Begin() {
    // Things placed at the same time keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
    return true;
}

double SequenceCore::Map(double local) const {
    if (duration <= 0) return 0;
    if (ease == Ease::Linear && !curve()) return local;
    const double e = Eased(static_cast<float>(local / duration));
    // An ease that overshoots must not leave the sequence: 1.1 over 2 seconds is 2.2, held at 2.
    return std::clamp(e * duration, 0.0, static_cast<double>(duration));
}

void SequenceCore::RenderSpan(int loop, double from, double to, bool events) {
    const bool back = Backwards(loop);
    // sFrom only decides the direction, which can turn inside a loop when the ease dips. In a
    // reverse loop of 4 seconds with a linear ease, going from 1 to 2 maps to 3 and 2, so the
    // children run backwards.
    const double sFrom = Map(back ? duration - from : from);
    const double sTo = Map(back ? duration - to : to);
    if (sTo >= sFrom) {
        for (Item& it : items_) {
            if (killed) return;
            if (!it.tween) {
                // Callbacks fire as the playhead passes them going forwards.
                if (!it.fired && it.at <= sTo + kEps) {
                    // Marked even without events, so a callback passed in a silent replay does not
                    // fire late.
                    it.fired = true;
                    if (events) Fire(it.callback);
                }
                continue;
            }
            TweenCore& c = *it.tween;
            if (c.killed) continue;
            if (sTo + kEps < it.at && !c.rendered) continue;  // not reached yet
            if (!c.Alive()) {
                c.KillSilently();
                continue;
            }
            // Items are in time order, so earlier tweens have already been moved when this one
            // reads its start values, even if one frame passes both.
            if (!c.EnsureBegun()) continue;
            c.Seek(std::max(0.0, sTo - it.at), events);
        }
    } else {
        // The latest go first, so where two tweens share a target the earlier one writes last.
        for (auto r = items_.rbegin(); r != items_.rend(); ++r) {
            if (killed) return;
            Item& it = *r;
            if (!it.tween) {
                if (it.fired && it.at + kEps >= sTo) it.fired = false;
                continue;
            }
            TweenCore& c = *it.tween;
            if (c.killed || !c.begun || !c.rendered) continue;
            if (!c.Alive()) {
                c.KillSilently();
                continue;
            }
            c.Seek(std::max(0.0, sTo - it.at), events);
        }
    }
}

void SequenceCore::OnRewind() {
    for (auto r = items_.rbegin(); r != items_.rend(); ++r) {
        r->fired = false;
        if (r->tween && !r->tween->killed) r->tween->ResetToStart();
    }
}

void SequenceCore::OnLoopRestart() { OnRewind(); }

void SequenceCore::KillSilently() {
    killed = true;
    for (Item& it : items_)
        if (it.tween) it.tween->KillSilently();
}

// Killed children are visited as well, so the caller has to check for them.
void SequenceCore::ForEachChild(const std::function<void(TweenCore&)>& fn) {
    for (Item& it : items_)
        if (it.tween) {
            fn(*it.tween);
            it.tween->ForEachChild(fn);
        }
}

}  // namespace engine::detail
