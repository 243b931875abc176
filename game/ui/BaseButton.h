#pragma once
// The interface's button: a press plays the click sound and a small pop of
// the button's scale, then hands the click on to its listeners.
#include "engine/ui/Button.h"

class BaseButton : public engine::ui::Button {
public:
    float percentScale = 105;
    bool isSound = true;

    void OnPointerClick(const engine::ui::UiPointerEvent& e) override;
    bool isAnimRun() const { return isAnimRun_; }

    static void Describe(engine::TypeInfo<BaseButton>& t) {
        t.Inherit<engine::ui::Button>().Field("percentScale", &BaseButton::percentScale).Field("isSound", &BaseButton::isSound);
    }

private:
    void PressFeedback();
    bool isAnimRun_ = false;
};
