#pragma once
// The social-network SDK, started after a delay or failing to as its settings say.
#include <functional>

#include "sdk/core/Scheduler.h"
#include "sdk/core/Settings.h"
#include "sdk/social/Social.h"

namespace sdk::social {

class SimulatedSocial : public Social {
public:
    SimulatedSocial(SocialSettings settings, engine::Engine& engine);
    bool IsStarted() const override { return started_; }
    void Start(std::function<void()> started, std::function<void(bool)> hidden) override;
    void ActivateApp() override;

    int Activations() const { return activations_; }
    // The SDK covering (false) or uncovering (true) the game, as a dialog of its own would.
    void SimulateHide(bool gameShown);

private:
    SocialSettings settings_;
    Scheduler scheduler_;
    bool starting_ = false, started_ = false;
    int activations_ = 0;
    std::function<void(bool)> hidden_;
};

}  // namespace sdk::social
