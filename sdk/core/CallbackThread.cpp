/*
 * Hands a function to a named worker thread and blocks the caller until it has run, so the queue
 * can hold plain pointers to the caller's own data.
 */
#include "sdk/core/CallbackThread.h"

#include <pthread.h>

namespace sdk {

CallbackThread::CallbackThread(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Loop(); });
    // Linux allows 15 characters plus the terminator and refuses a longer name.
    pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackThread::Run(const std::function<void()>& fn) {
    if (!fn) return;
    // Queuing from the worker itself would wait forever for its own loop.
    if (IsThisThread()) {
        fn();
        return;
    }
    bool finished = false;
    std::unique_lock lock(mutex_);
    tasks_.emplace_back(&fn, &finished);
    wake_.notify_one();
    done_.wait(lock, [&] { return finished; });
}

void CallbackThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
        // Stops only once the queue is empty, so a caller already waiting in Run is still
        // released.
        if (tasks_.empty() && stop_) return;
        auto [fn, finished] = tasks_.front();
        tasks_.pop_front();
        lock.unlock();
        (*fn)();
        lock.lock();
        *finished = true;
        done_.notify_all();
    }
}

}  // namespace sdk
