#pragma once
// A toggle, and a group that keeps at most one of its toggles on (exactly one
// unless `allowSwitchOff`). A tap flips the toggle through the same setter
// code uses, so the change handlers run either way.
#include <vector>

#include "engine/core/ValueEventList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;  // shown while on
    ValueEventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state and runs `onValueChanged`, as a tap would.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(const UiPointerEvent& e) override;

    static void Describe(TypeInfo<Toggle>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ApplyGraphic();
    bool isOn_ = true;
};

class ToggleGroup : public UiComponent {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Every toggle of the group off (even when switching off is not allowed).
    void SetAllTogglesOff();
    void SetAllTogglesOffWithoutNotify();

    static void Describe(TypeInfo<ToggleGroup>& t);

protected:
    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // `on` was switched on: every other toggle goes off.
    void NotifyToggleOn(Toggle* on, bool notify);
    // The toggle that takes over when `leaving` is switched off by code and
    // switching off is not allowed.
    Toggle* Successor(const Toggle* leaving) const;
    void SetAllOff(bool notify);
    std::vector<Ref<Toggle>> toggles_;
    bool forcingOff_ = false;
};

}  // namespace engine::ui
