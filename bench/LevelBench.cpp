// Level play: loading each starter level, and a frame with a level playing.
#include <benchmark/benchmark.h>

#include "bench/GameSceneRun.h"
#include "game/level/GameController.h"

namespace {

struct GameRun : benchsupport::GameSceneRun {
    GameController* gc = engine->scene().FindObjectOfType<GameController>();
    GameRun() : GameSceneRun("tapstory-bench-level") {}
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
