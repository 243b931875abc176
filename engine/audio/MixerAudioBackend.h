#pragma once
// The sound device, through SDL2_mixer. Every clip is decoded whole into
// memory the first time it plays (the game's clips are short; the music tracks
// are a few, and mixing them as chunks lets each source keep its own volume).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the default device; null (and `error`) when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error);
    ~MixerAudioBackend() override;

    const char* name() const override { return "SDL2_mixer"; }
    void SetPaused(VoiceId voice, bool paused) override;
    VoiceState State(VoiceId voice) const override;

protected:
    // SDL2_mixer has no playback speed: pitch is not heard on the device.
    VoiceId StartVoice(const AudioClip& clip, const PlayRequest& request) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(VoiceId voice) const;

    std::map<std::string, Mix_Chunk*> chunks_;  // by resource path; null: could not be decoded
    std::vector<VoiceId> owners_;               // the voice each mixer channel last played
    VoiceId next_ = 1;
};

}  // namespace engine
