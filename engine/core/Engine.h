#pragma once
// The running engine: the scene, the systems that plug into the frame, and the
// frame itself. One frame, in order:
//   1 input  2 physics  3 pointer events  4 Start, then Update
//   5 timed routines  6 tweens and delayed calls  7 LateUpdate
//   8 destruction of what was destroyed  9 drawing
// Systems (input, physics, tweens, drawing) hook into their step; the engine
// core itself knows none of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"

namespace engine {

enum class FramePhase { Input, Physics, PointerEvents, Tweens, Draw, Count };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (the newest one alive).
    static Engine* Current();

    Scene& scene() { return scene_; }
    // Differs for every engine made in this process (a restart makes a new one),
    // so per-run state can tell a new run from the old one.
    std::uint64_t runId() const { return runId_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    // Work posted from other threads, run at the start of each frame before input.
    MainThreadQueue& mainThread() { return *mainThread_; }
    std::shared_ptr<MainThreadQueue> mainThreadShared() const { return mainThread_; }

    void AddHook(FramePhase phase, std::function<void()> hook);

    // Systems owned by the engine, one per type, destroyed after the scene.
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto p = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *p;
        systems_[std::type_index(typeid(T))] = p;
        systemOrder_.push_back(std::move(p));
        ++systemsVersion_;
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        // Asked many times a frame (Input::Current(), ...): the answer for each
        // type is kept until this engine's systems change. Engines never share a run id.
        struct Answer {
            std::uint64_t run = 0;
            unsigned version = 0;
            T* system = nullptr;
        };
        static thread_local Answer kept;
        if (kept.run == runId_ && kept.version == systemsVersion_) return kept.system;
        auto it = systems_.find(std::type_index(typeid(T)));
        T* found = it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
        kept = {runId_, systemsVersion_, found};
        return found;
    }

    // Runs one frame of `unscaledDelta` seconds.
    void Step(float unscaledDelta);
    // Headless frames are always this long.
    static constexpr float kFixedDelta = 1.0f / 60.0f;

    // Focus lost (true) or regained (false): components hear OnApplicationPause.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Quit in order: OnApplicationQuit, then every object destroyed.
    void Shutdown();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void RunHooks(FramePhase phase);
    Scene scene_;
    DelayedCalls delayed_;
    std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
    std::vector<std::function<void()>> hooks_[static_cast<int>(FramePhase::Count)];
    std::unordered_map<std::type_index, std::shared_ptr<void>> systems_;
    std::vector<std::shared_ptr<void>> systemOrder_;
    Engine* previous_ = nullptr;
    std::uint64_t runId_ = 0;
    unsigned systemsVersion_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
