#pragma once
#include "app/PointerInput.h"

namespace app {
// Turns the window's mouse into fingers on the engine's input state: the left
// button is the finger, Ctrl+drag adds a second finger mirrored about the
// press point, and each wheel step is a small pinch around the pointer.
void ConnectMouseToInput();
// One pointer change, fed to the running engine's input (exposed for tests).
void FeedPointerChange(const PointerState& before, const PointerState& now);
}  // namespace app
