/*
 * Turns a point or item of a scroll view's content into the normalized position that centres it,
 * then applies it at once or eases towards it in a routine. An item is first converted to a point
 * in content coordinates, so both kinds of request share one calculation. The timed variants fix
 * their target when called, so a later change of content size is not followed.
 */
#include "game/ui/ScrollViewUntil.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace {

// Puts the point half a view length in and expresses the offset as a share of the scrollable
// distance. Content 1000, view 400, scale 1 and point 600 give (600 - 200) / 600 = 0.67; point 100
// gives -0.17, clamped to 0, so near an end the point sits off centre.
float FocusAxis(float point, float scale, float contentLength, float viewLength, float current) {
    const float scrollable = contentLength * scale - viewLength;
    // Content that fits leaves no distance to divide by, so the axis keeps its current value.
    if (contentLength * scale <= viewLength || scrollable <= 0) return current;
    return std::clamp((point * scale - 0.5f * viewLength) / scrollable, 0.0f, 1.0f);
}

}  // namespace

engine::Vec2 ScrollViewUntil::CalculateFocusedScrollPosition(engine::ui::ScrollView& scrollView, engine::Vec2 focusPoint) {
    engine::Vec2 position = scrollView.normalizedPosition();
    engine::ui::RectTransform* content = scrollView.content.get();
    engine::ui::RectTransform* view = scrollView.viewRect();
    if (!content || !view) return position;
    const engine::Vec2 contentSize = content->size();
    const engine::Vec2 viewSize = view->size();
    const engine::Vec3 scale = content->transform().localScale();
    if (scrollView.horizontal) position.x = FocusAxis(focusPoint.x, scale.x, contentSize.x, viewSize.x, position.x);
    if (scrollView.vertical) position.y = FocusAxis(focusPoint.y, scale.y, contentSize.y, viewSize.y, position.y);
    return position;
}

engine::Vec2 ScrollViewUntil::CalculateFocusedScrollPosition(engine::ui::ScrollView& scrollView,
                                                             engine::ui::RectTransform& item) {
    engine::ui::RectTransform* content = scrollView.content.get();
    if (!content) return scrollView.normalizedPosition();
    const engine::Vec2 centre = item.rect().center();
    // Going through world space works for an item nested at any depth under the content.
    const engine::Vec3 world = item.transform().TransformPoint({centre.x, centre.y, 0});
    const engine::Vec3 local = content->transform().InverseTransformPoint(world);
    const engine::Vec2 size = content->size();
    const engine::Vec2 pivot = content->pivot();
    // The local point is measured from the content's pivot; this moves the origin to the
    // lower-left corner. With width 1000 and pivot 0.5, x = -100 becomes 400.
    return CalculateFocusedScrollPosition(scrollView, {local.x + size.x * pivot.x, local.y + size.y * pivot.y});
}

void ScrollViewUntil::FocusAtPoint(engine::ui::ScrollView& scrollView, engine::Vec2 focusPoint) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void ScrollViewUntil::FocusOnItem(engine::ui::ScrollView& scrollView, engine::ui::RectTransform& item) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

engine::RoutineHandle ScrollViewUntil::FocusAtPointCoroutine(engine::Component& owner, engine::ui::ScrollView& scrollView,
                                                             engine::Vec2 focusPoint, float speed) {
    return owner.StartRoutine(
        LerpToScrollPosition(scrollView.ref<engine::ui::ScrollView>(), CalculateFocusedScrollPosition(scrollView, focusPoint), speed));
}

engine::RoutineHandle ScrollViewUntil::FocusOnItemCoroutine(engine::Component& owner, engine::ui::ScrollView& scrollView,
                                                            engine::ui::RectTransform& item, float speed) {
    return owner.StartRoutine(
        LerpToScrollPosition(scrollView.ref<engine::ui::ScrollView>(), CalculateFocusedScrollPosition(scrollView, item), speed));
}

engine::Routine ScrollViewUntil::LerpToScrollPosition(engine::Ref<engine::ui::ScrollView> scrollView, engine::Vec2 target,
                                                      float speed) {
    if (!scrollView) co_return;
    const engine::Vec2 start = scrollView->normalizedPosition();
    // Unscaled time keeps the scroll moving while game time is paused. A speed of 2 takes about
    // half a second; it must be above zero, or t never reaches 1.
    for (float t = 0; t < 1; t += speed * engine::Time::unscaledDeltaTime()) {
        if (!scrollView) co_return;
        // Fast first, slow at the end: at t = 0.5 the scroll has covered 0.75 of the way.
        const float s = 1 - (1 - t) * (1 - t);
        scrollView->SetNormalizedPosition(start + (target - start) * s);
        co_await engine::NextFrame();
    }
    // The loop ends before writing the full distance, so the exact target is set here.
    if (scrollView) scrollView->SetNormalizedPosition(target);
}
