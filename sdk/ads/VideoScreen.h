#pragma once
// The rewarded video being shown: full screen, with a countdown and a close
// button. The window draws it from State(); headless, it simply runs out.
// Closing it before the end earns nothing. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/DelayedCalls.h"

namespace engine {
class Engine;
}

namespace sdk::ads {

class VideoScreen {
public:
    static constexpr const char* kTitle = "Rewarded video";
    struct State {
        std::string title;
        float length = 0;
        float secondsLeft = 0;
        bool closable = true;
    };

    explicit VideoScreen(engine::Engine& engine);
    ~VideoScreen();

    // Starts a video of `length` seconds that ends by itself after
    // `endsAfter` (a viewer who gives up closes it early). `ended(true)` when it
    // ran to its end, `ended(false)` when it was closed. False when one is showing.
    bool Begin(float length, float endsAfter, std::function<void(bool watchedToEnd)> ended);
    std::optional<State> Showing() const;
    // The close button.
    void Close();

private:
    void End(bool watchedToEnd);
    engine::Engine& engine_;
    bool showing_ = false;
    double startedAt_ = 0;
    float length_ = 0;
    engine::DelayedCalls::Id timer_ = 0;
    std::function<void(bool)> ended_;
};

}  // namespace sdk::ads
