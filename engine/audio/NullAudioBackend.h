#pragma once
// A backend without a device: voices play silently for as long as their clip
// lasts (a looping one until stopped). What started and stopped is in the
// backend's record(); voices() is what sounds at this moment.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float volume = 1, pitch = 1;
        bool loop = false, oneShot = false, paused = false;
        double remaining = 0;  // seconds of the clip still to play
    };

    const char* name() const override { return "null"; }
    void SetPaused(VoiceId voice, bool paused) override;
    VoiceState State(VoiceId voice) const override;

    // Voices still sounding or paused, oldest first.
    const std::vector<Voice>& voices() const { return voices_; }
    const Voice* FindVoice(VoiceId voice) const;
    double clock() const { return clock_; }

protected:
    VoiceId StartVoice(const AudioClip& clip, const PlayRequest& request) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void Advance(float unscaledDelta) override;

private:
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    double clock_ = 0;
};

}  // namespace engine
