#pragma once
// The engine's audio: one backend for the run, advanced once a frame.
//   AudioSystem::Install(engine, /*headless=*/true);    // null backend
// Without an installed system, sources stay silent.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Engine;
class NullAudioBackend;

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    // The device (SDL2_mixer) unless headless; a machine without a device gets
    // the null backend, with a warning.
    static AudioSystem& Install(Engine& engine, bool headless);
    static AudioSystem& Install(Engine& engine, std::unique_ptr<AudioBackend> backend);
    // The system of the running engine, if one was installed.
    static AudioSystem* Current();

    AudioBackend& backend() { return *backend_; }
    // The null backend's record, when that is the backend in use.
    NullAudioBackend* nullBackend();

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
