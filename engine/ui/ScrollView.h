#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle by
// dragging or by the mouse wheel, with inertia and an elastic (or clamped) edge. What lies outside
// the viewport is clipped. Positions are normalized per axis: 0 shows the
// content's left / bottom edge, 1 its right / top edge.
#include "engine/core/EventList.h"
#include "engine/core/ValueEventList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public UiComponent {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;      // velocity kept after one second
    float scrollSensitivity = 150;        // how far one wheel notch carries the content, in viewport units
    bool clip = true;                     // clip the content to the viewport
    ValueEventList<Vec2> onValueChanged;  // the normalized position, whenever the content moves
    EventList onBeginDrag;
    EventList onEndDrag;

    Vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetNormalizedPosition(Vec2 p);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    RectTransform* viewRect() const;
    // The viewport's rectangle and the content's bounds, both in the viewport's space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    // Moves the content by `delta` (viewport space) on the axes that scroll.
    void MoveContent(Vec2 delta);

    // Drag handlers, called by the interface's event system.
    void OnBeginDrag(const UiPointerEvent& e);
    void OnDrag(const UiPointerEvent& e);
    void OnEndDrag(const UiPointerEvent& e);
    // The wheel over this view, in notches (y > 0 away from the user, x > 0
    // right): the content glides as far as `scrollSensitivity` per notch, as
    // after a flick of the finger (with inertia), else it moves at once.
    void OnScroll(Vec2 notches);

    static void Describe(TypeInfo<ScrollView>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The move that brings the content (shifted by `delta`) back inside the viewport.
    Vec2 CalculateOffset(Vec2 delta) const;
    void MoveContentRaw(Vec2 delta);
    void NotifyIfMoved();

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_;  // viewport space
    Vec2 contentStart_;  // content bounds min at the drag start, viewport space
    Vec2 prevContentMin_;
    bool havePrev_ = false;
    Vec2 notifiedMin_{1e30f, 1e30f};
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::MovementType> {
    static constexpr std::pair<engine::ui::MovementType, const char*> values[] = {
        {engine::ui::MovementType::Unrestricted, "Unrestricted"},
        {engine::ui::MovementType::Elastic, "Elastic"},
        {engine::ui::MovementType::Clamped, "Clamped"}};
};
