#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink() {
//       co_await engine::Wait(0.5f);
//       icon->SetActive(false);
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the frame step
// for routines once its wait is over. It stops, without running its remaining
// steps, when its owner is destroyed or its object deactivated. `co_await` on
// another Routine runs it to its end first.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* root = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    // Awaiting a child routine: it starts now and the caller resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, UnscaledSeconds, Until } kind = Kind::None;
    double until = 0;
    std::int64_t frame = 0;  // the frame in which it suspended: it never resumes in that same frame
    std::function<bool()> predicate;
};

// Shared between the scheduler and the owning component's handle.
struct RoutineState {
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine
    RoutineWait wait;
    Component* owner = nullptr;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

// A handle to a started routine, for StopRoutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const {
        auto s = s_.lock();
        return s && !s->finished && !s->cancelled;
    }
    std::shared_ptr<RoutineState> lock() const { return s_.lock(); }

private:
    std::weak_ptr<RoutineState> s_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter Wait(float seconds);          // game (scaled) time
detail::WaitAwaiter WaitUnscaled(float seconds);  // unscaled time
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

// Runs routines; one per scene.
class RoutineScheduler {
public:
    std::shared_ptr<RoutineState> Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const Component* owner);
    // Frame step: resume every routine whose wait is over, in start order.
    void Step();
    void Clear();
    std::size_t Count() const { return active_.size(); }

private:
    static bool IsDue(const RoutineWait& w);
    void Resume(RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> active_;
};

}  // namespace engine
