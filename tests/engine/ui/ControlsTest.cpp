// Buttons and toggles driven through the pointer, as a player's taps reach them.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInspect.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;

namespace {

// A button with its own click handling that still hands the click on.
class FeedbackButton : public engine::ui::Button {
public:
    int presses = 0;
    void OnPointerClick(const engine::ui::UiPointerEvent& e) override {
        ++presses;
        Button::OnPointerClick(e);
    }
};

// Records what a toggle's configured event list hands it.
class ToggleProbe : public engine::Component {
public:
    std::vector<std::string> seen;
    void OnToggleChange(bool on) { seen.push_back(gameObject().name() + (on ? ":on" : ":off")); }
    void Touched() { seen.push_back(gameObject().name() + ":touched"); }
    static void Describe(engine::TypeInfo<ToggleProbe>& t) {
        t.Method("OnToggleChange", &ToggleProbe::OnToggleChange).Method("Touched", &ToggleProbe::Touched);
    }
};
ENGINE_COMPONENT(ToggleProbe);

class ControlsTest : public testsupport::UiTest {};

}  // namespace

TEST_F(ControlsTest, AClickReachesItsListenersThroughThePointer) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    auto* play = Get<engine::ui::Button>("Menu/Canvas/Play");
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    engine::SceneObject* popup = scene().Find("Menu/Canvas/Popup");

    Tap({540, 960});  // on the button's label, which hands the click to the button
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(popup->activeSelf()) << "the configured call ran too";

    // The popup's close button, then a press released off the button: no click.
    Tap({540, 1560});
    EXPECT_FALSE(popup->activeSelf());
    pointer->Press({540, 960});
    Frame();
    pointer->Release({540, 500});
    Frame();
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere and released on it: no click either.
    pointer->Press({540, 500});
    Frame();
    pointer->Release({540, 960});
    Frame();
    EXPECT_EQ(clicks, 1);
    // Down and up within one frame still counts.
    pointer->Press({500, 950});
    pointer->Release();
    Frame();
    EXPECT_EQ(clicks, 2);

    // Not interactable, by itself or through a group: no click.
    play->interactable = false;
    Tap({540, 960});
    play->interactable = true;
    auto* group = scene().Find("Menu/Canvas/Play")->AddComponent<engine::ui::CanvasGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    group->interactable = true;
    Tap({540, 960});
    EXPECT_EQ(clicks, 3);

    // The settings button is not interactable and swallows the tap: nothing under it runs.
    Tap({1000, 1880});
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, ASubclassSeesTheClickAndHandsItOn) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    engine::SceneObject* o = scene().Find("Menu/Canvas/Play");
    o->RemoveComponentNow(o->GetComponent<engine::ui::Button>());
    auto* b = o->AddComponent<FeedbackButton>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(b->presses, 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, AToggleGroupKeepsOneOn) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    auto* a = Get<engine::ui::Toggle>("Menu/Canvas/Tabs/TabA");
    auto* b = Get<engine::ui::Toggle>("Menu/Canvas/Tabs/TabB");
    auto* markA = Get<engine::ui::Image>("Menu/Canvas/Tabs/TabA/Mark");
    auto* markB = Get<engine::ui::Image>("Menu/Canvas/Tabs/TabB/Mark");
    std::vector<std::string> events;
    a->onValueChanged.AddListener([&](bool on) { events.push_back(on ? "A:on" : "A:off"); });
    b->onValueChanged.AddListener([&](bool on) { events.push_back(on ? "B:on" : "B:off"); });
    Frame();
    ASSERT_TRUE(a->isOn());
    ASSERT_FALSE(b->isOn());
    EXPECT_TRUE(markA->enabled());
    EXPECT_FALSE(markB->enabled());

    const Vec2 tabA{540 - 150, 960 + 300}, tabB{540 + 150, 960 + 300};
    Tap(tabB);
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(markB->enabled());
    EXPECT_FALSE(markA->enabled());
    EXPECT_EQ(events, (std::vector<std::string>{"A:off", "B:on"}));

    // A tap on the one that is on changes nothing.
    events.clear();
    Tap(tabB);
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(events.empty());

    // The setter runs the handlers as a tap does; switching the last one off hands "on" over.
    b->SetIsOn(false);
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"B:off", "A:on"}));
    events.clear();
    a->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(events.empty());

    // With switching off allowed the group may be empty.
    Get<engine::ui::ToggleGroup>("Menu/Canvas/Tabs")->allowSwitchOff = true;
    Tap(tabB);
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(b->isOn());
    b->interactable = false;
    Tap(tabB);
    EXPECT_FALSE(b->isOn());
}

TEST_F(ControlsTest, ConfiguredToggleEventsGetTheNewState) {
    const engine::Json json = engine::Json::parse(R"({
      "name": "Root",
      "components": [ { "type": "Canvas" }, { "type": "ToggleProbe" } ],
      "children": [
        { "name": "T", "components": [
          { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" },
          { "type": "Toggle", "isOn": false, "onValueChanged": [
              { "target": "", "call": "ToggleProbe.OnToggleChange" },
              { "target": "", "call": "ToggleProbe.OnToggleChange", "arg": true },
              { "target": "", "call": "ToggleProbe.Touched" } ] } ] } ]
    })");
    std::string error;
    auto root = engine::Templates::BuildFromJson(json, "inline", &error);
    ASSERT_TRUE(root) << error;
    engine::SceneObject* r = scene().Attach(std::move(root));
    auto* probe = r->GetComponent<ToggleProbe>();
    auto* t = r->FindChild("T")->GetComponent<engine::ui::Toggle>();
    Frame();
    Tap({540, 960});
    EXPECT_TRUE(t->isOn());
    t->SetIsOn(false);
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"Root:on", "Root:on", "Root:touched", "Root:off", "Root:on", "Root:touched"}));

    // A value the method cannot take is a load error, with the place.
    const engine::Json bad = engine::Json::parse(R"({
      "name": "Root", "components": [ { "type": "ToggleProbe" } ],
      "children": [ { "name": "T", "components": [ { "type": "Toggle", "onValueChanged": [
          { "target": "", "call": "CanvasGroup.SetAlpha" } ] } ] } ] })");
    EXPECT_FALSE(engine::Templates::BuildFromJson(bad, "bad.json", &error));
    EXPECT_NE(error.find("bad.json: /children/0/components/0/onValueChanged/0"), std::string::npos) << error;
}

TEST_F(ControlsTest, InspectionReportsTheControlsState) {
    ASSERT_TRUE(Load("Fixtures/Ui/Menu"));
    Frame();
    const engine::Json play = engine::ui::InspectUi(*scene().FindById("menu.play"));
    EXPECT_EQ(play["screen"], engine::Json::array({540.0f, 960.0f}));
    EXPECT_EQ(play["interactable"], true);
    EXPECT_FLOAT_EQ(play["alpha"].get<float>(), 1);
    EXPECT_EQ(engine::ui::InspectUi(*scene().FindById("menu.setting"))["interactable"], false);
    EXPECT_EQ(engine::ui::InspectUi(*scene().FindById("menu.title"))["text"], "Tapstory");
    EXPECT_FLOAT_EQ(engine::ui::InspectUi(*scene().Find("Menu/Canvas/Timer"))["fill"].get<float>(), 0.75f);
    EXPECT_EQ(engine::ui::InspectUi(*scene().FindById("menu.tab.a"))["isOn"], true);
    EXPECT_FLOAT_EQ(engine::ui::InspectUi(*scene().Find("Menu/Canvas/Popup"))["alpha"].get<float>(), 0.5f);
}
