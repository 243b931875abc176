/*
 * Plays the staggered entrance of a popup's buttons and returns a closed popup to its starting
 * state, including the zero scale from which PopInButtons grows them.
 */
#include "game/ui/PopupButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace popup {

engine::Routine PopInButtons(std::vector<engine::Ref<engine::Transform>> buttons) {
    for (const auto& button : buttons) {
        if (engine::Transform* t = button.get()) engine::Tweens::Scale(*t, engine::Vec3{1, 1, 1}, 0.25f);
        // The wait also runs for an empty reference, so a missing button leaves a gap in the
        // sequence.
        co_await engine::Wait(0.25f);
    }
}

void ResetOnClose(engine::SceneObject& popup, engine::AlphaTarget* container,
                  const engine::Ref<engine::SceneObject>& levelArea,
                  const std::vector<engine::Ref<engine::Transform>>& buttons) {
    if (container) container->SetAlpha(0);
    if (engine::SceneObject* area = levelArea.get()) {
        // A tween still running would overwrite the scale and position set next.
        engine::Tweens::KillTweensOf(&area->transform());
        area->transform().setLocalScale({1, 1, 1});
        area->transform().setLocalPosition({0, 0, 0});
    }
    for (const auto& button : buttons)
        if (engine::Transform* t = button.get()) t->setLocalScale({0, 0, 0});
    popup.SetActive(false);
}

}  // namespace popup
