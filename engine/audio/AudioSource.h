#pragma once
// Plays clips from a scene object. `Play` plays `clip` (cutting off what the
// last `Play` started); `PlayOneShot` mixes a clip over whatever is playing.
// Volume and mute apply to everything the source plays, also while it plays.
// `channel` says which mix it plays into (effect or music), as the sound
// record reports it.
//
//   { "type": "AudioSource", "clip": "Sounds/music1", "loop": true, "volume": 0.8, "channel": "music" }
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;  // play `clip` each time the source becomes active
    bool mute = false;        // silent, but still playing
    AudioChannel channel = AudioChannel::Effect;

    // Play and PlayOneShot do nothing while the source is disabled or its object inactive.
    void Play();
    void Stop();  // everything, one-shots included
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // True while anything the source started is sounding (paused is not playing).
    bool isPlaying() const;

    static void Describe(TypeInfo<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute)
            .Field("channel", &AudioSource::channel)
            .Method("Play", &AudioSource::Play)
            .Method("Stop", &AudioSource::Stop)
            .Method("Pause", &AudioSource::Pause)
            .Method("UnPause", &AudioSource::UnPause);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Voice {
        VoiceId id = 0;
        float scale = 1;  // the one-shot's volume scale; 1 for the clip
    };
    AudioBackend* Backend() const;
    float EffectiveVolume(float scale) const;
    void SyncVolumes();
    void Forget();  // drops voices that ended

    Voice main_;
    std::vector<Voice> shots_;
    float syncedVolume_ = -1;
    bool syncedMute_ = false;
    bool pausedByCall_ = false;
    bool pausedByFocus_ = false;
};

}  // namespace engine
