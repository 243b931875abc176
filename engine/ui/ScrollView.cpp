/*
 * Moves a content rectangle under a viewport and keeps it at the edges as the movement type asks.
 * Dragging sets the position directly, while the wheel either adds velocity or moves the content
 * at once; LateUpdate then applies glide and spring while no drag runs. Bounds are measured afresh
 * in the viewport's space, and moves are converted to the content's parent space just before they
 * are written. During a drag LateUpdate samples the speed instead, so that release carries on as a
 * glide.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine::ui {

ENGINE_COMPONENT(ScrollView);

void ScrollView::Describe(TypeInfo<ScrollView>& t) {
    t.Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .Field("clip", &ScrollView::clip)
        .Field("onValueChanged", &ScrollView::onValueChanged)
        .Field("onBeginDrag", &ScrollView::onBeginDrag)
        .Field("onEndDrag", &ScrollView::onEndDrag)
        .Method("StopMovement", &ScrollView::StopMovement)
        .Method("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
}

namespace {

// Dampens a pull past the edge so that it nears the view size without reaching it. With a view of
// 100, an overshoot of 100 gives about 35 and one of 1000 about 85. The sign of the input is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (game-programming-gems style).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Reaching or passing the target within this step lands on it with no speed left.
    if ((target - current > 0) == (out > target)) {  // no overshoot
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollView::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

Rect ScrollView::ViewBounds() const {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

// Takes the box round all four corners, since the content may be turned or scaled against the
// viewport. Empty when either rectangle is missing.
Rect ScrollView::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& w : corners) {
        const Vec2 p = v->transform().InverseTransformPoint(w).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    if (movementType == MovementType::Unrestricted) return {};
    const Rect view = ViewBounds();
    Rect c = ContentBounds();
    // Content smaller than the view counts as filling it, about its pivot.
    const RectTransform* cr = content.get();
    const Vec2 pivot = cr ? cr->pivot() : Vec2{0.5f, 0.5f};
    // The pivot decides where small content rests: with pivot x 0 it settles at the view's left
    // edge, with 1 at the right edge, with 0.5 in the middle.
    if (c.width < view.width) {
        const float d = view.width - c.width;
        c.x -= d * pivot.x;
        c.width = view.width;
    }
    if (c.height < view.height) {
        const float d = view.height - c.height;
        c.y -= d * pivot.y;
        c.height = view.height;
    }
    Vec2 offset;
    auto axis = [](float cMin, float cMax, float vMin, float vMax) {
        // For a view from 0 to 100, content from 20 to 320 gives minOffset -20 and is sent back by
        // that much; content from -250 to 50 gives maxOffset 50. The small tolerance keeps
        // rounding errors from waking the spring.
        const float minOffset = vMin - cMin, maxOffset = vMax - cMax;
        if (minOffset < -0.001f) return minOffset;
        if (maxOffset > 0.001f) return maxOffset;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(c.x + delta.x, c.xMax() + delta.x, view.x, view.xMax());
    if (vertical) offset.y = axis(c.y + delta.y, c.yMax() + delta.y, view.y, view.yMax());
    return offset;
}

Vec2 ScrollView::normalizedPosition() const {
    const Rect view = ViewBounds(), c = ContentBounds();
    auto axis = [](float vMin, float vSize, float cMin, float cSize) {
        // Content that fits has no range to divide by, so the answer is only 1 or 0, depending on
        // whether it starts before the view.
        if (cSize <= vSize + 1e-4f) return vMin > cMin + 1e-4f ? 1.0f : 0.0f;
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(view.x, view.width, c.x, c.width), axis(view.y, view.height, c.y, c.height)};
}

// The axes move one after the other, so a listener can be called twice, the first time with the
// old y.
void ScrollView::SetNormalizedPosition(Vec2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

// The inverse of normalizedPosition: with 200 units hidden, 0.25 puts the content's left edge 50
// before the view's. x is not limited to 0 to 1, and the raw move works even when the horizontal
// switch is off.
void ScrollView::SetHorizontalNormalizedPosition(float x) {
    const Rect view = ViewBounds(), c = ContentBounds();
    const float hidden = c.width - view.width;
    const float wantMin = view.x - x * hidden;
    MoveContentRaw({wantMin - c.x, 0});
    NotifyIfMoved();
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    const Rect view = ViewBounds(), c = ContentBounds();
    const float hidden = c.height - view.height;
    const float wantMin = view.y - y * hidden;
    MoveContentRaw({0, wantMin - c.y});
    NotifyIfMoved();
}

void ScrollView::MoveContent(Vec2 delta) {
    MoveContentRaw({horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f});
    NotifyIfMoved();
}

void ScrollView::MoveContentRaw(Vec2 delta) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || (delta.x == 0 && delta.y == 0)) return;
    // From the viewport's space into the content's parent's space.
    const Transform* parent = c->transform().parent();
    // Subtracting two converted points cancels the translation and leaves rotation and scale: if
    // the parent is scaled by 2 against the viewport, a delta of 10 becomes 5.
    const Vec3 a = v->transform().TransformPoint({0, 0, 0}), b = v->transform().TransformPoint(Vec3(delta));
    Vec2 d = delta;
    if (parent) d = (parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a)).xy();
    c->setAnchoredPosition(c->anchoredPosition() + d);
}

void ScrollView::NotifyIfMoved() {
    const Rect c = ContentBounds();
    // Compares the min corner only, so a resize that leaves this corner in place is not reported.
    if (std::fabs(c.x - notifiedMin_.x) < 1e-4f && std::fabs(c.y - notifiedMin_.y) < 1e-4f) return;
    // Stored before the call, so a listener that moves the content again is compared with the
    // position just reported.
    notifiedMin_ = {c.x, c.y};
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::OnEnable() {
    // Drops the old sample, so that a move made while disabled is not read as speed.
    havePrev_ = false;
    dragging_ = false;
}

void ScrollView::OnDisable() {
    // A drag cut off here ends without onEndDrag, because OnEndDrag ignores a view that is not
    // dragging.
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::OnBeginDrag(const UiPointerEvent& e) {
    RectTransform* v = viewRect();
    // Returning here leaves dragging_ false, so the OnDrag and OnEndDrag calls that follow do
    // nothing either.
    if (!isActiveAndEnabled() || !content || !v) return;
    velocity_ = {};
    pointerStart_ = v->ScreenToLocal(e.position);
    const Rect c = ContentBounds();
    contentStart_ = {c.x, c.y};
    dragging_ = true;
    onBeginDrag.Invoke();
}

void ScrollView::OnDrag(const UiPointerEvent& e) {
    RectTransform* v = viewRect();
    if (!dragging_ || !isActiveAndEnabled() || !content || !v) return;
    // Measured from the drag's start rather than the last event, so rubber-band damping does not
    // pile up and the content meets the finger again on the way back.
    const Vec2 pointerDelta = v->ScreenToLocal(e.position) - pointerStart_;
    const Rect c = ContentBounds();
    Vec2 want = contentStart_ + pointerDelta;  // where the content's min corner goes
    Vec2 delta = want - Vec2{c.x, c.y};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    const Vec2 offset = CalculateOffset(delta);
    // Now the move ends exactly at the edge, which is all Clamped needs. Elastic gives part of the
    // overshoot back: pulled 100 past the edge of a view 200 wide, the content shows about 43.
    delta += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        if (offset.x != 0) delta.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) delta.y -= RubberDelta(offset.y, view.height);
    }
    MoveContent(delta);
}

void ScrollView::OnEndDrag(const UiPointerEvent&) {
    if (!dragging_) return;
    // velocity_ is kept, and LateUpdate glides on with it from the next run.
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollView::OnScroll(Vec2 notches) {
    if (!isActiveAndEnabled() || !content || dragging_) return;
    // "Forward" is down the view and to the right: the wheel turned towards
    // the user, or to the right. The content moves the other way.
    const float down = -notches.y, right = notches.x;
    Vec2 delta;
    if (vertical) delta.y = down;
    // A view that only runs sideways takes the common, up-and-down wheel too.
    if (horizontal) delta.x = -(vertical || std::fabs(right) >= std::fabs(down) ? right : down);
    delta = delta * scrollSensitivity;
    if (delta.x == 0 && delta.y == 0) return;
    // Velocity v, losing all but decelerationRate of itself each second, carries the content v / -ln(rate).
    if (inertia && decelerationRate > 0 && decelerationRate < 1) {
        // At a rate of 0.135, -ln is about 2, so a notch worth 150 adds a speed of about 300,
        // which dies out after roughly 150 units. Adding to the velocity lets quick notches build
        // up.
        velocity_ += delta * -std::log(decelerationRate);
        return;
    }
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) delta += CalculateOffset(delta);
    MoveContent(delta);
}

void ScrollView::LateUpdate() {
    if (!content) return;
    // Unscaled time keeps the view moving while game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    Rect c = ContentBounds();
    const Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 delta;
        float* vel[2] = {&velocity_.x, &velocity_.y};
        const float off[2] = {offset.x, offset.y};
        const float pos[2] = {c.x, c.y};
        float* d[2] = {&delta.x, &delta.y};
        for (int axis = 0; axis < 2; ++axis) {
            // The spring comes before the inertia test, so content past an elastic edge returns
            // even with inertia off. Each axis chooses for itself: one can spring while the other
            // glides.
            if (movementType == MovementType::Elastic && off[axis] != 0) {
                float speed = *vel[axis];
                const float to = SmoothDamp(pos[axis], pos[axis] + off[axis], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                *vel[axis] = speed;
                *d[axis] = to - pos[axis];
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // Decay alone would never reach zero, so a speed below 1 unit a second counts as
                // rest. The power of dt above makes the slowdown the same at any frame rate.
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *d[axis] = *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) delta += CalculateOffset(delta);
        MoveContent(delta);
        // Read again so that the sample stored below includes this frame's move.
        c = ContentBounds();
    }
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        const Vec2 now{(c.x - prevContentMin_.x) / dt, (c.y - prevContentMin_.y) / dt};
        // Blends in the newest speed by dt × 10: about a sixth at 60 frames a second, all of it
        // from 0.1 seconds up. A finger held still lets the speed fade, so a late release does not
        // fling the content.
        velocity_ = Lerp(velocity_, now, std::min(1.0f, dt * 10));
    }
    // Stored whether or not a drag runs, so the first frame of a drag already has a position to
    // measure from.
    prevContentMin_ = {c.x, c.y};
    havePrev_ = true;
}

}  // namespace engine::ui
