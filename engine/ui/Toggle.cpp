/*
 * Keeps a toggle's state, its graphic and its group in step. Clicks, the public setters and the
 * group's own changes all go through Toggle::Set, which tells the group when a toggle goes on; the
 * group answers by calling Set(false) on the others. Toggles join the group's list when enabled
 * and leave it when disabled, and the order of that list decides which toggle is kept or takes
 * over.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

ENGINE_COMPONENT(Toggle);
ENGINE_COMPONENT(ToggleGroup);

void Toggle::Describe(TypeInfo<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_)
        .Field("interactable", &Toggle::interactable)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Method("SetInteractable", &Toggle::SetInteractable);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.get()) g->Register(this);
    ApplyGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.get()) old->Unregister(this);
    group = g ? g->ref<ToggleGroup>() : Ref<ToggleGroup>();
    // An inactive toggle only stores the group here; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        // A toggle that joins while on wins over the one already on in the group.
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

// The group check matters because Set would otherwise accept the change and pass the on state to
// the next toggle in the group.
void Toggle::OnPointerClick(const UiPointerEvent&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group.get();
    // A tap on the one toggle that is on in a group that must keep one on does nothing.
    if (isOn_ && g && g->isActiveAndEnabled() && !g->allowSwitchOff && isActiveAndEnabled()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the current state again runs no handlers and does not reach the group.
    if (isOn_ == on) return;
    ToggleGroup* g = group.get();
    // The group's rules bind only while both the toggle and the group are active and enabled;
    // otherwise the toggle acts as if it stood alone.
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    Toggle* successor = nullptr;
    if (!on && grouped && !g->allowSwitchOff && !g->forcingOff_) {
        // Keep one on: switching the last one off hands "on" to another toggle of the group.
        bool otherOn = false;
        for (auto& r : g->toggles_)
            if (Toggle* t = r.get(); t && t != this && t->isOn_ && t->isActiveAndEnabled()) otherOn = true;
        if (!otherOn) {
            successor = g->Successor(this);
            if (!successor) return;  // the only toggle of the group stays on
        }
    }
    // Written before the group is told. When B goes on while A is on, A's Set(false) finds B
    // already on and so looks for no successor.
    isOn_ = on;
    ApplyGraphic();
    if (on && grouped) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
    // Comes last, when this toggle is already off, so the successor's own notification has nothing
    // to switch off here. This toggle's handlers run before the successor's.
    if (successor) successor->Set(true, notify);
}

void Toggle::ApplyGraphic() {
    if (Graphic* gr = graphic.get()) gr->setEnabled(isOn_);
}

void ToggleGroup::Describe(TypeInfo<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff).Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

// Both OnEnable and SetGroup may register a toggle, so one already listed is left in its place.
void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    toggles_.push_back(t->ref<Toggle>());
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::Start() {
    // Start valid: exactly one on (the first that is on, else the first), unless switching off is allowed.
    Toggle* keep = nullptr;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isActiveAndEnabled() && t->isOn_) {
            keep = t;
            break;
        }
    if (!keep && !allowSwitchOff)
        for (auto& r : toggles_)
            if (Toggle* t = r.get(); t && t->isActiveAndEnabled()) {
                keep = t;
                break;
            }
    // Set returns early for a toggle that is already on, so in that case the group is notified
    // directly to switch the others off.
    if (keep && !keep->isOn_)
        keep->Set(true, true);
    else if (keep)
        NotifyToggleOn(keep, true);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn_ && t->isActiveAndEnabled()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn_ && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Iterates over a copy because Set can run change handlers, and those may register or
    // unregister toggles.
    const auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.get(); t && t != on && t->isOn_) t->Set(false, notify);
}

Toggle* ToggleGroup::Successor(const Toggle* leaving) const {
    const std::size_t n = toggles_.size();
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (toggles_[i].get() == leaving) at = i;
    // Searches onward from the leaving toggle and wraps round: with three toggles and the last one
    // leaving, it tries index 0, then 1.
    for (std::size_t k = 1; k < n; ++k)
        if (Toggle* t = toggles_[(at + k) % n].get(); t && t != leaving && t->isActiveAndEnabled()) return t;
    return nullptr;
}

void ToggleGroup::SetAllOff(bool notify) {
    // Suspends the keep-one-on rule in Set. Without it, switching off the last toggle would turn
    // another one on.
    forcingOff_ = true;
    const auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.get()) t->Set(false, notify);
    forcingOff_ = false;
}

void ToggleGroup::SetAllTogglesOff() { SetAllOff(true); }
void ToggleGroup::SetAllTogglesOffWithoutNotify() { SetAllOff(false); }

}  // namespace engine::ui
