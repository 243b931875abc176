#pragma once
// Global delayed calls: they belong to no scene object and fire regardless of
// what happened to whoever asked for them. Run in the frame step for tweens.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class DelayedCalls {
public:
    using Id = std::uint64_t;
    Id Add(float seconds, std::function<void()> fn, bool unscaled = false, const void* target = nullptr);
    void Cancel(Id id);
    // Cancels every call registered with this target (a tween facility's "kill by target").
    void CancelTarget(const void* target);
    void Step();
    void Clear() { calls_.clear(); }
    std::size_t Count() const { return calls_.size(); }

private:
    struct Call {
        Id id;
        double due;
        bool unscaled;
        const void* target;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    Id next_ = 1;
};

// The running engine's delayed calls.
DelayedCalls::Id DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);
void CancelDelayedCall(DelayedCalls::Id id);

}  // namespace engine
