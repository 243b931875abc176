/*
 * Turns a component's fields and calls into backend voices: one main voice for the clip and a list
 * of one-shots. Volume and mute are polled in LateUpdate and pushed to the voices when changed,
 * while pitch and loop are read only when a voice starts. Pauses by call and by the app are
 * tracked separately, so that ending one does not override the other.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->backend() : nullptr;
}

float AudioSource::EffectiveVolume(float scale) const {
    // Checked before the clamp, because std::clamp would let a NaN through.
    if (mute || !std::isfinite(volume) || !std::isfinite(scale)) return 0;
    // With volume 0.8, a scale of 0.5 gives 0.4, a scale of 2 is cut from 1.6 to 1, and a negative
    // scale gives 0.
    return std::clamp(volume * std::max(0.0f, scale), 0.0f, 1.0f);
}

void AudioSource::Play() {
    // A source that is off would never hear its OnDisable to stop what it started.
    if (!clip || !isActiveAndEnabled()) return;
    AudioBackend* b = Backend();
    if (!b) {
        Log::Debug("No audio system: '" + clip->path() + "' not played");
        return;
    }
    if (main_.id) b->Stop(main_.id);
    main_ = Voice{b->Play(*clip, PlayRequest{EffectiveVolume(1), pitch, loop, false, channel}), 1};
    pausedByCall_ = false;
    syncedVolume_ = volume;
    syncedMute_ = mute;
    // A clip started while the app is paused is held at once and resumes with the app.
    if (pausedByFocus_ && main_.id) b->SetPaused(main_.id, true);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioBackend* b = Backend();
    if (!b) {
        Log::Debug("No audio system: '" + oneShot->path() + "' not played");
        return;
    }
    // Clears ended voices here too, so many shots between two LateUpdates don't pile up.
    Forget();
    const VoiceId id = b->Play(*oneShot, PlayRequest{EffectiveVolume(volumeScale), pitch, false, true, channel});
    // Keeps ids of 0 out of the list, so loops over the shots need no check.
    if (!id) return;
    shots_.push_back(Voice{id, volumeScale});
    if (pausedByFocus_) b->SetPaused(id, true);
}

void AudioSource::Stop() {
    if (AudioBackend* b = Backend()) {
        if (main_.id) b->Stop(main_.id);
        for (const Voice& v : shots_) b->Stop(v.id);
    }
    main_ = {};
    shots_.clear();
    pausedByCall_ = false;
}

void AudioSource::Pause() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (main_.id) b->SetPaused(main_.id, true);
    for (const Voice& v : shots_) b->SetPaused(v.id, true);
    pausedByCall_ = true;
}

void AudioSource::UnPause() {
    AudioBackend* b = Backend();
    if (!b || !pausedByCall_) return;
    pausedByCall_ = false;
    if (pausedByFocus_) return;  // resumes with the app
    if (main_.id) b->SetPaused(main_.id, false);
    for (const Voice& v : shots_) b->SetPaused(v.id, false);
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = Backend();
    if (!b) return false;
    if (main_.id && b->State(main_.id) == VoiceState::Playing) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Voice& v) { return b->State(v.id) == VoiceState::Playing; });
}

void AudioSource::Forget() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (main_.id && b->State(main_.id) == VoiceState::Gone) main_ = {};
    std::erase_if(shots_, [&](const Voice& v) { return b->State(v.id) == VoiceState::Gone; });
}

void AudioSource::SyncVolumes() {
    if (volume == syncedVolume_ && mute == syncedMute_) return;
    syncedVolume_ = volume;
    syncedMute_ = mute;
    AudioBackend* b = Backend();
    if (!b) return;
    // Each voice keeps its own scale: at volume 0.5 the clip plays at 0.5 and a shot of scale 0.5
    // at 0.25.
    if (main_.id) b->SetVolume(main_.id, EffectiveVolume(main_.scale));
    for (const Voice& v : shots_) b->SetVolume(v.id, EffectiveVolume(v.scale));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
    // After routines and tweens, so a fade's volume of this frame is heard this frame.
    Forget();
    SyncVolumes();
}

void AudioSource::OnApplicationPause(bool paused) {
    AudioBackend* b = Backend();
    // A repeated notice of the same state changes nothing.
    if (!b || paused == pausedByFocus_) return;
    pausedByFocus_ = paused;
    // Voices paused by call stay paused when the app returns, until UnPause.
    if (!paused && pausedByCall_) return;
    if (main_.id) b->SetPaused(main_.id, paused);
    for (const Voice& v : shots_) b->SetPaused(v.id, paused);
}

}  // namespace engine
