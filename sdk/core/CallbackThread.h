#pragma once
// The thread a simulated SDK calls back on. Real SDKs call back from their own
// threads; the simulations do the same, but the main thread waits while the
// callback runs, so a headless run stays the same frame for frame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sdk {

class CallbackThread {
public:
    explicit CallbackThread(std::string name);
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Runs `fn` on this thread and returns when it has finished. Called from
    // this thread itself, it just runs it.
    void Run(const std::function<void()>& fn);
    bool IsThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void Loop();
    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::pair<const std::function<void()>*, bool*>> tasks_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk
