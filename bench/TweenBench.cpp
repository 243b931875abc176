// Tweens advancing for one frame (target: 1,000 running tweens in 50 us or less).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

// Bare fade target that only stores its alpha, so a fade tween's cost is the tween's own work plus
// these two calls.
struct Fader : engine::Component, engine::AlphaTarget {
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

// `mixed`: a spread of what the game runs (moves, scales, fades, getter tweens, sequences);
// otherwise local moves only.
void RunTweens(benchmark::State& state, bool mixed) {
    const int count = static_cast<int>(state.range(0));
    engine::Log::SetEcho(false);
    // The library may run a benchmark function several times in one process and the clock is
    // static, so each run resets it before building its engine.
    engine::Time::Reset();
    engine::Engine engine;
    engine::TweenSystem& tweens = engine::TweenSystem::Install(engine);
    // Sized once and never grown, because the getter tweens below keep raw pointers to its
    // elements.
    std::vector<float> values(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = engine.scene().CreateObject("T" + std::to_string(i));
        engine::Transform& t = o->transform();
        // Forever, so that every one is still running however long the benchmark goes.
        if (!mixed || i % 5 == 0) {
            // Durations differ by 1 ms per object, 1.0 s to 1.999 s for 1,000, so the turns do not
            // all fall on one frame.
            engine::Tweens::LocalMove(t, {5, 3, 0}, 1.0f + i * 0.001f).SetLoops(-1, engine::LoopType::Yoyo);
        } else if (i % 5 == 1) {
            // A mixed run of 1,000 gives each of the five kinds 200 objects.
            engine::Tweens::Scale(t, 1.2f, 0.25f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
        } else if (i % 5 == 2) {
            auto* f = o->AddComponent<Fader>();
            engine::Tweens::Fade(*f, 0, 0.45f).SetEase(engine::Ease::InExpo).SetLoops(-1);
        } else if (i % 5 == 3) {
            float* v = &values[i];
            engine::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.5f).SetLoops(-1);
        } else {
            auto s = engine::Tweens::NewSequence();
            s.Append(engine::Tweens::LocalMove(t, {1, 0, 0}, 0.5f))
                .AppendInterval(0.2f)
                .AppendCallback([] {})
                .SetLoops(-1);
        }
    }
    engine::Time::BeginFrame(engine::Engine::kFixedDelta);
    // Kept out of the timed loop, so the cost of starting is not measured.
    tweens.Step();  // every tween has started
    for (auto _ : state) {
        engine::Time::BeginFrame(engine::Engine::kFixedDelta);
        tweens.Step();
    }
    // Read after the loop, so it shows what the system still counts once the run is over.
    state.counters["tweens"] = static_cast<double>(tweens.Count());
}

void BM_TweensOneFrame_Moves(benchmark::State& state) { RunTweens(state, false); }
void BM_TweensOneFrame_Mixed(benchmark::State& state) { RunTweens(state, true); }

}  // namespace

BENCHMARK(BM_TweensOneFrame_Moves)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweensOneFrame_Mixed)->Arg(1000)->Unit(benchmark::kMicrosecond);
