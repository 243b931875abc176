/*
 * Passes a tap on the house-ad view to the callback that ShowCrossAds installs, so the view itself
 * holds no store-page logic.
 */
#include "game/ads/crossads/CrossAdsPanel.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::CrossAdsPanel);

void CrossAdsPanel::Describe(engine::TypeInfo<CrossAdsPanel>& t) {
    t.Field("parent", &CrossAdsPanel::parent)
        .Field("textGameName", &CrossAdsPanel::textGameName)
        .Field("viewFrame", &CrossAdsPanel::viewFrame)
        .Field("objCrossAds", &CrossAdsPanel::objCrossAds)
        .Field("curveIn", &CrossAdsPanel::curveIn)
        .Method("ClickCrossAds", &CrossAdsPanel::ClickCrossAds);
}

void CrossAdsPanel::ClickCrossAds() {
    // Before the first show the callback is empty and a tap does nothing.
    if (OnClickCross) OnClickCross();
}

}  // namespace KORVANE
