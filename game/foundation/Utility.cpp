#include "game/foundation/Utility.h"

#include "engine/ui/UiSystem.h"

// The interface's own raycast: every element under the pointer's current position.
bool Utility::CheckTouchUI() { return engine::ui::IsPointerOverUI(); }
