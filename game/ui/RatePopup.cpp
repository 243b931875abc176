/*
 * Runs the rating card from opening to closing. Opening resets the stars and both buttons, grows
 * the card and fades in the shared panel behind it; a star tap then either brings up the rate
 * button or closes the card. OnClose is the common way out and undoes the panel fade, so each
 * OnOpen needs its OnClose.
 */
#include "game/ui/RatePopup.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/TaskUtil.h"
#include "game/services/Bridge.h"
#include "game/ui/RateController.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(RatePopup);

namespace {
void SetScale(const engine::Ref<engine::SceneObject>& object, float scale) {
    if (engine::SceneObject* o = object.get()) {
        // A tween still running on this transform would overwrite the scale set below, so it is
        // stopped first.
        engine::Tweens::KillTweensOf(&o->transform());
        o->transform().setLocalScale({scale, scale, scale});
    }
}
void TweenScale(const engine::Ref<engine::SceneObject>& object, float scale, float duration,
                engine::Ease ease = engine::Ease::OutQuad) {
    if (engine::SceneObject* o = object.get())
        engine::Tweens::Scale(o->transform(), scale, duration).SetEase(ease).SetLink(o->ref());
}
}  // namespace

void RatePopup::SetUp() {
    for (const auto& star : _starButtons)
        if (engine::ui::Image* s = star.get()) s->sprite = _starOff;
    SetScale(_btnX, 0);
    SetScale(_btnRate, 0);
}

void RatePopup::OnOpen() {
    SetUp();
    gameObject().SetActive(true);
    // The card grows from the scale 0 that OnClose left behind; SetUp resets only the stars and
    // the two buttons.
    TweenScale(_container, 1, 0.5f, engine::Ease::OutBack);
    // The close button comes late, so the stars are looked at first.
    engine::Ref<engine::SceneObject> close = _btnX;
    TaskUtil::Delay(this, [close] { TweenScale(close, 1, 0.25f); }, 1.0f);
    UIController::Instance()->FadeInPanel();
}

void RatePopup::OnStarClicked(const engine::ui::Image* star) {
    for (const auto& s : _starButtons)
        if (engine::ui::Image* image = s.get()) image->sprite = _starOff;
    int number = 0;
    // Lights stars from the first up to the tapped one and stops there: tapping the third lights
    // indexes 0 to 2 and gives number 3. For a star that is not in the list, number stays 0 and
    // neither branch below runs.
    for (std::size_t i = 0; i < _starButtons.size() && number == 0; ++i) {
        engine::ui::Image* image = _starButtons[i].get();
        if (!image) continue;
        image->sprite = _starOn;
        if (image == star) number = static_cast<int>(i) + 1;
    }
    if (number >= 4) {
        TweenScale(_btnRate, 1.25f, 0.25f);
    } else if (number >= 1) {
        engine::Ref<RatePopup> self = ref<RatePopup>();
        // The short wait lets the player see the lit stars before the card goes.
        TaskUtil::Delay(this, [self] {
            if (RatePopup* p = self.get()) p->OnClose();
        }, 0.3f);
    }
}

void RatePopup::OnStarNumberClicked(int number) {
    // The range is tested before the list is indexed, so `number - 1` stays within it; an empty
    // star slot is refused as well.
    if (number < 1 || number > static_cast<int>(_starButtons.size()) || !_starButtons[number - 1].get()) {
        engine::Log::Warning("The rating card has no star " + std::to_string(number));
        return;
    }
    OnStarClicked(_starButtons[static_cast<std::size_t>(number - 1)].get());
}

void RatePopup::OnRateButtonClick() {
    engine::Log::Warning("Rate");
    // The flag is stored before the store page opens, so it counts even if the player does not
    // come back to the game.
    RateController::HasRate(true);
    if (Bridge* bridge = Bridge::Instance()) bridge->OpenRate();
    OnClose();
}

void RatePopup::OnClose() {
    UIController::Instance()->FadeOutPanel();
    SetScale(_btnX, 0);
    SetScale(_btnRate, 0);
    // Back to 0, which also stops an opening tween still under way.
    SetScale(_container, 0);
    gameObject().SetActive(false);
}
