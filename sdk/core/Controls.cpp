/*
 * Holds the queue of ad outcomes, the remote values and the sent events behind one mutex; each
 * method locks for its own call, and the getters return copies. Outcomes leave the queue from the
 * front, either through TakeAdOutcome or, for a NoFill, through NoteReadinessAsked followed by
 * EndFrame.
 */
#include "sdk/core/Controls.h"

namespace sdk {

const char* AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Reward: return "reward";
        case AdOutcome::Skip: return "skip";
        case AdOutcome::Fail: return "fail";
        case AdOutcome::NoFill: return "nofill";
    }
    return "reward";
}

// Matches exactly, case included, so "Reward" gives nullopt.
std::optional<AdOutcome> ParseAdOutcome(const std::string& text) {
    for (AdOutcome o : {AdOutcome::Reward, AdOutcome::Skip, AdOutcome::Fail, AdOutcome::NoFill})
        if (text == AdOutcomeName(o)) return o;
    return std::nullopt;
}

void Controls::QueueAdOutcome(AdOutcome outcome, int count) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) outcomes_.push_back(outcome);
}

std::optional<AdOutcome> Controls::PeekAdOutcome() const {
    std::lock_guard lock(mutex_);
    if (outcomes_.empty()) return std::nullopt;
    return outcomes_.front();
}

std::optional<AdOutcome> Controls::TakeAdOutcome() {
    std::lock_guard lock(mutex_);
    if (outcomes_.empty()) return std::nullopt;
    const AdOutcome o = outcomes_.front();
    outcomes_.pop_front();
    return o;
}

std::size_t Controls::QueuedAdOutcomes() const {
    std::lock_guard lock(mutex_);
    return outcomes_.size();
}

void Controls::NoteReadinessAsked() {
    std::lock_guard lock(mutex_);
    // Only sets a flag, so several queries in one frame can see the same NoFill and use up just
    // one entry.
    if (!outcomes_.empty() && outcomes_.front() == AdOutcome::NoFill) readinessAsked_ = true;
}

void Controls::EndFrame() {
    std::lock_guard lock(mutex_);
    // The front is checked again because TakeAdOutcome may have removed the NoFill since. With
    // NoFill, Reward queued and readiness asked, this leaves Reward for the next frame.
    if (readinessAsked_ && !outcomes_.empty() && outcomes_.front() == AdOutcome::NoFill) outcomes_.pop_front();
    readinessAsked_ = false;
}

void Controls::SetRemoteValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    // Replaces in place, so a key occurs once and keeps its first position.
    for (auto& [k, v] : remote_)
        if (k == key) {
            v = value;
            return;
        }
    remote_.emplace_back(key, value);
}

std::vector<std::pair<std::string, std::string>> Controls::RemoteValues() const {
    std::lock_guard lock(mutex_);
    return remote_;
}

void Controls::RecordEvent(SentEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<SentEvent> Controls::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace sdk
