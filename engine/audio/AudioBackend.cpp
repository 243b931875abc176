/*
 * Wraps the virtual voice calls with bookkeeping: each started voice gets a map entry, from which
 * its later stop line in the record is written.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/Time.h"

namespace engine {

VoiceId AudioBackend::Play(const AudioClip& clip, const PlayRequest& r) {
    const VoiceId id = StartVoice(clip, r);
    // A voice that could not start leaves neither an entry nor a start line.
    if (!id) return 0;
    sounding_[id] = Sounding{clip.path(), r.channel, r.volume, r.loop, r.oneShot};
    record_.Add(SoundEvent{SoundEvent::Kind::Start, clip.path(), r.channel, r.volume, r.loop, r.oneShot, Time::time()});
    return id;
}

void AudioBackend::Stop(VoiceId voice) {
    auto it = sounding_.find(voice);
    // A voice that already ran out was not stopped by anyone: no line for it.
    if (it != sounding_.end() && State(voice) != VoiceState::Gone) {
        const Sounding& s = it->second;
        record_.Add(SoundEvent{SoundEvent::Kind::Stop, s.clip, s.channel, s.volume, s.loop, s.oneShot, Time::time()});
    }
    if (it != sounding_.end()) sounding_.erase(it);
    StopVoice(voice);
}

void AudioBackend::SetVolume(VoiceId voice, float volume) {
    // Keeps the stop line current: started at 1 and faded to 0.4, it reports 0.4.
    if (auto it = sounding_.find(voice); it != sounding_.end()) it->second.volume = volume;
    SetVoiceVolume(voice, volume);
}

void AudioBackend::Update(float unscaledDelta) {
    // Advancing first lets voices that end in this step be dropped now.
    Advance(unscaledDelta);
    std::erase_if(sounding_, [this](const auto& entry) { return State(entry.first) == VoiceState::Gone; });
}

}  // namespace engine
