#pragma once
// A button: a click (a press released on it) runs `onClick` while it is
// interactable. A subclass that wants its own press feedback overrides
// OnPointerClick and calls Button::OnPointerClick to hand the click on.
#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    EventList onClick;

    void OnPointerClick(const UiPointerEvent& e) override;
    // What a click does, without the pointer: runs `onClick` when interactable.
    void Click();

    static void Describe(TypeInfo<Button>& t) {
        t.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick)
            .Method("SetInteractable", &Button::SetInteractable)
            .Method("Click", &Button::Click);
    }
};

}  // namespace engine::ui
