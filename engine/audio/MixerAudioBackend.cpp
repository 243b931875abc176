/*
 * Plays clips on SDL2_mixer channels and tracks who owns each one. A successful start writes a new
 * voice id into the owners_ slot of its channel, and later calls search owners_ for that id. An id
 * whose slot was zeroed or overwritten matches nothing, so calls on it have no effect. Decoded
 * chunks stay in chunks_ until the destructor.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
// Rounds to the mixer's 0 to 128 scale: 0.5 gives 64. The clamp matters below zero too, as
// Mix_Volume treats a negative value as a query and changes nothing.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        // Undoes the two steps that had succeeded, so a failed Open leaves audio shut down.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    // One slot per channel actually allocated; 0 marks a free one, which is why ids start at 1.
    b->owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks it reads are freed, and the chunks go while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.path());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(clip.file().c_str(), "rb"), 1);
    if (!chunk) Log::Error("Audio clip '" + clip.path() + "' cannot be decoded: " + Mix_GetError());
    chunks_.emplace(clip.path(), chunk);  // a failure is reported once
    return chunk;
}

VoiceId MixerAudioBackend::StartVoice(const AudioClip& clip, const PlayRequest& r) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(owners_.size()) < kMaxChannels) {
        // Doubles the channels, 32 to 64 and so on up to 256; voices already playing keep their
        // channels and slots.
        owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(owners_.size()) * 2)), 0);
        channel = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) {
        Log::Warning("Audio clip '" + clip.path() + "' not played: every mixer channel is busy");
        return 0;
    }
    // A channel keeps the volume of its previous voice, so it is set for each start.
    Mix_Volume(channel, MixVolume(r.volume));
    const VoiceId id = next_++;
    owners_[static_cast<std::size_t>(channel)] = id;
    return id;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    // Zero would otherwise match the first free slot and act on a channel nobody owns.
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] == voice) return static_cast<int>(i);
    return -1;
}

void MixerAudioBackend::StopVoice(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owners_[static_cast<std::size_t>(ch)] = 0;
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void MixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

VoiceState MixerAudioBackend::State(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    // A channel another voice took over, or one that ran out, no longer plays this voice.
    if (ch < 0 || !Mix_Playing(ch)) return VoiceState::Gone;
    // Mix_Playing counts paused channels as playing, so the pause has to be asked for separately.
    return Mix_Paused(ch) ? VoiceState::Paused : VoiceState::Playing;
}

}  // namespace engine
