#pragma once
// What the audio sources started and stopped, in order: kept by whichever
// backend plays (the device or the null one), so a test or the automation
// driver's `sounds` sees the same thing headless and in the window.
//
//   for (const SoundEvent& e : AudioSystem::Current()->backend().record().Take()) ...
//
// A clip that plays to its end leaves no stop: only stops the game asked for
// (a source stopped, a new clip cutting off the last one) are recorded.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

// Which mix a source plays into. Sources are effects unless their template says
// "channel": "music".
enum class AudioChannel { Effect, Music };

template <>
struct EnumNames<AudioChannel> {
    static constexpr std::pair<AudioChannel, const char*> values[] = {{AudioChannel::Effect, "effect"},
                                                                      {AudioChannel::Music, "music"}};
};

struct SoundEvent {
    enum class Kind { Start, Stop };
    Kind kind = Kind::Start;
    std::string clip;  // resource path
    AudioChannel channel = AudioChannel::Effect;
    float volume = 1;  // as heard: at the start, or just before the stop (0 while muted)
    bool loop = false;
    bool oneShot = false;  // mixed over what its source plays
    double at = 0;         // game time in seconds (engine::Time::time())
};

class SoundRecord {
public:
    // A game left running for hours without anyone reading keeps only the latest.
    static constexpr std::size_t kMaxKept = 10000;

    void Add(SoundEvent event);
    // The events since the last Take, oldest first; they are then forgotten.
    std::vector<SoundEvent> Take();
    // The events since the last Take, without taking them.
    const std::deque<SoundEvent>& events() const { return events_; }
    // Events dropped for kMaxKept since the last Take.
    std::size_t dropped() const { return dropped_; }
    void Clear();

private:
    std::deque<SoundEvent> events_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
