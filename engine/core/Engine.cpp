/*
 * Drives one frame at a time and keeps the list of calls waiting for a moment in time. Step moves
 * time first, then drains work posted from other threads, then alternates each phase's hooks with
 * the scene's own passes; delayed calls fire after the tweens and before the late updates.
 * Constructing an engine makes it the current one and remembers the one before, which returns when
 * the newer is destroyed. DelayedCall and CancelDelayedCall reach the call list through that
 * current engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// ---------------------------------------------------------------- delayed calls

DelayedCalls::Id DelayedCalls::Add(float seconds, std::function<void()> fn, bool unscaled, const void* target) {
    const double now = unscaled ? Time::unscaledTime() : Time::time();
    // A negative delay counts as zero. The due time is fixed on the clock chosen here, and Step
    // compares it with that same clock.
    calls_.push_back(Call{next_, now + std::max(0.0f, seconds), unscaled, target, std::move(fn)});
    return next_++;
}

void DelayedCalls::Cancel(Id id) {
    std::erase_if(calls_, [&](const Call& c) { return c.id == id; });
}

void DelayedCalls::CancelTarget(const void* target) {
    std::erase_if(calls_, [&](const Call& c) { return c.target == target; });
}

void DelayedCalls::Step() {
    // Calls added while firing wait for a later step.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        const double now = it->unscaled ? Time::unscaledTime() : Time::time();
        // The microsecond of slack absorbs rounding: a call due at 0.5 already fires at 0.4999995.
        if (now + 1e-6 >= it->due) {
            // Moved out before any call runs, so a callback that adds or cancels calls cannot
            // upset this loop's iterator. Due calls fire in the order they were added, not by due
            // time.
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : due)
        if (c.fn) c.fn();
}

DelayedCalls::Id DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("A delayed call was asked for with no engine running");
        return 0;
    }
    return e->delayedCalls().Add(seconds, std::move(fn), unscaled);
}

void CancelDelayedCall(DelayedCalls::Id id) {
    if (Engine* e = Engine::Current()) e->delayedCalls().Cancel(id);
}

// ---------------------------------------------------------------- engine

Engine::Engine() : previous_(g_current) {
    // Ids start at 1, so the zero in a fresh GetSystem answer matches no engine.
    static std::uint64_t runs = 0;
    runId_ = ++runs;
    g_current = this;
}

Engine::~Engine() {
    // Components are destroyed first, while the systems they may use in OnDestroy still exist.
    Shutdown();
    for (auto& list : hooks_) list.clear();
    // Gives up the map's shares, leaving systemOrder_ with the engine's last ones; otherwise the
    // loop below would not decide the order of destruction.
    systems_.clear();
    ++systemsVersion_;  // what GetSystem kept is gone
    // Systems go in reverse order of creation: later ones may use earlier ones.
    while (!systemOrder_.empty()) systemOrder_.pop_back();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::RunHooks(FramePhase phase) {
    for (auto& h : hooks_[static_cast<int>(phase)]) h();
}

void Engine::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    if (DeviceClock::IsManual()) DeviceClock::Advance(unscaledDelta);
    mainThread_->Drain();
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::PointerEvents);
    scene_.RunStartsAndUpdates();
    scene_.routines().Step();
    RunHooks(FramePhase::Tweens);
    delayed_.Step();
    scene_.RunLateUpdates();
    // Whatever a component hides or sets up in its Start is so before the frame is drawn.
    scene_.RunPendingStarts();
    scene_.FlushDestroyed();
    RunHooks(FramePhase::Draw);
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene_.BroadcastPause(paused);
}

void Engine::Shutdown() {
    // Both a caller and the destructor may come here. The flag is set before the callbacks, so a
    // nested call returns at once.
    if (shutDown_) return;
    shutDown_ = true;
    scene_.BroadcastQuit();
    scene_.Clear();
    // Cleared after the scene, which also drops calls that an OnDestroy has just added.
    delayed_.Clear();
    mainThread_->Clear();
}

}  // namespace engine
