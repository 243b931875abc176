/*
 * Chooses the audio backend, gives it to a system registered with the engine, and advances it once
 * a frame from a hook in the input phase. The Install that takes `headless` only picks the
 * backend; the other one registers it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem& AudioSystem::Install(Engine& engine, bool headless) {
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        std::string error;
        backend = MixerAudioBackend::Open(&error);
        if (!backend) Log::Warning("Sound is off: " + error);
    }
    // Covers both a headless run and a device that failed to open, so the system gets a backend
    // either way.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return Install(engine, std::move(backend));
}

AudioSystem& AudioSystem::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    // The hook below keeps a reference to this system, so it must stay at the same address for as
    // long as the hook can run.
    AudioSystem& system = engine.AddSystem<AudioSystem>(std::move(backend));
    // Sounds run in real time: a slowed or stopped game does not stretch them.
    engine.AddHook(FramePhase::Input, [&system] { system.backend().Update(Time::unscaledDeltaTime()); });
    return system;
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

NullAudioBackend* AudioSystem::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

}  // namespace engine
