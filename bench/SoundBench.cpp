// The sound manager: a click, and a frame of the game scene while the music
// cross-fades and ducks (both write the music volume every frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/GameSceneRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/store/KeyValueStore.h"
#include "game/ui/SoundManager.h"

namespace {

struct SoundRun : benchsupport::GameSceneRun {
    SoundManager* sound = SoundManager::Existing();
    SoundRun() : GameSceneRun("tapstory-bench-sound") {}
};

void BM_ClickSound(benchmark::State& state) {
    SoundRun run;
    if (!run.sound) {
        state.SkipWithError("no sound manager in the game scene");
        return;
    }
    engine::SoundRecord& record = engine::AudioSystem::Current()->backend().record();
    for (auto _ : state) {
        run.sound->PlayAudioClip(run.sound->mainButton);
        state.PauseTiming();
        run.sound->audioSource->Stop();
        record.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClickSound)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileMusicCrossFadesAndDucks(benchmark::State& state) {
    SoundRun run;
    if (!run.sound) {
        state.SkipWithError("no sound manager in the game scene");
        return;
    }
    run.sound->PlayBackgroundSound(SoundManager::MusicPool::MainMenu);
    int frame = 0;
    for (auto _ : state) {
        // A new cross-fade and duck every 30 frames, so both always run.
        if (frame++ % 30 == 0) {
            run.sound->PlayBackgroundSound(SoundManager::MusicPool::GamePlay);
            run.sound->ControlBGM(0.2f);
        }
        run.engine->Step(engine::Engine::kFixedDelta);
    }
}
BENCHMARK(BM_FrameWhileMusicCrossFadesAndDucks)->Unit(benchmark::kMicrosecond);

}  // namespace
