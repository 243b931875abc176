/*
 * Imitates playback by keeping a list of voices and the clip time each has left. Advance counts
 * that time down and erases finished voices; the other calls look a voice up by id, so an erased
 * one reads as Gone.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioBackend::StartVoice(const AudioClip& clip, const PlayRequest& r) {
    Voice v;
    v.id = next_++;
    v.clip = clip.path();
    v.volume = r.volume;
    v.pitch = r.pitch;
    v.loop = r.loop;
    v.oneShot = r.oneShot;
    v.remaining = clip.length();
    voices_.push_back(v);
    return v.id;
}

void NullAudioBackend::StopVoice(VoiceId voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    for (Voice& v : voices_)
        if (v.id == voice) v.paused = paused;
}

void NullAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    if (!v) return VoiceState::Gone;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

void NullAudioBackend::Advance(float unscaledDelta) {
    // A negative step counts as zero, so the clock never runs back.
    const double dt = std::max(0.0f, unscaledDelta);
    clock_ += dt;
    // A 2 s clip at pitch 2 lasts 1 s. The 0.01 floor lets a voice with zero or negative pitch
    // still end.
    for (Voice& v : voices_)
        if (!v.paused && !v.loop) v.remaining -= dt * std::max(0.01f, v.pitch);
    // The small tolerance absorbs rounding left over from many subtractions.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 1e-9; });
}

}  // namespace engine
