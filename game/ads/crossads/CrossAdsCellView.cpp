/*
 * When it starts, the cell calls ShowCrossAds on the event component it references, or does
 * nothing if there is none.
 */
#include "game/ads/crossads/CrossAdsCellView.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::CrossAdsCellView);

void CrossAdsCellView::Describe(engine::TypeInfo<CrossAdsCellView>& t) {
    t.Inherit<engine::ui::CellView>().Field("crossAds", &CrossAdsCellView::crossAds);
}

void CrossAdsCellView::Start() {
    if (CrossAdsEvent* event = crossAds.get()) event->ShowCrossAds();
}

}  // namespace KORVANE
