#pragma once
// What a test or the automation driver tells the simulated services, and what
// they have sent so far. It outlives a restart of the game, as the queued ad
// outcomes must. Safe to use from any thread.
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// How a shown rewarded video ends: the viewer earns the reward, closes it early,
// it fails to show, or no network has an ad at all.
enum class AdOutcome { Reward, Skip, Fail, NoFill };
const char* AdOutcomeName(AdOutcome outcome);
std::optional<AdOutcome> ParseAdOutcome(const std::string& text);

struct SentEvent {
    std::string name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
};

class Controls {
public:
    // Ad outcomes, first queued first used.
    void QueueAdOutcome(AdOutcome outcome, int count = 1);
    std::optional<AdOutcome> PeekAdOutcome() const;
    std::optional<AdOutcome> TakeAdOutcome();
    std::size_t QueuedAdOutcomes() const;

    // A queued "no fill" makes every network report no ad until one rewarded
    // request has found none: the frame in which readiness was asked ends it.
    void NoteReadinessAsked();
    void EndFrame();

    // Values the remote-configuration service will deliver, over its own source.
    void SetRemoteValue(const std::string& key, const std::string& value);
    std::vector<std::pair<std::string, std::string>> RemoteValues() const;

    void RecordEvent(SentEvent event);
    std::vector<SentEvent> Events() const;

    // The reachability the game sees; nullopt follows the interfaces.
    std::optional<bool> network;

private:
    mutable std::mutex mutex_;
    std::deque<AdOutcome> outcomes_;
    bool readinessAsked_ = false;
    std::vector<std::pair<std::string, std::string>> remote_;
    std::vector<SentEvent> events_;
};

}  // namespace sdk
