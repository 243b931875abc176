// The physics step with moving trigger bodies, as a busy level has them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// `n` objects with trigger colliders (boxes and circles) scattered over a
// level, each moved every frame; about a third overlap a neighbour at any time.
void BM_PhysicsStepMovingTriggers(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Install(e);
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* o = e.scene().CreateObject("Item" + std::to_string(i));
        o->transform().setLocalPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0});
        engine::Collider2D* c = nullptr;
        if (i % 2)
            c = o->AddComponent<engine::BoxCollider2D>();
        else
            c = o->AddComponent<engine::CircleCollider2D>();
        c->isTrigger = true;
        objects.push_back(o);
    }
    world.Step(1.0f / 60);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        for (int i = 0; i < n; ++i) {
            const float phase = t * 2 + static_cast<float>(i);
            objects[static_cast<std::size_t>(i)]->transform().setLocalPosition(
                {static_cast<float>(i % 10) - 5 + 0.4f * std::sin(phase),
                 static_cast<float>(i / 10) - 5 + 0.4f * std::cos(phase), 0});
        }
        world.Step(1.0f / 60);
    }
    state.SetLabel(std::to_string(world.bodyCount()) + " bodies");
}
BENCHMARK(BM_PhysicsStepMovingTriggers)->Arg(100)->Unit(benchmark::kMicrosecond);

// A point query, as a press or a swipe asks one each frame.
void BM_PhysicsPointQuery(benchmark::State& state) {
    engine::Engine e;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Install(e);
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject* o = e.scene().CreateObject("Item");
        o->transform().setLocalPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0});
        o->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 1.5f};
    }
    world.Step(1.0f / 60);
    for (auto _ : state) benchmark::DoNotOptimize(world.OverlapPointAll({0.1f, 0.1f}));
}
BENCHMARK(BM_PhysicsPointQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
