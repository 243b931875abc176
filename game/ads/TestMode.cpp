/*
 * Connects three developer buttons to the handlers it is given, and shows or removes the panel.
 * The buttons do nothing of their own until Connect has run. Closing destroys the panel, so
 * opening it again takes a new instance that is connected anew.
 */
#include "game/ads/TestMode.h"

#include "engine/core/Log.h"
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
    // A missing button costs only its own action: it is logged under the field's name and the
    // others are still wired. Listeners are added, not replaced, so Connect is meant to run once
    // per panel.
    auto wire = [](const engine::Ref<engine::ui::Button>& button, const char* field, Callback<> handler) {
        if (engine::ui::Button* b = button.get())
            b->onClick.AddListener([handler = std::move(handler)] { handler(); });
        else
            engine::Log::Error(std::string("The ads test panel has no button for ") + field);
    };
    wire(btnShowMAXMediationDebugger, "btnShowMAXMediationDebugger", std::move(maxDebugger));
    wire(btnShowIronSourceTestSuite, "btnShowIronSourceTestSuite", std::move(ironSourceTestSuite));
    wire(btnShowAdmobAdInspector, "btnShowAdmobAdInspector", std::move(admobInspector));
}

void TestMode::OnOpen() {
    if (engine::SceneObject* c = container.get()) c->SetActive(true);
}

void TestMode::OnClose() {
    if (engine::SceneObject* c = container.get()) c->SetActive(false);
    // Removes the whole panel object, not just the container hidden above.
    scene().Destroy(&gameObject());
}

}  // namespace KORVANE
