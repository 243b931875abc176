#include "game/foundation/Utility.h"

// The interface canvas answers this once it is part of the engine; until
// then nothing of the interface can be under the finger.
bool Utility::CheckTouchUI() { return false; }
