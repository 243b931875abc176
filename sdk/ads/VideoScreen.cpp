/*
 * Times one simulated video at a time with a delayed call and tells whoever began it whether it
 * was watched to the end. The timer and Close both finish through End.
 */
#include "sdk/ads/VideoScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sdk::ads {

VideoScreen::VideoScreen(engine::Engine& engine) : engine_(engine) {}

// Keeps the delayed call from reaching a destroyed screen; the ended handler is not called.
VideoScreen::~VideoScreen() {
    if (timer_) engine_.delayedCalls().Cancel(timer_);
}

bool VideoScreen::Begin(float length, float endsAfter, std::function<void(bool)> ended) {
    if (showing_) return false;
    showing_ = true;
    startedAt_ = engine::Time::time();
    length_ = length;
    ended_ = std::move(ended);
    const bool toEnd = endsAfter >= length;
    timer_ = engine_.delayedCalls().Add(std::min(endsAfter, length), [this, toEnd] {
        timer_ = 0;
        End(toEnd);
    });
    return true;
}

std::optional<VideoScreen::State> VideoScreen::Showing() const {
    if (!showing_) return std::nullopt;
    const float elapsed = static_cast<float>(engine::Time::time() - startedAt_);
    return State{kTitle, length_, std::max(0.0f, length_ - elapsed), true};
}

void VideoScreen::Close() {
    if (!showing_) return;
    if (timer_) engine_.delayedCalls().Cancel(timer_);
    timer_ = 0;
    End(false);
}

void VideoScreen::End(bool watchedToEnd) {
    showing_ = false;
    // The state is cleared and the handler moved out before the call, so the handler can begin
    // another video at once.
    auto ended = std::move(ended_);
    ended_ = nullptr;
    if (ended) ended(watchedToEnd);
}

}  // namespace sdk::ads
