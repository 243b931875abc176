#pragma once
// Work handed to the main thread from any thread. Other threads Post; the main
// thread drains the queue once per frame, first in first out, including what
// is posted while it drains. Keep a shared_ptr to post from a thread that may
// outlive the engine: posts after the engine has gone are simply never run.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Runs every queued action on the calling thread; the number run.
    std::size_t Drain();
    std::size_t Pending() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> actions_;
};

}  // namespace engine
