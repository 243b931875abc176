#pragma once
// Placed by a screen where the house ad should appear: `container` is the
// element the view moves into, `scale` the size it is shown at there.
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace KORVANE {

class CrossAdsEvent : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> container;
    float scale = 1;

    void ShowCrossAds();
    void HideCrossAds();

    static void Describe(engine::TypeInfo<CrossAdsEvent>& t);
};

}  // namespace KORVANE
