#pragma once
// Flies a handful of coin sprites from where coins were earned to the coin
// counter. Display only: whoever grants the coins has credited them already.
// At most 8 sprites a grant, launched 0.03 s apart, 0.5 s each; a label pulses
// as each one lands. Grants that overlap share one list of sprites in flight
// and each grant's callback waits for that list to empty.
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/TextLabel.h"
#include "game/foundation/Callback.h"

class ObjFly;

class FlyViewManager : public engine::Component {
public:
    engine::TemplateRef coinFlyObj;

    engine::Camera* TargetCamera() const { return targetCamera_.get(); }
    void TargetCamera(engine::Camera* camera);
    engine::ui::TextLabel* StoreSth() const { return storeSth_.get(); }
    void StoreSth(engine::ui::TextLabel* label);
    engine::Transform* FlyObjParent() const { return flyObjParent_.get(); }
    void FlyObjParent(engine::Transform* parent);
    void SetTargetTran(engine::Transform* target);
    engine::Vec3 MouseUIPos() const;
    std::size_t InFlight() const { return listFlyObj.size(); }

    virtual void Collect(double n, engine::Vec3 position, Callback<> callBack);
    void CollectInCenter(double n, Callback<> callBack);
    void CollectFromMousePosition(double n, Callback<> callBack);

    static void Describe(engine::TypeInfo<FlyViewManager>& t);

private:
    engine::Routine IECollectMore(double n, engine::Vec3 position, Callback<> callBack);
    engine::Routine IECollectOne(engine::Vec3 start, int index);
    void ZoomIcon();

    engine::Ref<engine::Camera> targetCamera_;
    engine::Ref<engine::ui::TextLabel> storeSth_;
    engine::Ref<engine::Transform> targetTrans_;
    engine::Ref<engine::Transform> flyObjParent_;
    std::vector<engine::Ref<ObjFly>> listFlyObj;
};
