#pragma once
// State kept for one run of the engine: a restart makes a new engine, which is
// a fresh launch, so the state of the previous run is dropped and made anew.
#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"

template <typename T>
class PerRun {
public:
    T& Get() {
        const engine::Engine* e = engine::Engine::Current();
        const std::uint64_t run = e ? e->runId() : 0;
        if (!value_ || run_ != run) {
            value_.emplace();
            run_ = run;
        }
        return *value_;
    }

private:
    std::optional<T> value_;
    std::uint64_t run_ = 0;
};
