#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

TweenSystem& TweenSystem::Install(Engine& engine) {
    // A second call returns the first system, so Step is never hooked in twice.
    if (TweenSystem* existing = engine.GetSystem<TweenSystem>()) return *existing;
    TweenSystem& system = engine.AddSystem<TweenSystem>(engine);
    // Hooks are cleared before systems are destroyed: the pointer never dangles.
    TweenSystem* p = &system;
    engine.AddHook(FramePhase::Tweens, [p] { p->Step(); });
    return system;
}

TweenSystem* TweenSystem::Current() {
    Engine* e = Engine::Current();
    TweenSystem* s = e ? e->GetSystem<TweenSystem>() : nullptr;
    if (!s) Log::Error("A tween was asked for with no tween system running");
    return s;
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

namespace {
// With thousands of tweens each one's lines come from memory, not the core's
// cache: the step asks for them this many tweens before it reaches them.
constexpr std::size_t kPrefetchAhead = 8;
// A transform tween's state and its own fields (see TweenCore's layout).
constexpr int kPrefetchLines = 3;

}  // namespace

void TweenSystem::Step() {
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    stepping_ = true;
    // By index: callbacks may add tweens (they wait for the next step) and the
    // vector may grow. Tweens that are done move behind the live ones as the
    // loop passes them, by swapping, so a callback reading the list still sees
    // every tween; the done ones go after the loop. One pass over the tweens,
    // not two: with thousands, the second pass found none in the cache.
    const std::size_t n = tweens_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        detail::TweenCore* t = tweens_[i].get();
        // Inline on purpose: GCC takes a function that only prefetches for one
        // without effects and drops the calls to it.
        if (i + kPrefetchAhead < n) {
            const auto* ahead = reinterpret_cast<const char*>(tweens_[i + kPrefetchAhead].get());
            for (int line = 0; line < kPrefetchLines; ++line) __builtin_prefetch(ahead + 64 * line);
        }
        if (!t->killed) t->Advance(t->unscaled ? udt : dt);
        if (t->killed || t->parent) continue;
        if (kept != i) tweens_[kept].swap(tweens_[i]);
        ++kept;
    }
    stepping_ = false;
    // A tween a callback ended after the loop had passed it goes in the next
    // step; until then it is skipped and counted by nothing.
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.begin() + static_cast<std::ptrdiff_t>(n));
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    // Cancelled delayed calls are not part of the returned count.
    engine_.delayedCalls().CancelTarget(target);
    int killed = 0;
    // Copied: killing runs callbacks, which may make new tweens.
    const auto list = tweens_;
    for (const auto& t : list) {
        if (t->killed || t->parent) continue;
        if (t->target == target) {
            t->Kill(complete);
            ++killed;
            continue;
        }
        t->ForEachChild([&](detail::TweenCore& c) {
            if (!c.killed && c.target == target) {
                // A tween inside a sequence dies without callbacks, and `complete` has no effect
                // on it.
                c.KillSilently();
                ++killed;
            }
        });
    }
    return killed;
}

int TweenSystem::KillId(std::string_view id, bool complete) {
    int killed = 0;
    const auto list = tweens_;
    for (const auto& t : list) {
        if (t->killed || t->parent || t->id() != id) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenSystem::KillAll() {
    for (const auto& t : tweens_) t->KillSilently();
    // During a step the list must keep its entries, since Step is still indexing up to its old
    // size; its sweep removes them.
    if (!stepping_) tweens_.clear();
}

bool TweenSystem::IsTweening(const void* target) const {
    if (!target) return false;
    for (const auto& t : tweens_) {
        if (t->killed || t->parent || t->complete) continue;
        if (t->target == target && t->playing) return true;
        bool inside = false;
        t->ForEachChild([&](detail::TweenCore& c) { inside = inside || (!c.killed && c.target == target); });
        // Tweens inside a sequence count only while the sequence itself is playing.
        if (inside && t->playing) return true;
    }
    return false;
}

std::size_t TweenSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && !t->parent; }));
}

}  // namespace engine
