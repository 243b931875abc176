#pragma once
// The root of the house-ad view ("CrossAds/CrossAds"): the frame that pops in,
// the part shown with it, the game's name label and the curve of the pop. The
// view's tap control calls ClickCrossAds, which runs whatever the manager set.
#include <functional>

#include "engine/core/TypeInfo.h"
#include "engine/tween/EaseCurve.h"
#include "engine/ui/TextLabel.h"
#include "game/foundation/Callback.h"

namespace KORVANE {

class CrossAdsPanel : public engine::Component {
public:
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::ui::TextLabel> textGameName;
    engine::Ref<engine::SceneObject> viewFrame;
    engine::Ref<engine::SceneObject> objCrossAds;
    engine::EaseCurve curveIn;
    Callback<> OnClickCross;

    void ClickCrossAds();

    static void Describe(engine::TypeInfo<CrossAdsPanel>& t);
};

}  // namespace KORVANE
