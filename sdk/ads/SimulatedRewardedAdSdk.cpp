/*
 * Plays the part of a rewarded-ad SDK with timers, a seeded random source and a shared video
 * screen. Start moves the phase on, LoadRewarded takes a unit from None through Loading to Loaded,
 * and ShowRewarded uses the ad up and puts the unit back to None. Delayed steps run through the
 * scheduler, and their results leave through Raise, which picks the thread for the handlers. The
 * mutex guards the phase, the unit states, the load count and the handlers; state is updated under
 * it before the matching event is raised, so a handler sees the new state.
 */
#include "sdk/ads/SimulatedRewardedAdSdk.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"

namespace sdk::ads {

// The parameter name is moved from in the first initialiser, so the thread is given the member
// name_, which is declared earlier and already filled.
SimulatedRewardedAdSdk::SimulatedRewardedAdSdk(std::string name, AdNetworkSettings settings, engine::Engine& engine,
                                               std::shared_ptr<Controls> controls, VideoScreen& screen,
                                               std::uint64_t seed)
    : name_(std::move(name)),
      settings_(std::move(settings)),
      controls_(std::move(controls)),
      screen_(screen),
      scheduler_(engine),
      thread_(name_),
      random_(seed) {}

void SimulatedRewardedAdSdk::SetEvents(RewardedAdEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

void SimulatedRewardedAdSdk::SetEventsOnMainThread(bool onMainThread) {
    std::lock_guard lock(mutex_);
    eventsOnMainThread_ = onMainThread;
}

// The handlers are copied under the lock and called after it is released. The mutex is not
// recursive, so a handler that called LoadRewarded or IsStarted with the lock held would deadlock.
void SimulatedRewardedAdSdk::Raise(const std::function<void(const RewardedAdEvents&)>& fn) {
    RewardedAdEvents events;
    bool onMain = false;
    {
        std::lock_guard lock(mutex_);
        events = events_;
        onMain = eventsOnMainThread_;
    }
    if (onMain)
        fn(events);
    else
        thread_.Run([&] { fn(events); });
}

// The app id is not used. Only an idle SDK starts, so a second call raises no event, and a failed
// start is final because nothing returns the phase to Idle.
void SimulatedRewardedAdSdk::Start(const std::string&) {
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::Idle) return;
        phase_ = Phase::Starting;
    }
    scheduler_.After(settings_.startDelay, [this] {
        const bool ok = settings_.supported && !settings_.startFails;
        {
            std::lock_guard lock(mutex_);
            phase_ = ok ? Phase::Started : Phase::Failed;
        }
        // An unsupported device takes precedence: its message is reported even when startFails is
        // set too.
        const std::string error = ok ? "" : (settings_.supported ? "simulated start failure" : "device not supported");
        Raise([&](const RewardedAdEvents& e) {
            if (e.started) e.started(ok, error);
        });
    });
}

bool SimulatedRewardedAdSdk::IsStarted() const {
    std::lock_guard lock(mutex_);
    return phase_ == Phase::Started;
}

// The callback runs directly on the caller's thread and not through Raise, so the main-thread
// setting has no effect on it.
void SimulatedRewardedAdSdk::OpenDebugTool(const std::function<void(const std::string& error)>& done) {
    // As the real tools, it needs a started SDK.
    const std::string error = IsStarted() ? "" : "the SDK has not started";
    if (error.empty()) engine::Log::Debug(name_ + ": debugging tool opened");
    if (done) done(error);
}

int SimulatedRewardedAdSdk::LoadsRequested() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

// The shift leaves 53 bits, the precision of a double, so the result is at least 0 and below 1.
// With the comparison in FinishLoad, a fill of 1 never fails and a fill of 0 never succeeds.
double SimulatedRewardedAdSdk::Draw() {
    // The top 53 bits as a fraction: the same on every standard library.
    return static_cast<double>(random_() >> 11) / static_cast<double>(1ull << 53);
}

void SimulatedRewardedAdSdk::LoadRewarded(const std::string& adUnit) {
    std::string refusal;
    {
        std::lock_guard lock(mutex_);
        // Counted before the checks, so refused and repeated requests are included.
        ++loads_;
        if (phase_ != Phase::Started) {
            refusal = "the SDK has not started";
        } else if (adUnit.empty()) {
            refusal = "no ad unit given";
        } else {
            // A unit seen for the first time is inserted with the value 0, which is None; None
            // must therefore stay the first enumerator. A request for a unit that is loading or
            // loaded ends here without an event of its own.
            UnitState& s = units_[adUnit];
            if (s != UnitState::None) return;  // one load at a time; a loaded ad stays loaded
            s = UnitState::Loading;
        }
    }
    // A refusal leaves the unit's state alone and is reported through the scheduler, as a normal
    // result is, not from inside this call.
    if (!refusal.empty()) {
        scheduler_.After(0, [this, adUnit, refusal] {
            Raise([&](const RewardedAdEvents& e) {
                if (e.loadFailed) e.loadFailed(adUnit, refusal);
            });
        });
        return;
    }
    scheduler_.After(settings_.loadDelay, [this, adUnit] { FinishLoad(adUnit); });
}

void SimulatedRewardedAdSdk::FinishLoad(const std::string& adUnit) {
    std::string error;
    // Being offline is tested first, so such a load draws no random number. With a fill of 0.8, a
    // draw of 0.75 loads the ad and 0.85 gives no fill.
    if (!engine::Reachability::IsReachable())
        error = "No network connection";
    else if (Draw() >= settings_.fill)
        error = "No fill";
    {
        std::lock_guard lock(mutex_);
        // A failed load returns to None, so a loadFailed handler can ask for the same unit again
        // at once.
        units_[adUnit] = error.empty() ? UnitState::Loaded : UnitState::None;
    }
    const double revenue = settings_.revenue;
    Raise([&](const RewardedAdEvents& e) {
        if (error.empty()) {
            if (e.loaded) e.loaded(adUnit, revenue);
        } else if (e.loadFailed) {
            e.loadFailed(adUnit, error);
        }
    });
}

bool SimulatedRewardedAdSdk::IsRewardedReady(const std::string& adUnit) {
    controls_->NoteReadinessAsked();
    // The queued outcome is only looked at, not taken, and the unit keeps its loaded ad. It hides
    // the ad from this query while it stays queued.
    if (controls_->PeekAdOutcome() == AdOutcome::NoFill) return false;
    std::lock_guard lock(mutex_);
    auto it = units_.find(adUnit);
    return it != units_.end() && it->second == UnitState::Loaded;
}

void SimulatedRewardedAdSdk::ShowRewarded(const std::string& adUnit, const std::string& placement) {
    bool loaded = false;
    {
        std::lock_guard lock(mutex_);
        auto it = units_.find(adUnit);
        loaded = it != units_.end() && it->second == UnitState::Loaded;
        // Checking and clearing under one lock means two calls cannot both show the same ad. It is
        // spent even if the show then fails, so another load is needed.
        if (loaded) it->second = UnitState::None;  // a shown ad is used up
    }
    auto fail = [this, adUnit](std::string error) {
        scheduler_.After(0, [this, adUnit, error] {
            Raise([&](const RewardedAdEvents& e) {
                if (e.showFailed) e.showFailed(adUnit, error);
            });
        });
    };
    if (!loaded) return fail("No ad is loaded for " + adUnit);
    // Reached only with a loaded ad, so a show without one leaves the queued outcome for a later
    // call.
    const AdOutcome outcome = controls_->TakeAdOutcome().value_or(settings_.showOutcome);
    if (outcome == AdOutcome::Fail) return fail("Simulated show failure");
    if (outcome == AdOutcome::NoFill) return fail("No fill");

    // The screen is main-thread state: the show begins there.
    scheduler_.After(0, [this, adUnit, placement, outcome, fail] {
        const float length = static_cast<float>(settings_.videoSeconds);
        // For a 30-second video a skip ends the show at 15 seconds, while the screen is still
        // given the full length of 30.
        const float endsAfter = outcome == AdOutcome::Skip ? length / 2 : length;
        const bool began = screen_.Begin(length, endsAfter, [this, adUnit](bool watchedToEnd) {
            // One Raise delivers the whole ending, so the reward, if earned, comes before the
            // completion report and the close.
            Raise([&](const RewardedAdEvents& e) {
                if (watchedToEnd && e.rewardEarned) e.rewardEarned(adUnit);
                if (e.showCompleted)
                    e.showCompleted(adUnit, watchedToEnd ? ShowCompletion::Completed : ShowCompletion::Skipped);
                if (e.closed) e.closed(adUnit);
            });
        });
        // A refused show raises neither displayed nor revenuePaid, so no revenue is reported for
        // it.
        if (!began) return fail("Another ad is showing");
        PaidRevenue paid;
        paid.network = settings_.networkName;
        paid.adUnit = adUnit;
        paid.placement = placement;
        paid.amount = settings_.revenue;
        // Rounds to the nearest millionth instead of cutting off, so a product that lands just
        // under a whole number is not one short: 0.0125 becomes 12500.
        paid.micros = std::llround(settings_.revenue * 1e6);
        Raise([&](const RewardedAdEvents& e) {
            if (e.displayed) e.displayed(adUnit);
            if (e.revenuePaid) e.revenuePaid(paid);
        });
    });
}

}  // namespace sdk::ads
