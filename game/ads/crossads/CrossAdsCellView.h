#pragma once
// The level list's last cell: it asks for the house ad once, before its first frame.
#include "engine/ui/RecyclingListView.h"
#include "game/ads/crossads/CrossAdsEvent.h"

namespace KORVANE {

class CrossAdsCellView : public engine::ui::CellView {
public:
    engine::Ref<CrossAdsEvent> crossAds;

    static void Describe(engine::TypeInfo<CrossAdsCellView>& t);

protected:
    void Start() override;
};

}  // namespace KORVANE
