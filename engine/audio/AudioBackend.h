#pragma once
// Where sounds go: the sound device through SDL2_mixer, or nowhere (headless
// runs and tests) with a record of what would have played. Sources talk to a
// backend through voices: one playing of one clip.
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0: no voice

struct PlayRequest {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed
    bool loop = false;
    bool oneShot = false;  // mixed over whatever the source already plays
};

enum class VoiceState { Gone, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a voice; 0 when it could not play.
    virtual VoiceId Play(const AudioClip& clip, const PlayRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // A voice that ended (or was stopped) is gone.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Once a frame, with the frame's real (unscaled) duration.
    virtual void Update(float /*unscaledDelta*/) {}
};

}  // namespace engine
