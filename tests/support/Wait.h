#pragma once
// Waiting in real time for what other threads or processes do. A test waits
// for a condition, never for a span of time: the deadline is only there so a
// hang fails with a message instead of stopping the run, and it is long on
// purpose, since a loaded machine (two cores, other builds beside) can be many
// times slower than an idle one. A wait ends as soon as its condition holds.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline constexpr std::chrono::seconds kPatience{120};

// Runs `step` (a frame, say) until `done` holds or `patience` has gone by; whether it held.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      std::chrono::steady_clock::duration patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        if (step) step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
