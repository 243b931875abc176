#pragma once
// Scrolling a scroll view so that a point or an item of its content comes
// into the middle of the view, at once or over time.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

class ScrollViewUntil {
public:
    // `focusPoint` in the content's own coordinates from its lower-left corner.
    static engine::Vec2 CalculateFocusedScrollPosition(engine::ui::ScrollView& scrollView, engine::Vec2 focusPoint);
    static engine::Vec2 CalculateFocusedScrollPosition(engine::ui::ScrollView& scrollView,
                                                       engine::ui::RectTransform& item);
    static void FocusAtPoint(engine::ui::ScrollView& scrollView, engine::Vec2 focusPoint);
    static void FocusOnItem(engine::ui::ScrollView& scrollView, engine::ui::RectTransform& item);
    // The timed variants run on `owner` and ease out towards the focused position.
    static engine::RoutineHandle FocusAtPointCoroutine(engine::Component& owner, engine::ui::ScrollView& scrollView,
                                                       engine::Vec2 focusPoint, float speed);
    static engine::RoutineHandle FocusOnItemCoroutine(engine::Component& owner, engine::ui::ScrollView& scrollView,
                                                      engine::ui::RectTransform& item, float speed);

private:
    static engine::Routine LerpToScrollPosition(engine::Ref<engine::ui::ScrollView> scrollView,
                                                engine::Vec2 target, float speed);
};
