/*
 * Runs functions after a delay in game time, adding them to the delayed calls from the main thread
 * only.
 */
#include "sdk/core/Scheduler.h"

namespace sdk {

Scheduler::Scheduler(engine::Engine& engine)
    : engine_(engine), queue_(engine.mainThreadShared()), mainThread_(std::this_thread::get_id()) {}

Scheduler::~Scheduler() {
    // Expiring the token disarms posts still in queue_, which CancelTarget cannot reach because
    // they are not delayed calls yet.
    alive_.reset();
    engine_.delayedCalls().CancelTarget(this);
}

void Scheduler::After(double seconds, std::function<void()> fn) {
    std::weak_ptr<int> alive = alive_;
    auto guarded = [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    };
    if (OnMainThread()) {
        engine_.delayedCalls().Add(static_cast<float>(seconds), std::move(guarded), false, this);
        return;
    }
    queue_->Post([this, alive, seconds, guarded = std::move(guarded)]() mutable {
        // Comes before any use of `this`, as the scheduler may be gone when the post runs.
        if (alive.expired()) return;
        engine_.delayedCalls().Add(static_cast<float>(seconds), std::move(guarded), false, this);
    });
}

}  // namespace sdk
