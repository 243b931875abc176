/*
 * Guards a queue of actions with a mutex that is held while the queue is touched but released
 * before an action runs.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (actions_.empty()) return ran;
            next = std::move(actions_.front());
            actions_.pop_front();
        }
        // Run outside the lock: an action may post more.
        next();
        ++ran;
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

void MainThreadQueue::Clear() {
    // Declared before the lock, so it is destroyed after the unlock: anything the dropped actions
    // own may call Post while being destroyed without a deadlock.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(actions_);
}

}  // namespace engine
