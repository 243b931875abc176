/*
 * Runs coroutines as chains: a RoutineState owns the outermost one, and its leaf is the innermost
 * suspended one, which the scheduler resumes. Awaiting a child moves the leaf down and the child's
 * end moves it back up, both without returning to the scheduler. A wait stores its condition in
 * the state, and Step checks it through IsDue before resuming.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Returning the parent's handle resumes it directly, so a series of finished children does not
// deepen the stack. The outermost routine has no continuation: it marks the state finished, and
// the no-op handle returns control to the caller of resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.root) p.root->leaf = p.continuation;
        return p.continuation;
    }
    if (p.root) p.root->finished = true;
    return std::noop_coroutine();
}

// Rethrows only to read the message. The coroutine then goes on to its final suspend, so a parent
// awaiting it continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Str("A timed routine stopped on an exception: ", e.what()));
    } catch (...) {
        Log::Error("A timed routine stopped on an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    // A child is created without a root. Taking the parent's here lets a wait at any depth reach
    // the same state.
    child.root = parent.promise().root;
    child.continuation = parent;
    if (child.root) child.root->leaf = h_;
    return h_;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* root = h.promise().root;
    if (!root) return;
    root->leaf = h;
    root->wait = wait;
    root->wait.frame = Time::frameCount();
    // Until now `until` is a duration; here it becomes a deadline. Wait(0.5) begun at time 12 is
    // due at 12.5.
    if (wait.kind == RoutineWait::Kind::Seconds) root->wait.until = Time::time() + wait.until;
    if (wait.kind == RoutineWait::Kind::UnscaledSeconds) root->wait.until = Time::unscaledTime() + wait.until;
}

detail::WaitAwaiter Wait(float seconds) { return {RoutineWait{RoutineWait::Kind::Seconds, seconds, 0, {}}}; }
detail::WaitAwaiter WaitUnscaled(float seconds) {
    return {RoutineWait{RoutineWait::Kind::UnscaledSeconds, seconds, 0, {}}};
}
detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, 0, {}}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {RoutineWait{RoutineWait::Kind::Until, 0, 0, std::move(predicate)}};
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    if (routine.done()) {
        state->finished = true;
        return state;
    }
    state->owner = owner;
    state->root = std::move(routine);
    state->root.handle().promise().root = state.get();
    state->leaf = state->root.handle();
    // Listed before it first runs, so that stopping its owner from inside that run finds it.
    active_.push_back(state);
    Resume(*state);
    if (state->finished || state->cancelled) {
        auto it = std::find(active_.begin(), active_.end(), state);
        if (it != active_.end()) active_.erase(it);
    }
    return state;
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.running = true;
    // Cleared before resuming, because the coroutine records its next wait during the call below.
    s.wait = {};
    s.leaf.resume();
    s.running = false;
    // A routine that stopped itself (deactivating its own object, say) ends here,
    // at the wait it just reached.
    if (s.cancelled && !s.finished) s.root = Routine();
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished || state->cancelled) return;
    state->cancelled = true;
    // Destroying a coroutine while it executes is undefined, so a running one is only marked and
    // Resume drops its frame afterwards.
    if (!state->running) state->root = Routine();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Copy: destroying a routine's frame may run destructors that start or stop others.
    auto snapshot = active_;
    for (auto& s : snapshot)
        if (s->owner == owner) Stop(s);
}

bool RoutineScheduler::IsDue(const RoutineWait& w) {
    const bool laterFrame = Time::frameCount() > w.frame;
    switch (w.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::NextFrame: return laterFrame;
        case RoutineWait::Kind::Seconds: return laterFrame && Time::time() >= w.until;
        case RoutineWait::Kind::UnscaledSeconds: return laterFrame && Time::unscaledTime() >= w.until;
        // The frame test comes first, so the predicate is not called in the frame where the wait
        // began. An empty predicate counts as met.
        case RoutineWait::Kind::Until: return laterFrame && (!w.predicate || w.predicate());
    }
    return true;
}

void RoutineScheduler::Step() {
    // The count is taken once: routines started during this pass are appended behind it and wait
    // for a later Step.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto s = active_[i];  // keep it alive while it runs
        if (s->finished || s->cancelled) continue;
        if (IsDue(s->wait)) Resume(*s);
    }
    // Frames are destroyed after the list is settled: their destructors may start routines.
    std::vector<std::shared_ptr<RoutineState>> ended;
    for (auto& s : active_)
        if (s->finished || s->cancelled) ended.push_back(s);
    std::erase_if(active_, [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->cancelled; });
    ended.clear();
}

void RoutineScheduler::Clear() {
    // Moved out first, so code run by the frames' destructors finds an empty list instead of the
    // one being walked.
    auto all = std::move(active_);
    active_.clear();
    for (auto& s : all) Stop(s);
}

}  // namespace engine
