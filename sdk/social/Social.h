#pragma once
// A social-network SDK: whether it has started, a start with a completion and
// a callback for when it hides the game, and app activation.
#include <functional>

namespace sdk::social {

class Social {
public:
    virtual ~Social() = default;
    virtual bool IsStarted() const = 0;
    // `started` runs on the main thread once the attempt ends (IsStarted tells how);
    // `hidden(gameShown)` whenever the SDK hides or shows the game again.
    virtual void Start(std::function<void()> started, std::function<void(bool gameShown)> hidden) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace sdk::social
