/*
 * Works out an element's rectangle from its parent's and writes the matching x and y into the
 * object's Transform. Layout does the work; Sync runs it against the parent rectangle as it is
 * now, and the setters call Sync before and after their change. Layout remembers what it wrote, so
 * a local position that differs at the next run counts as an outside move. Corner, screen and hit
 * queries first sync the ancestors too, and conversions to and from the screen go through the
 * canvas, or take world x and y as they are when there is none.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <vector>

#include "engine/ui/Canvas.h"

namespace engine::ui {

ENGINE_COMPONENT(RectTransform);

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Method("SetAnchoredPosition", &RectTransform::setAnchoredPosition)
        .Method("SetSizeDelta", &RectTransform::setSizeDelta);
}

// Even this read can write: syncing takes in an outside move and may place the Transform anew.
Vec2 RectTransform::anchoredPosition() const {
    const_cast<RectTransform*>(this)->Sync();
    return anchoredPosition_;
}

// Each setter marks the tree changed: a resize may leave the transform where it was.
void RectTransform::setAnchorMin(Vec2 v) { Sync(), anchorMin_ = v, Sync(), transform().MarkChanged(); }
void RectTransform::setAnchorMax(Vec2 v) { Sync(), anchorMax_ = v, Sync(), transform().MarkChanged(); }
// Both anchors change between the same two passes, so the element is not laid out with one new and
// one old. anchoredPosition_ keeps its number, so the element shifts along with its anchors.
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    Sync(), anchorMin_ = min, anchorMax_ = max, Sync(), transform().MarkChanged();
}
void RectTransform::setPivot(Vec2 v) { Sync(), pivot_ = v, Sync(), transform().MarkChanged(); }
void RectTransform::setSizeDelta(Vec2 v) { Sync(), sizeDelta_ = v, Sync(), transform().MarkChanged(); }

void RectTransform::setAnchoredPosition(Vec2 v) {
    Sync();  // take in an outside move first, so it is not read back over this one
    anchoredPosition_ = v;
    Sync();
    transform().MarkChanged();
}

void RectTransform::setSize(Vec2 size) {
    const Rect p = ParentRect();
    Sync();
    // Solves SizeIn for the size delta: with a parent 400 wide and anchors at 0.25 and 0.75, a
    // width of 300 gives 300 - 200 = 100.
    sizeDelta_ = {size.x - p.width * (anchorMax_.x - anchorMin_.x), size.y - p.height * (anchorMax_.y - anchorMin_.y)};
    Sync();
    transform().MarkChanged();
}

// The parent's rect() asks its own parent in turn, so sizes are worked out afresh up the tree and
// need no earlier layout. Only the direct parent counts: without one, or without a RectTransform
// on it, the size delta alone gives the size.
Rect RectTransform::ParentRect() const {
    const SceneObject* parent = gameObject().parent();
    if (!parent) return {};
    for (const auto& c : parent->components())
        if (auto* u = dynamic_cast<UiComponent*>(c.get()); u && u->uiKind() == UiKind::RectTransform)
            return static_cast<RectTransform*>(u)->rect();
    return {};
}

Vec2 RectTransform::SizeIn(const Rect& p) const {
    return {p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
Rect RectTransform::rect() const {
    const Vec2 s = SizeIn(drivenByCanvas_ ? Rect{} : ParentRect());
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::Layout(const Rect& p) {
    // Returns before the Transform and the remembered values are touched.
    if (drivenByCanvas_) {
        const Vec2 s = SizeIn({});
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }
    const Vec2 s = SizeIn(p);
    // For a parent from -200 to 200, anchors 0 and 0.5 and pivot 0.5, Lerp gives 0.25 and the
    // reference x is -200 + 100 = -100.
    const Vec2 anchorRef{p.x + p.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
                         p.y + p.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    Transform& t = transform();
    const Vec3 lp = t.localPosition();
    const SceneObject* parent = gameObject().parent();
    // At the first layout there is nothing to compare with, so the anchored position wins over
    // what the Transform holds.
    if (synced_ && (lp.x != lastWritten_.x || lp.y != lastWritten_.y)) {
        // Someone moved the transform: the anchored position follows it.
        const Vec2 ref = parent == lastParent_ ? lastAnchorRef_ : anchorRef;
        // Under the same parent the old reference is subtracted, so a parent resized meanwhile
        // still shifts the element. Under a new parent the current reference is used, which leaves
        // the element at the local position it was given.
        anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
    }
    const Vec2 want = anchorRef + anchoredPosition_;
    if (want.x != lp.x || want.y != lp.y) t.setLocalPosition({want.x, want.y, lp.z});
    lastWritten_ = want;
    lastAnchorRef_ = anchorRef;
    lastParent_ = parent;
    synced_ = true;
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SyncChain() const {
    std::vector<RectTransform*> chain;
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        if (auto* rt = o->GetComponent<RectTransform>()) chain.push_back(rt);
    // The chain was gathered from this element upwards, so walking it backwards starts at the top.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    SyncChain();
    const Rect r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.yMax(), 0});
    out[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t.TransformPoint({r.xMax(), r.y, 0});
}

Canvas* RectTransform::canvas() const {
    // Overwritten at each enabled canvas on the way up, so the last one found is the outermost.
    Canvas* found = nullptr;
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

Vec2 RectTransform::WorldToScreen(Vec3 world) const {
    if (Canvas* c = canvas()) return c->WorldToScreen(world);
    return world.xy();
}

Vec3 RectTransform::ScreenToWorld(Vec2 screen) const {
    if (Canvas* c = canvas()) return c->ScreenToWorld(screen);
    return Vec3(screen);
}

Vec2 RectTransform::ScreenCenter() const {
    SyncChain();
    const Rect r = rect();
    return WorldToScreen(transform().TransformPoint(Vec3(r.center())));
}

Rect RectTransform::ScreenRect() const {
    Vec3 corners[4];
    GetWorldCorners(corners);
    Canvas* c = canvas();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& w : corners) {
        const Vec2 s = c ? c->WorldToScreen(w) : w.xy();
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    SyncChain();
    return transform().InverseTransformPoint(ScreenToWorld(screen)).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    // An element scaled to nothing (a button waiting to pop in) covers no point;
    // its inverse transform would map the whole screen into its rectangle.
    const Vec3 s = transform().lossyScale();
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    const Vec2 local = ScreenToLocal(screen);
    // Infinite or NaN coordinates count as a miss.
    return std::isfinite(local.x) && std::isfinite(local.y) && rect().Contains(local);
}

}  // namespace engine::ui
