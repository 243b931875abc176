/*
 * Stores three callbacks, runs one of them by index, and switches the panel's container on and
 * off. Connect has to come before Press, which runs whatever handler its slot holds.
 */
#include "game/ads/TestMode.h"

#include "engine/core/Scene.h"

namespace KORVANE {

ENGINE_COMPONENT(KORVANE::TestMode);

void TestMode::Describe(engine::TypeInfo<TestMode>& t) {
    t.Field("container", &TestMode::container)
        .Field("btnShowMAXMediationDebugger", &TestMode::btnShowMAXMediationDebugger)
        .Field("btnShowIronSourceTestSuite", &TestMode::btnShowIronSourceTestSuite)
        .Field("btnShowAdmobAdInspector", &TestMode::btnShowAdmobAdInspector)
        .Method("OnOpen", &TestMode::OnOpen)
        .Method("OnClose", &TestMode::OnClose);
}

void TestMode::Connect(Callback<> maxDebugger, Callback<> ironSourceTestSuite, Callback<> admobInspector) {
    handlers_[0] = std::move(maxDebugger);
    handlers_[1] = std::move(ironSourceTestSuite);
    handlers_[2] = std::move(admobInspector);
}

void TestMode::Press(int button) const {
    // Slot 0 is the MAX debugger, 1 the IronSource test suite and 2 the Admob inspector; other
    // numbers are ignored.
    if (button >= 0 && button < 3) handlers_[button]();
}

void TestMode::OnOpen() {
    if (engine::SceneObject* c = container.get()) c->SetActive(true);
}

void TestMode::OnClose() {
    if (engine::SceneObject* c = container.get()) c->SetActive(false);
    // Closing is final: the whole object is destroyed, so OnOpen cannot bring this panel back.
    scene().Destroy(&gameObject());
}

}  // namespace KORVANE
