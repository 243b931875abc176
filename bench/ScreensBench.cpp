// The screens: a launch up to the first drawn frame of the loading screen, and
// a headless frame with the HUD over a level.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameApp.h"
#include "bench/GameSceneRun.h"
#include "engine/core/Log.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "game/level/GameController.h"

namespace {

// What the binary does from main to the loading screen on screen: the store,
// the engine and its systems, the game scene, one frame, drawn.
void BM_LaunchToTheFirstDrawnFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "tapstory-bench-launch";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        state.ResumeTiming();
        app::GameApp game(options);
        std::string error;
        if (!game.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.engine().Step(engine::Engine::kFixedDelta);
        auto* draw = engine::DrawSystem::Of(game.engine());
        if (draw && draw->SoftwareBackend()) draw->Render(*draw->SoftwareBackend());
        state.PauseTiming();
        game.Stop();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchToTheFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first launch: after the loading bar level 1 plays under the HUD.
void BM_HeadlessFrameWithTheHudOverALevel(benchmark::State& state) {
    benchsupport::GameSceneRun run("tapstory-bench-hud");
    for (int i = 0; i < 8 * 60; ++i) run.engine->Step(engine::Engine::kFixedDelta);
    auto* gc = run.engine->scene().FindObjectOfType<GameController>();
    if (!gc || !gc->CurrentLevel() || !gc->IsState(GameState::GamePlay)) {
        state.SkipWithError("level 1 is not playing under the HUD");
        return;
    }
    for (auto _ : state) run.engine->Step(engine::Engine::kFixedDelta);
}
BENCHMARK(BM_HeadlessFrameWithTheHudOverALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
