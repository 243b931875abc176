#pragma once
// The five-star rating card. Four or five stars bring up the rate button,
// which opens the store page; one to three stars close the card. Nothing is
// stored for a star choice, only the use of the rate button.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"

class RatePopup : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _container;  // the card, scaled in on open
    engine::Ref<engine::SceneObject> _btnX;
    std::vector<engine::Ref<engine::ui::Image>> _starButtons;  // first to fifth
    std::string _starOn, _starOff;
    engine::Ref<engine::SceneObject> _btnRate;  // hidden until four or five stars

    void SetUp();
    void OnOpen();
    void OnClose();
    void OnStarClicked(const engine::ui::Image* star);
    // For the stars' buttons, which name their star by number (1 to 5).
    void OnStarNumberClicked(int number);
    void OnRateButtonClick();

    static void Describe(engine::TypeInfo<RatePopup>& t) {
        t.Field("_container", &RatePopup::_container)
            .Field("_btnX", &RatePopup::_btnX)
            .Field("_starButtons", &RatePopup::_starButtons)
            .Field("_starOn", &RatePopup::_starOn)
            .Field("_starOff", &RatePopup::_starOff)
            .Field("_btnRate", &RatePopup::_btnRate)
            .Method("OnOpen", &RatePopup::OnOpen)
            .Method("OnClose", &RatePopup::OnClose)
            .Method("OnStarClicked", &RatePopup::OnStarNumberClicked)
            .Method("OnRateButtonClick", &RatePopup::OnRateButtonClick);
    }
};
