/*
 * Keeps a care tab's page and health gauge in step with its switch and the stored health.
 * UpdatePercent writes the health into the bar, then reads the bar back to pick the heart and the
 * number, so the three agree. ShowHidePercentText changes only the number's alpha and leaves its
 * text as it was last set.
 */
#include "game/rooms/care/TakecareToggle.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/foundation/SectionSettings.h"
#include "game/rooms/care/RoomScreenLink.h"

ENGINE_COMPONENT(TakecareToggle);

void TakecareToggle::Describe(engine::TypeInfo<TakecareToggle>& t) {
    t.Field("Toggle", &TakecareToggle::Toggle)
        .Field("_tab", &TakecareToggle::_tab)
        .Field("_healthIcon", &TakecareToggle::_healthIcon)
        .Field("_zeroPercentSprite", &TakecareToggle::_zeroPercentSprite)
        .Field("_normalPercentSprite", &TakecareToggle::_normalPercentSprite)
        .Field("_percentImage", &TakecareToggle::_percentImage)
        .Field("_percentText", &TakecareToggle::_percentText)
        .Method("HandleToggle", &TakecareToggle::HandleToggle)
        .Method("ShowHidePercentText", &TakecareToggle::ShowHidePercentText);
}

bool TakecareToggle::IsToggleOn() const {
    const engine::ui::Toggle* t = Toggle.get();
    return t && t->isOn();
}

void TakecareToggle::HandleToggle() {
    if (engine::SceneObject* tab = _tab.get()) tab->SetActive(IsToggleOn() && care::ShownRoomHasFurniture());
}

void TakecareToggle::UpdatePercent(TakecareGroup type) {
    engine::ui::Image* gauge = _percentImage.get();
    if (!gauge) return;
    // A group whose room is 0 keeps the bar's old fill; icon and number are still redrawn from it.
    if (RoomOfTakecareGroup(type) != 0)
        gauge->SetFillAmount(std::clamp(SectionSettings::GetPercentHealth(type) / 100.0f, 0.0f, 1.0f));
    // Health 45 gives a fill of 0.45 and the text "45"; 130 is clamped to 1 and reads "100".
    const float fill = gauge->GetFillAmount();
    if (engine::ui::Image* icon = _healthIcon.get()) icon->SetSprite(fill != 0 ? _normalPercentSprite : _zeroPercentSprite);
    if (engine::ui::TextLabel* label = _percentText.get())
        label->SetText(std::to_string(static_cast<int>(std::lround(fill * 100))));
}

void TakecareToggle::ShowHidePercentText() {
    engine::ui::TextLabel* label = _percentText.get();
    if (!label) return;
    label->SetAlpha(0);
    // A call during the five seconds (1 + 3 + 1) ends the running sequence, so two fades don't
    // fight over the alpha.
    percentTextSequence_.Kill();
    percentTextSequence_ = engine::Tweens::NewSequence();
    percentTextSequence_.Append(engine::Tweens::Fade(*label, 1, 1))
        .AppendInterval(3)
        .Append(engine::Tweens::Fade(*label, 0, 1))
        .SetEase(engine::Ease::Linear)
        .SetLink(ref<TakecareToggle>());
}
