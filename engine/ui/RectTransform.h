#pragma once
// A rectangle transform: where an interface element sits in its parent's
// rectangle (anchors, pivot, size delta, anchored position). It drives the
// object's engine::Transform local position, so world positions of interface
// elements are ordinary world positions; rotation and scale stay on the
// Transform. Moving the Transform from outside (a tween, SetParent) is read
// back into the anchored position at the next layout.
#include "engine/core/SceneObject.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform : public UiComponent {
public:
    UiKind uiKind() const override { return UiKind::RectTransform; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    // Sets the size along both axes whatever the anchors (the size delta absorbs the difference).
    void setSize(Vec2 size);

    // The rectangle in this element's own space: (-pivot × size, size).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }

    // Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec3 out[4]) const;
    // The canvas this element is drawn on (the outermost one above it), if any.
    Canvas* canvas() const;
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // The element's rectangle centre on the screen (where a tap at it lands).
    Vec2 ScreenCenter() const;
    // Bounding box of the element on the screen.
    Rect ScreenRect() const;
    // A screen point in this element's own space (on its plane).
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Places the element in `parentRect` (its parent's own rectangle) and
    // returns its own rectangle. The layout pass calls this; setters call it too.
    Rect Layout(const Rect& parentRect);

    static void Describe(TypeInfo<RectTransform>& t);

protected:
    void Awake() override { Sync(); }
    void OnEnable() override { Sync(); }

private:
    friend class Canvas;
    Rect ParentRect() const;
    void Sync() { Layout(ParentRect()); }
    // Lays out this element and every rectangle above it, top down, so a
    // query between layout passes sees the current screen.
    void SyncChain() const;
    Vec2 SizeIn(const Rect& parentRect) const;

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{0, 0};
    // What the last layout wrote, to tell an outside move from our own.
    Vec2 lastWritten_{0, 0}, lastAnchorRef_{0, 0};
    const SceneObject* lastParent_ = nullptr;
    bool synced_ = false;
    bool drivenByCanvas_ = false;  // a root canvas places itself
};

}  // namespace engine::ui
