/*
 * Holds a start state that goes from idle through starting to started, or back to idle when
 * startFails is set, so that a later Start tries again. Activations count only while started.
 */
#include "sdk/social/SimulatedSocial.h"

#include "engine/core/Log.h"

namespace sdk::social {

SimulatedSocial::SimulatedSocial(SocialSettings settings, engine::Engine& engine)
    : settings_(settings), scheduler_(engine) {}

void SimulatedSocial::Start(std::function<void()> started, std::function<void(bool)> hidden) {
    // Replaced on each call, even when a start is pending or done, so SimulateHide runs the latest
    // callback.
    hidden_ = std::move(hidden);
    if (starting_ || started_) {
        if (started) scheduler_.After(0, std::move(started));
        return;
    }
    starting_ = true;
    scheduler_.After(settings_.startDelay, [this, started = std::move(started)] {
        starting_ = false;
        started_ = !settings_.startFails;
        if (started) started();
    });
}

void SimulatedSocial::ActivateApp() {
    if (!started_) {
        engine::Log::Warning("The social-network SDK was asked to report activation before it started");
        return;
    }
    ++activations_;
}

void SimulatedSocial::SimulateHide(bool gameShown) {
    if (hidden_) hidden_(gameShown);
}

}  // namespace sdk::social
