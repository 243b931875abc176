#pragma once
// Shows one set of objects while a toggle is on and another while it is off.
#include <vector>

#include "engine/ui/Toggle.h"

class UIToggle : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> _toggle;
    std::vector<engine::Ref<engine::SceneObject>> _objsOn, _objsOff;

    engine::ui::Toggle* Toggle() const { return _toggle.get(); }
    void OnToggleChange();
    // Sets the toggle as a tap would, so its change handlers run.
    void IsOn(bool on);

    static void Describe(engine::TypeInfo<UIToggle>& t) {
        t.Field("_toggle", &UIToggle::_toggle)
            .Field("_objsOn", &UIToggle::_objsOn)
            .Field("_objsOff", &UIToggle::_objsOff)
            .Method("OnToggleChange", &UIToggle::OnToggleChange)
            .Method("IsOn", &UIToggle::IsOn);
    }
};
