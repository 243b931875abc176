/*
 * Copies a toggle's on or off state to two object lists, activating one and deactivating the
 * other, and passes over empty references.
 */
#include "game/ui/UIToggle.h"

ENGINE_COMPONENT(UIToggle);

void UIToggle::OnToggleChange() {
    engine::ui::Toggle* t = _toggle.get();
    if (!t) return;
    const bool on = t->isOn();
    for (const auto& o : _objsOn)
        if (engine::SceneObject* obj = o.get()) obj->SetActive(on);
    for (const auto& o : _objsOff)
        if (engine::SceneObject* obj = o.get()) obj->SetActive(!on);
}

void UIToggle::IsOn(bool on) {
    if (engine::ui::Toggle* t = _toggle.get()) t->SetIsOn(on);
}
