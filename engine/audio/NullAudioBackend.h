#pragma once
// A backend without a device: voices play silently for as long as their clip
// lasts (a looping one until stopped), and every start is recorded so a test
// or the automation driver can ask what was heard.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct PlayedSound {
    std::string clip;  // resource path
    float volume = 1;  // as the voice started (0 when its source was muted)
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    double time = 0;  // seconds of real time since the backend was made
};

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
    VoiceId Play(const AudioClip& clip, const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    VoiceState State(VoiceId voice) const override;
    void Update(float unscaledDelta) override;

    const std::vector<PlayedSound>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // Voices still sounding or paused, oldest first.
    const std::vector<Voice>& voices() const { return voices_; }
    const Voice* FindVoice(VoiceId voice) const;
    double clock() const { return clock_; }

private:
    std::vector<PlayedSound> played_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    double clock_ = 0;
};

}  // namespace engine
