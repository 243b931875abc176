#pragma once
// The tween facility's part of the frame: every running tween advances once
// per frame, in the frame step for tweens (after timed routines, before the
// global delayed calls and LateUpdate), on game time or unscaled time.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class Engine;

class TweenSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Adds the system to the engine and hooks it into the frame.
    static TweenSystem& Install(Engine& engine);
    // The running engine's system; null (with an error line) when none is installed.
    static TweenSystem* Current();

    Engine& engine() { return engine_; }

    // Takes a new tween; it first moves in the next tween step (tweens made
    // during a step wait for the next one).
    void Add(std::shared_ptr<detail::TweenCore> tween);
    void Step();

    // Kills every tween (also inside sequences) with this target, and the
    // delayed calls registered with it. Returns the number of tweens killed.
    int KillTarget(const void* target, bool complete = false);
    int KillId(std::string_view id, bool complete = false);
    void KillAll();
    bool IsTweening(const void* target) const;
    // Tweens that are alive (not counting those inside sequences).
    std::size_t Count() const;

private:
    Engine& engine_;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    bool stepping_ = false;
};

}  // namespace engine
