#pragma once
// Game-time delays for a simulated SDK. Delays run on the engine's delayed
// calls, so headless runs are repeatable; asked for from another thread, the
// delay starts on the main thread at the next frame. Nothing fires once the
// scheduler is gone.
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"

namespace sdk {

class Scheduler {
public:
    explicit Scheduler(engine::Engine& engine);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void After(double seconds, std::function<void()> fn);
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
    engine::Engine& engine() { return engine_; }

private:
    engine::Engine& engine_;
    std::shared_ptr<engine::MainThreadQueue> queue_;
    std::thread::id mainThread_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sdk
