/*
 * Queues sound events up to a fixed limit, dropping and counting the oldest beyond it; Take moves
 * them all out and resets the count.
 */
#include "engine/audio/SoundRecord.h"

namespace engine {

void SoundRecord::Add(SoundEvent event) {
    if (events_.size() >= kMaxKept) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(event));
}

std::vector<SoundEvent> SoundRecord::Take() {
    std::vector<SoundEvent> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    Clear();
    return out;
}

void SoundRecord::Clear() {
    events_.clear();
    dropped_ = 0;
}

}  // namespace engine
