#pragma once
// The buttons of the win and lose popups pop in one after another.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"

namespace popup {

// Each button grows to full size in 0.25 s, 0.25 s after the one before.
engine::Routine PopInButtons(std::vector<engine::Ref<engine::Transform>> buttons);

// What closing either popup resets: content alpha, the level area, the buttons.
void ResetOnClose(engine::SceneObject& popup, engine::AlphaTarget* container,
                  const engine::Ref<engine::SceneObject>& levelArea,
                  const std::vector<engine::Ref<engine::Transform>>& buttons);

}  // namespace popup
