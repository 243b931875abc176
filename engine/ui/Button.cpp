/*
 * Runs `onClick` for pointer clicks and direct calls alike, while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

ENGINE_COMPONENT(Button);

void Button::OnPointerClick(const UiPointerEvent&) { Click(); }

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
