#pragma once
// A canvas: the root of an interface tree. In screen-space-camera mode it sits
// on a plane `planeDistance` in front of its camera and is scaled so that it
// fills that camera's view, so its elements have world positions in the same
// world as the level. In overlay mode world units are screen pixels.
// Canvases draw after the world, by `sortingOrder` (ties: the one enabled later on top).
#include <cstdint>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Graphic;
class CanvasGroup;

enum class RenderMode { ScreenSpaceCamera, ScreenSpaceOverlay };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// How canvas units map to screen pixels: with ScaleWithScreenSize, a screen of
// the reference resolution has one pixel per unit; other screens scale by
// width (match 0), height (match 1) or between, in log space.
class CanvasScaler : public UiComponent {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    // Screen pixels per canvas unit for a screen of `w` × `h` pixels.
    float ScaleFor(float w, float h) const;
    // Sets the match and re-places the canvas at once (setting the field waits for the next layout).
    void SetMatchWidthOrHeight(float match);

    static void Describe(TypeInfo<CanvasScaler>& t);
};

// One element of a canvas as the layout pass sees it (rebuilt when the scene's structure changes).
struct CanvasEntry {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    int parent = -1;     // index of the parent entry
    bool clips = false;  // clips what is under it to its rectangle
    // Computed by the layout pass.
    Rect local;            // own rectangle, own space
    float alpha = 1;       // product of the canvas groups above
    bool raycasts = true;  // no canvas group above blocks raycasts
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

class Canvas : public UiComponent {
public:
    UiKind uiKind() const override { return UiKind::Canvas; }

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;   // none: the main camera
    float planeDistance = 10;  // with the usual camera at z -10, the canvas lies on z 0
    int sortingOrder = 0;

    // The camera that draws this canvas (null in overlay mode, or when there is no camera).
    Camera* camera() const;
    // The camera the last placement used (looking the main camera up for every point costs a scene walk).
    const Camera* placedCamera() const { return placed_ ? placedCamera_.get() : camera(); }
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    // Not under another canvas.
    bool isRootCanvas() const;

    Vec2 WorldToScreen(Vec3 world) const;
    // A screen point on the canvas plane.
    Vec3 ScreenToWorld(Vec2 screen) const;

    // Puts the canvas in front of its camera at the screen's size. Layout calls
    // it every pass; it does nothing while none of what it reads has changed.
    void UpdatePlacement();

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    // The layout pass's view of the tree (engine::ui::UiSystem fills it).
    std::vector<CanvasEntry> entries;
    unsigned entriesVersion = ~0u;
    const Scene* entriesScene = nullptr;
    std::size_t enableSerial = 0;

    // What the last layout pass saw, so that a canvas in which nothing changed
    // is not laid out again (engine::ui::UiSystem keeps it).
    struct GroupSeen {
        bool enabled;
        float alpha;
        bool blocksRaycasts, ignoreParentGroups;
        bool operator==(const GroupSeen&) const = default;
    };
    struct LayoutSeen {
        bool valid = false;
        std::vector<GroupSeen> groups;  // the entries' canvas groups, in entry order
    } layoutSeen;

    static void Describe(TypeInfo<Canvas>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const CanvasScaler* scaler() const;
    // Everything the placement reads; it is redone when any of it differs.
    struct PlacementInputs {
        unsigned screen = 0;
        const Camera* camera = nullptr;
        unsigned cameraVersion = 0, ownVersion = 0;
        float cameraSize = 0, planeDistance = 0, pixelsPerUnit = 0;
        RenderMode mode = RenderMode::ScreenSpaceCamera;
        bool root = false;
        bool operator==(const PlacementInputs&) const = default;
    };
    PlacementInputs PlacementNow() const;

    RectTransform* rect_ = nullptr;
    Ref<Camera> placedCamera_;
    bool placed_ = false;
    PlacementInputs placedWith_;
    mutable Ref<CanvasScaler> scaler_;
    mutable unsigned scalerStructure_ = ~0u;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::RenderMode> {
    static constexpr std::pair<engine::ui::RenderMode, const char*> values[] = {
        {engine::ui::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {engine::ui::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}};
};
template <>
struct engine::EnumNames<engine::ui::ScaleMode> {
    static constexpr std::pair<engine::ui::ScaleMode, const char*> values[] = {
        {engine::ui::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {engine::ui::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
