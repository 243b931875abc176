// Level play: loading each starter level, and a frame with a level playing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/EngineSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/level/GameController.h"

namespace {

// The game scene headless, as the binary runs it (no drawing).
struct GameRun {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tapstory-bench-level";
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Engine> engine;
    GameController* gc = nullptr;

    GameRun() {
        engine::Log::SetEcho(false);
        std::filesystem::remove_all(dir);
        std::string error;
        store = engine::KeyValueStore::Open(dir, &error);
        engine::KeyValueStore::SetCurrent(store.get());
        engine::Resources::Configure({}, engine::Resources::DefaultAssetsDir());
        engine = std::make_unique<engine::Engine>();
        engine::Input::Install(*engine);
        engine::PhysicsWorld::Install(*engine);
        app::ConnectDrawingOrderToPhysics();
        engine::TweenSystem::Install(*engine);
        engine::AudioSystem::Install(*engine, true);
        engine::Templates::Instantiate(engine->scene(), "Scenes/Game");
        gc = engine->scene().FindObjectOfType<GameController>();
        engine->Step(engine::Engine::kFixedDelta);
    }
    ~GameRun() {
        engine.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    bool HasLevel(int n) const { return engine::Resources::Resolve("Levels/Level_" + std::to_string(n), {".json"}).has_value(); }
};

void BM_LoadStarterLevel(benchmark::State& state) {
    GameRun run;
    const int n = static_cast<int>(state.range(0));
    if (!run.gc || !run.HasLevel(n)) {
        state.SkipWithError("no such level");
        return;
    }
    run.gc->LoadLevel(n, false);  // parse once: the cache is part of a real run too
    run.engine->scene().FlushDestroyed();
    for (auto _ : state) {
        run.gc->LoadLevel(n, false);
        run.engine->scene().FlushDestroyed();  // the previous instance goes at the end of the frame
    }
}
BENCHMARK(BM_LoadStarterLevel)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FrameWithALevelPlaying(benchmark::State& state) {
    GameRun run;
    if (!run.gc || !run.HasLevel(1)) {
        state.SkipWithError("no level 1");
        return;
    }
    run.gc->LoadLevel(1, false);
    run.gc->ChangeState(GameState::GamePlay);
    for (int i = 0; i < 10; ++i) run.engine->Step(engine::Engine::kFixedDelta);
    for (auto _ : state) run.engine->Step(engine::Engine::kFixedDelta);
}
BENCHMARK(BM_FrameWithALevelPlaying)->Unit(benchmark::kMicrosecond);

}  // namespace
