/*
 * Queues a whole two-finger pinch in one call; the frame breaks spread its steps over later
 * frames.
 */
#include "engine/input/Pinch.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

void FeedPinch(Input& input, const Pinch& p) {
    auto at = [&](float distance, int finger) {
        return p.centre + Vec2(finger == p.firstFinger ? -distance / 2 : distance / 2, 0);
    };
    input.FeedTouchDown(p.firstFinger, p.centre);
    input.FeedFrameBreak();
    input.FeedTouchMove(p.firstFinger, at(p.span, p.firstFinger));
    input.FeedTouchDown(p.secondFinger, at(p.span, p.secondFinger));
    input.FeedFrameBreak();
    // At least one step, so a spreadFrames of 0 still reaches the final distance.
    const int frames = std::max(1, p.spreadFrames);
    float distance = p.span;
    for (int f = 1; f <= frames; ++f) {
        // Scaled from the starting span, not the previous distance: span 200, factor 2 and 4
        // frames give 250, 300, 350, 400.
        distance = p.span * Lerp(1.0f, p.factor, static_cast<float>(f) / static_cast<float>(frames));
        input.FeedTouchMove(p.firstFinger, at(distance, p.firstFinger));
        input.FeedTouchMove(p.secondFinger, at(distance, p.secondFinger));
        input.FeedFrameBreak();
    }
    input.FeedTouchUp(p.firstFinger, at(distance, p.firstFinger));
    input.FeedTouchUp(p.secondFinger, at(distance, p.secondFinger));
}

}  // namespace engine
