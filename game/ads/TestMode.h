#pragma once
// The developer panel shown when the ad manager's testMode is set: three
// buttons opening each SDK's debugging tool. The buttons are scene objects
// until the interface's button component lands; the manager's handlers are
// held here, and Press() runs one of them as a click would.
#include "engine/core/TypeInfo.h"
#include "game/foundation/Callback.h"

namespace KORVANE {

class TestMode : public engine::Component {
public:
    static void Describe(engine::TypeInfo<TestMode>& t);

    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::SceneObject> btnShowMAXMediationDebugger;
    engine::Ref<engine::SceneObject> btnShowIronSourceTestSuite;
    engine::Ref<engine::SceneObject> btnShowAdmobAdInspector;

    void Connect(Callback<> maxDebugger, Callback<> ironSourceTestSuite, Callback<> admobInspector);
    // 0, 1, 2: the buttons in the order above.
    void Press(int button) const;
    void OnOpen();
    void OnClose();

private:
    Callback<> handlers_[3];
};

}  // namespace KORVANE
