#pragma once
// Where sounds go: the sound device through SDL2_mixer, or nowhere (headless
// runs and tests). Sources talk to a backend through voices: one playing of
// one clip. Every backend keeps the same record of what started and stopped
// (SoundRecord); a backend only implements the voices themselves.
#include <cstdint>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecord.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0: no voice

struct PlayRequest {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed
    bool loop = false;
    bool oneShot = false;  // mixed over whatever the source already plays
    AudioChannel channel = AudioChannel::Effect;
};

enum class VoiceState { Gone, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts a voice; 0 when it could not play.
    VoiceId Play(const AudioClip& clip, const PlayRequest& request);
    void Stop(VoiceId voice);
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    void SetVolume(VoiceId voice, float volume);
    // A voice that ended (or was stopped) is gone.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Once a frame, with the frame's real (unscaled) duration.
    void Update(float unscaledDelta);

    SoundRecord& record() { return record_; }
    const SoundRecord& record() const { return record_; }

protected:
    virtual VoiceId StartVoice(const AudioClip& clip, const PlayRequest& request) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void Advance(float /*unscaledDelta*/) {}

private:
    // What a stop line needs to say about a voice that is still sounding.
    struct Sounding {
        std::string clip;
        AudioChannel channel;
        float volume;
        bool loop, oneShot;
    };
    std::map<VoiceId, Sounding> sounding_;
    SoundRecord record_;
};

}  // namespace engine
