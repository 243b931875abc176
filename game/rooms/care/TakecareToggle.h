#pragma once
// One tab of the pet-care panel: its room's page and its health gauge (a
// heart, a filled bar and a number that fades in for a few seconds).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/rooms/care/TakecareGroup.h"

class TakecareToggle : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> Toggle;
    engine::Ref<engine::SceneObject> _tab;
    engine::Ref<engine::ui::Image> _healthIcon;
    std::string _zeroPercentSprite;
    std::string _normalPercentSprite;
    engine::Ref<engine::ui::Image> _percentImage;
    engine::Ref<engine::ui::TextLabel> _percentText;

    bool IsToggleOn() const;
    // The page shows while the tab is on and the room shown has furniture.
    void HandleToggle();
    void UpdatePercent(TakecareGroup type);
    void ShowHidePercentText();

    static void Describe(engine::TypeInfo<TakecareToggle>& t);

private:
    engine::Sequence percentTextSequence_;
};
