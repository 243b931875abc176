/*
 * Chains two unscaled tweens for the pop and keeps isAnimRun_ set from the click until the second
 * one ends, so a click in between adds neither sound nor tween.
 */
#include "game/ui/BaseButton.h"

#include "engine/tween/Tweens.h"
#include "game/ui/SoundManager.h"

ENGINE_COMPONENT(BaseButton);

void BaseButton::PressFeedback() {
    if (isAnimRun_) return;
    if (isSound)
        if (SoundManager* sound = SoundManager::Existing()) sound->PlayAudioClip(sound->mainButton);
    isAnimRun_ = true;
    // Read only while no pop runs: a scale taken mid-pop would become the new resting size. At
    // percentScale 105, a scale of 1 goes to 1.05 and back.
    const engine::Vec3 s = transform().localScale();
    const engine::Vec3 pressed{s.x * percentScale / 100, s.y * percentScale / 100, 0};
    engine::Ref<BaseButton> self = ref<BaseButton>();
    engine::Tweens::Scale(transform(), pressed, 0.05f).SetUnscaled().OnComplete([self, s] {
        BaseButton* b = self.get();
        if (!b) return;
        engine::Tweens::Scale(b->transform(), s, 0.05f).SetUnscaled().OnComplete([self] {
            if (BaseButton* again = self.get()) again->isAnimRun_ = false;
        });
    });
}

void BaseButton::OnPointerClick(const engine::ui::UiPointerEvent& e) {
    PressFeedback();
    // The listeners run on every click, also during the pop.
    engine::ui::Button::OnPointerClick(e);
}
