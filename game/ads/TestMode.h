#pragma once
// The developer panel shown when the ad manager's testMode is set: three
// buttons, each opening one SDK's debugging tool (the first mediation SDK's
// debugger, the second one's test suite, the ad network's ad inspector). The
// manager hands its three handlers to Connect, which puts them on the buttons'
// clicks. The panel sits on a canvas of its own, over every screen.
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "game/foundation/Callback.h"

namespace KORVANE {

class TestMode : public engine::Component {
public:
    static void Describe(engine::TypeInfo<TestMode>& t);

    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::ui::Button> btnShowMAXMediationDebugger;
    engine::Ref<engine::ui::Button> btnShowIronSourceTestSuite;
    engine::Ref<engine::ui::Button> btnShowAdmobAdInspector;

    void Connect(Callback<> maxDebugger, Callback<> ironSourceTestSuite, Callback<> admobInspector);
    void OnOpen();
    void OnClose();
};

}  // namespace KORVANE
