// What one tweened sprite costs a headless frame, in a bare engine and in the
// full game (Scenes/Game with level 1 playing under the HUD): each benchmark
// first times frames without the sprites, then adds N sprites moving on
// looping tweens and times the frames again. Counters: `frameUs` with the
// sprites, `emptyFrameUs` without, and `perSpriteNs`, the difference over N.
// Compare perSpriteNs between _Engine and _Game at the same N (the game should
// add little), and _Engine's frameUs at 1,000 and 10,000 (it should grow
// linearly).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/EngineSystems.h"
#include "bench/GameSceneRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace {

const char* kDot = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
  <circle cx="16" cy="16" r="15" fill="#3a8"/></svg>)svg";

void AddTweenedSprites(engine::Scene& scene, int count) {
    auto sprite = engine::Sprite::FromSvg("bench/dot", kDot);
    for (int i = 0; i < count; ++i) {
        auto* o = scene.CreateObject("Tweened" + std::to_string(i));
        o->transform().setLocalPosition({-4.0f + (i % 80) * 0.1f, -8.0f + (i / 80 % 160) * 0.1f, 0});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = i % 5;
        engine::Tweens::LocalMove(o->transform(), o->transform().localPosition() + engine::Vec3{1, 0.5f, 0},
                                  1.0f + (i % 7) * 0.1f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

double MicrosecondsPerFrame(engine::Engine& e, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) e.Step(engine::Engine::kFixedDelta);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
}

void Measure(benchmark::State& state, engine::Engine& e) {
    const int count = static_cast<int>(state.range(0));
    const double empty = MicrosecondsPerFrame(e, 300);
    AddTweenedSprites(e.scene(), count);
    e.Step(engine::Engine::kFixedDelta);  // every tween has started
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        e.Step(engine::Engine::kFixedDelta);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double frame = total / static_cast<double>(state.iterations());
    state.counters["frameUs"] = frame;
    state.counters["emptyFrameUs"] = empty;
    state.counters["perSpriteNs"] = (frame - empty) * 1000.0 / count;
}

// The engine alone, with the systems the game installs headless.
void BM_TweenedSprites_Engine(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Time::Reset();
    benchsupport::GameSceneRun run("tapstory-bench-tweened-engine", false);
    Measure(state, *run.engine);
}
BENCHMARK(BM_TweenedSprites_Engine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The full game: level 1 under the HUD.
void BM_TweenedSprites_Game(benchmark::State& state) {
    benchsupport::GameSceneRun run("tapstory-bench-tweened-game");
    for (int i = 0; i < 8 * 60; ++i) run.engine->Step(engine::Engine::kFixedDelta);
    Measure(state, *run.engine);
}
BENCHMARK(BM_TweenedSprites_Game)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
