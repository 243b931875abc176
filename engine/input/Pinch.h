#pragma once
// A whole two-finger pinch fed to the input state at once, with frame breaks
// between its steps, so that it plays out over the next frames:
//   1. the first finger lands on `centre`, so whatever is there takes the press;
//   2. it steps `span`/2 to the left as the second lands `span`/2 to the right;
//   3. over `spreadFrames` frames their distance goes from `span` to `span` x `factor`;
//   4. both lift.
// The automation driver's `pinch` and the window's desktop pinch both play it.
#include "engine/core/Math.h"

namespace engine {

class Input;

struct Pinch {
    int firstFinger = 0, secondFinger = 1;
    Vec2 centre;
    float factor = 1;  // above 1 spreads, below 1 closes
    int spreadFrames = 1;
    float span = 200;  // screen pixels between the fingers when both have landed

    // The frames it takes, from the first finger landing to both lifting.
    int frames() const { return spreadFrames + 3; }
    // Where the fingers are once the pinch has spread.
    float finalDistance() const { return span * factor; }
};

void FeedPinch(Input& input, const Pinch& pinch);

}  // namespace engine
