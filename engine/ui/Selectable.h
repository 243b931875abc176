#pragma once
// The base of the interface's controls (button, toggle): whether it answers,
// and the pointer-click handler the interface's event system calls.
#include "engine/core/TypeInfo.h"
#include "engine/ui/UiComponent.h"

namespace engine::ui {

// A pointer event of the interface, in screen pixels.
struct UiPointerEvent {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the previous event of the same press
};

class Selectable : public UiComponent {
public:
    bool interactable = true;

    // Interactable, active and enabled, and no canvas group above says otherwise.
    bool IsInteractable() const;
    void SetInteractable(bool v) { interactable = v; }

    // A press that was released on this control.
    virtual void OnPointerClick(const UiPointerEvent&) {}
};

}  // namespace engine::ui
