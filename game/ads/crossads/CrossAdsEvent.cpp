/*
 * Passes requests to show or hide the house ad on to the bridge, together with the transform of
 * the referenced container. Without a bridge instance both requests have no effect.
 */
#include "game/ads/crossads/CrossAdsEvent.h"

#include "engine/core/Log.h"
#include "game/services/Bridge.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::CrossAdsEvent);

void CrossAdsEvent::Describe(engine::TypeInfo<CrossAdsEvent>& t) {
    t.Field("container", &CrossAdsEvent::container)
        .Field("scale", &CrossAdsEvent::scale)
        .Method("ShowCrossAds", &CrossAdsEvent::ShowCrossAds)
        .Method("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}

void CrossAdsEvent::ShowCrossAds() {
    engine::ui::RectTransform* box = container.get();
    if (!box) {
        engine::Log::Warning("Cross Ads event on '" + gameObject().name() + "' has no container");
        return;
    }
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowCrossAds(&box->transform(), scale, 0.5f);
}

void CrossAdsEvent::HideCrossAds() {
    engine::ui::RectTransform* box = container.get();
    // Hiding needs no container: the bridge is called with null then, whereas showing stops with a
    // warning.
    if (Bridge* bridge = Bridge::Instance()) bridge->HideCrossAds(box ? &box->transform() : nullptr);
}

}  // namespace KORVANE
