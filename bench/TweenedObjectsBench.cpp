// What one tweened sprite costs a headless frame, in a bare engine and in the
// full game (Scenes/Game with level 1 playing under the HUD): each benchmark
// first times frames without the sprites, then adds N sprites moving on
// looping tweens and times the frames again. Counters: `frameUs` with the
// sprites, `emptyFrameUs` without, and `perSpriteNs`, the difference over N.
// Compare perSpriteNs between _Engine and _Game at the same N (the game should
// add little), and _Engine's frameUs at 1,000 and 10,000 (it should grow
// linearly).
//
// BM_TweenedColliders_* are the same with a trigger collider on every sprite
// (the physics step moves its body after the tween) and a finger held over
// the field: every frame a point query there sorts what it finds through the
// drawing-order hook, as a drag in a level does. The field lies to the right
// of the level, so no level collider meets it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/EngineSystems.h"
#include "bench/GameSceneRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace {

const char* kDot = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
  <circle cx="16" cy="16" r="15" fill="#3a8"/></svg>)svg";

enum class Colliders { None, Triggers };

// Where the collider field lies: clear of level 1's own colliders.
constexpr float kColliderFieldX = 20.0f;

void AddTweenedSprites(engine::Scene& scene, int count, Colliders colliders) {
    auto sprite = engine::Sprite::FromSvg("bench/dot", kDot);
    // Colliders stand further apart: a few meet now and then as they move, as in a level.
    const float left = colliders == Colliders::None ? -4.0f : kColliderFieldX;
    const float spacing = colliders == Colliders::None ? 0.1f : 0.5f;
    for (int i = 0; i < count; ++i) {
        auto* o = scene.CreateObject("Tweened" + std::to_string(i));
        o->transform().setLocalPosition({left + (i % 80) * spacing, -8.0f + (i / 80 % 160) * spacing, 0});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = i % 5;
        if (colliders == Colliders::Triggers) {
            auto* c = o->AddComponent<engine::CircleCollider2D>();
            c->radius = 0.1f;
            c->isTrigger = true;
        }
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

// A finger held still over the collider field: one point query a frame.
class HeldFinger : public engine::Component {
public:
    void Update() override {
        found += engine::Physics2D::OverlapPointAll({kColliderFieldX + 2.0f, -6.5f}).size();
    }
    std::size_t found = 0;
};

void Measure(benchmark::State& state, engine::Engine& e, Colliders colliders = Colliders::None) {
    const int count = static_cast<int>(state.range(0));
    if (colliders != Colliders::None) e.scene().CreateObject("Finger")->AddComponent<HeldFinger>();
    const double empty = MicrosecondsPerFrame(e, 300);
    AddTweenedSprites(e.scene(), count, colliders);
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

void BM_TweenedColliders_Engine(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Time::Reset();
    benchsupport::GameSceneRun run("tapstory-bench-colliders-engine", false);
    Measure(state, *run.engine, Colliders::Triggers);
}
BENCHMARK(BM_TweenedColliders_Engine)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TweenedColliders_Game(benchmark::State& state) {
    benchsupport::GameSceneRun run("tapstory-bench-colliders-game");
    for (int i = 0; i < 8 * 60; ++i) run.engine->Step(engine::Engine::kFixedDelta);
    Measure(state, *run.engine, Colliders::Triggers);
}
BENCHMARK(BM_TweenedColliders_Game)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
