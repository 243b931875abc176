// Every interface component loads from a template with every field by the
// name templates use; a wrong value fails with the place.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace {
class UiTemplateTest : public testsupport::UiTest {};
}  // namespace

// Builds one screen from JSON, attaches it to the scene and reads back a sample of the values. It
// then flips the toggle to follow two links made by the template, one to a graphic and one to a
// configured call. Fields that are not read back are covered only by the build succeeding and no
// error being logged.
TEST_F(UiTemplateTest, EveryFieldLoads) {
    // References and call targets are paths that start below the root, so the picture is
    // "Group/Picture" without "Screen" in front, the same form FindChild takes further down. A
    // reference may point up, sideways or down the tree: Switch names its parent and its sibling
    // Picture, and List names its child Content, which is written after the reference and would
    // not be found by a reader that resolved each reference on sight.
    const engine::Json json = engine::Json::parse(R"({
      "name": "Screen",
      "components": [
        { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": null, "planeDistance": 5, "sortingOrder": 3 },
        { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
          "matchWidthOrHeight": 0.5, "scaleFactor": 1 } ],
      "children": [
        { "name": "Group", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
              "sizeDelta": [0, 0], "anchoredPosition": [0, 0] },
            { "type": "CanvasGroup", "alpha": 0.25, "interactable": false, "blocksRaycasts": false,
              "ignoreParentGroups": true },
            { "type": "ToggleGroup", "allowSwitchOff": true },
            { "type": "RectMask" } ],
          "children": [
            { "name": "Picture", "components": [
                { "type": "Image", "sprite": "Sprites/x", "color": "#ff000080", "raycastTarget": false,
                  "imageType": "Filled", "fillMethod": "Radial180", "fillOrigin": 3, "fillAmount": 0.5,
                  "fillClockwise": false, "preserveAspect": true },
                { "type": "Button", "interactable": false,
                  "onClick": [ { "target": "Group", "call": "CanvasGroup.SetAlpha", "arg": 1 } ] } ] },
            { "name": "Label", "components": [
                { "type": "TextLabel", "text": "Hi", "font": "DejaVuSans-Bold", "fontSize": 30, "lineSpacing": 1.5,
                  "color": [0, 0, 0, 1], "alignment": "LowerRight", "horizontalOverflow": "Overflow",
                  "verticalOverflow": "Overflow", "resizeTextForBestFit": false, "raycastTarget": false } ] },
            { "name": "Switch", "components": [
                { "type": "Toggle", "isOn": false, "interactable": true, "group": { "ref": "Group" },
                  "graphic": { "ref": "Group/Picture" },
                  "onValueChanged": [ { "target": "Group", "call": "CanvasGroup.SetInteractable" } ] } ] },
            { "name": "List", "components": [
                { "type": "ScrollView", "content": { "ref": "Group/List/Content" }, "viewport": null, "horizontal": false,
                  "vertical": true, "movementType": "Clamped", "elasticity": 0.2, "inertia": false,
                  "decelerationRate": 0.5, "clip": false,
                  "onValueChanged": [], "onBeginDrag": [ { "target": "Group", "call": "CanvasGroup.SetAlpha", "arg": 0.5 } ],
                  "onEndDrag": [] },
                { "type": "RecyclingListView", "scrollDirection": "Horizontal", "spacing": 4, "paddingStart": 1,
                  "paddingEnd": 2, "lookAhead": 50 } ],
              "children": [ { "name": "Content", "components": [ { "type": "RectTransform" } ] },
                            { "name": "Cell", "components": [ { "type": "CellView", "cellIdentifier": "x" } ] } ] }
          ] }
      ] })");
    std::string error;
    auto root = engine::Templates::BuildFromJson(json, "screen.json", &error);
    // Stops here on a failed build, because the lines below would go through a null tree; the
    // message carries the place of the failure.
    ASSERT_TRUE(root) << error;
    // Attach takes the tree over, so `root` must not be used afterwards and the scene's own
    // pointer serves for the lookups.
    engine::SceneObject* s = scene().Attach(std::move(root));
    EXPECT_EQ(s->GetComponent<engine::ui::Canvas>()->sortingOrder, 3);
    auto* image = s->FindChild("Group/Picture")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(image->type, engine::ui::ImageType::Filled);
    EXPECT_EQ(image->fillMethod, engine::ui::FillMethod::Radial180);
    // The last two digits of "#ff000080" are the alpha: 0x80 is 128, which gives 128 / 255, about
    // 0.502.
    EXPECT_FLOAT_EQ(image->color.a, 128 / 255.0f);
    EXPECT_EQ(s->FindChild("Group/Label")->GetComponent<engine::ui::TextLabel>()->alignment,
              engine::ui::TextAnchor::LowerRight);
    auto* list = s->FindChild("Group/List")->GetComponent<engine::ui::RecyclingListView>();
    EXPECT_EQ(list->scrollDirection, engine::ui::ScrollDirection::Horizontal);
    // The template gives the scroll view vertical true and horizontal false, so false here can
    // only come from the list's "Horizontal" direction overriding it.
    EXPECT_FALSE(list->scrollView()->vertical) << "the list sets its scroll view's axis";
    auto* toggle = s->FindChild("Group/Switch")->GetComponent<engine::ui::Toggle>();
    // Nothing in the template disables the picture; it is hidden because the toggle that names it
    // as its graphic loads with isOn false.
    EXPECT_FALSE(image->enabled()) << "the toggle's graphic shows only while it is on";
    toggle->SetIsOn(true);
    EXPECT_TRUE(image->enabled());
    // The configured call has no "arg", so it receives the toggle's new state. The group loaded
    // with interactable false, and true here shows that SetIsOn passed its value on.
    EXPECT_TRUE(s->FindChild("Group")->GetComponent<engine::ui::CanvasGroup>()->interactable)
        << "the new state reached the configured call";
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 0u);
}

// Each case holds one wrong value and the path at which it must be reported: unknown enum names,
// an array that is too short, text in place of a number, a call that does not exist and a
// reference to an object that is not there.
TEST_F(UiTemplateTest, BadValuesFailWithThePlace) {
    struct Case {
        const char* component;
        const char* where;
    };
    const Case cases[] = {
        {R"({ "type": "Image", "imageType": "Sliced" })", "/components/0/imageType"},
        {R"({ "type": "Image", "fillMethod": "Spiral" })", "/components/0/fillMethod"},
        {R"({ "type": "RectTransform", "anchorMin": [0] })", "/components/0/anchorMin"},
        {R"({ "type": "TextLabel", "fontSize": "big" })", "/components/0/fontSize"},
        {R"({ "type": "Button", "onClick": [ { "target": "", "call": "Button.Explode" } ] })",
         "/components/0/onClick/0"},
        {R"({ "type": "Toggle", "group": { "ref": "Nowhere" } })", "/components/0/group"},
        {R"({ "type": "ScrollView", "movementType": "Bouncy" })", "/components/0/movementType"},
    };
    for (const Case& c : cases) {
        // The component is wrapped as the sole entry of the object's list, which is why each
        // expected path starts with /components/0.
        const engine::Json json =
            engine::Json::parse(std::string(R"({ "name": "X", "components": [ )") + c.component + " ] }");
        // A fresh text for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(engine::Templates::BuildFromJson(json, "bad.json", &error)) << c.component;
        // Only the file name and the path have to match, so the wording after them is free to
        // change. For the button the path goes down to the entry in the list, /onClick/0. The name
        // "bad.json" is just the label passed to the build, as the JSON comes from memory.
        EXPECT_NE(error.find(std::string("bad.json: ") + c.where), std::string::npos) << error;
    }
}
