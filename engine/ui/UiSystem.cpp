/*
 * Lays out the canvases, finds what lies under a screen point, builds the draw lists and turns
 * pointer states into clicks, drags and scrolling. All of it rests on each canvas's `entries`, a
 * flat list of its active objects with parents before children: layout and drawing read it
 * forwards, raycasts backwards. LayoutCanvas must run before the entries are used, so raycasts and
 * drawing call it themselves, and it returns early when nothing has changed. ProcessPointer runs
 * as a frame hook and carries one press at a time through Move and Release.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine), measurer_(std::make_shared<MonospaceTextMeasurer>()) {}

UiSystem& UiSystem::Install(Engine& engine) {
    // A second call returns the system already there, so the pointer hook is not added twice and a
    // press is not processed twice a frame.
    if (UiSystem* s = engine.GetSystem<UiSystem>()) return *s;
    UiSystem& s = engine.AddSystem<UiSystem>(engine);
    engine.AddHook(FramePhase::PointerEvents, [&s] { s.ProcessPointer(); });
    return s;
}

UiSystem* UiSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::SetTextMeasurer(std::shared_ptr<TextMeasurer> m) {
    // Null brings back the monospace measurer, so there is a measurer at all times.
    measurer_ = m ? std::move(m) : std::make_shared<MonospaceTextMeasurer>();
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::All())
        if (c->IsAlive() && c->gameObject().scene() == &engine_.scene() && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    // Lowest order first, which is back to front. Among equal orders, the canvas with the higher
    // enable serial ends up on top.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enableSerial < b->enableSerial;
    });
    return out;
}

// ------------------------------------------------------------ layout

void UiSystem::Rebuild(Canvas& canvas) {
    // Walks the tree depth first with an explicit stack. A parent gets its index before its
    // children are pushed, so `parent` refers to an earlier entry.
    auto& entries = canvas.entries;
    entries.clear();
    std::vector<const ScrollView*> scrolls;
    struct Item {
        SceneObject* object;
        int parent;
    };
    std::vector<Item> stack{{&canvas.gameObject(), -1}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        CanvasEntry e;
        e.object = item.object;
        e.parent = item.parent;
        for (const auto& comp : item.object->components()) {
            auto* u = dynamic_cast<UiComponent*>(comp.get());
            if (!u) continue;
            switch (u->uiKind()) {
                case UiKind::RectTransform:
                    // The first component of a role wins; later ones of the same role on the
                    // object are ignored.
                    if (!e.rect) e.rect = static_cast<RectTransform*>(u);
                    break;
                case UiKind::Graphic:
                    if (!e.graphic) e.graphic = static_cast<Graphic*>(u);
                    break;
                case UiKind::CanvasGroup:
                    if (!e.group) e.group = static_cast<CanvasGroup*>(u);
                    break;
                case UiKind::Mask: e.clips = e.clips || u->enabled(); break;
                default:
                    // The view rectangle may belong to an object not walked yet, so scroll views
                    // are collected here and matched to entries after the walk.
                    if (auto* s = dynamic_cast<ScrollView*>(u); s && s->enabled() && s->clip) scrolls.push_back(s);
                    break;
            }
        }
        const int index = static_cast<int>(entries.size());
        entries.push_back(e);
        const auto& children = item.object->children();
        // Pushed in reverse so that the first child is popped first, giving the order in which
        // later siblings cover earlier ones. An inactive child is left out with everything below
        // it.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->activeSelf()) stack.push_back({it->get(), index});
    }
    for (const ScrollView* s : scrolls) {
        const RectTransform* view = s->viewRect();
        for (auto& e : entries)
            if (view && e.rect == view) e.clips = true;
    }
    // LayoutCanvas compares both stamps to tell whether the object pointers in the entries still
    // describe the current scene.
    canvas.entriesVersion = engine_.scene().structureVersion();
    canvas.entriesScene = &engine_.scene();
}

namespace {
Canvas::GroupSeen SeenOf(const CanvasGroup& g) {
    return {g.enabled(), g.alpha, g.blocksRaycasts, g.ignoreParentGroups};
}
}  // namespace

bool UiSystem::LayoutUnchanged(const Canvas& canvas) const {
    const Canvas::LayoutSeen& seen = canvas.layoutSeen;
    // Before the first pass there is nothing to compare with. Otherwise a changed transform
    // anywhere in the canvas's tree is enough to lay out again.
    if (!seen.valid || canvas.transform().subtreeChanged()) return false;
    // Canvas groups are plain fields that game code sets directly.
    std::size_t g = 0;
    for (const CanvasEntry& e : canvas.entries) {
        if (!e.group) continue;
        if (g >= seen.groups.size() || !(SeenOf(*e.group) == seen.groups[g])) return false;
        ++g;
    }
    // Groups are compared in entry order; a shorter list than the remembered one also counts as a
    // change.
    return g == seen.groups.size();
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    canvas.UpdatePlacement();
    if (canvas.entriesVersion != engine_.scene().structureVersion() || canvas.entriesScene != &engine_.scene()) {
        Rebuild(canvas);
        // The remembered group states belong to the old entries, so the new ones must go through a
        // full pass.
        canvas.layoutSeen.valid = false;
    }
    if (LayoutUnchanged(canvas)) return;
    ++layoutPasses_;
    auto& entries = canvas.entries;
    // One forward pass is enough, since a parent's rectangle, alpha and clip are final before its
    // children read them.
    for (auto& e : entries) {
        const CanvasEntry* p = e.parent >= 0 ? &entries[static_cast<std::size_t>(e.parent)] : nullptr;
        // An object without a rectangle transform passes an empty rectangle on to its children.
        e.local = e.rect ? e.rect->Layout(p ? p->local : Rect{}) : Rect{};
        float alpha = p ? p->alpha : 1.0f;
        bool raycasts = p ? p->raycasts : true;
        if (e.group && e.group->enabled()) {
            // Starts afresh from this group: under a parent alpha of 0.5, a group of 0.8 gives
            // 0.4, but 0.8 when it ignores its parents.
            if (e.group->ignoreParentGroups) {
                alpha = 1;
                raycasts = true;
            }
            alpha *= e.group->alpha;
            raycasts = raycasts && e.group->blocksRaycasts;
        }
        e.alpha = alpha;
        e.raycasts = raycasts;
        e.clipped = p && p->clipped;
        if (e.clipped) e.clip = p->clip;
        if (e.clips && e.rect) {
            const Transform& t = e.rect->transform();
            const Rect& r = e.local;
            // The clip is an upright rectangle in screen pixels, so a turned element clips to the
            // box around its four corners.
            Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            for (Vec3 local :
                 {Vec3{r.x, r.y, 0}, Vec3{r.x, r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0}, Vec3{r.xMax(), r.y, 0}}) {
                const Vec2 s = canvas.WorldToScreen(t.TransformPoint(local));
                lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
            }
            const Rect own{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            // Nested clips narrow each other. The result holds for this element's own graphic as
            // well as for its children.
            e.clip = e.clipped ? Rect::Intersect(e.clip, own) : own;
            e.clipped = true;
        }
    }
    // Laying out moves transforms too: only now is the tree as this pass left it.
    Canvas::LayoutSeen& seen = canvas.layoutSeen;
    seen.groups.clear();
    for (auto& e : entries) {
        // Flags cleared during the loop above could be set again by a later element's layout, and
        // the next call would then repeat the whole pass.
        e.object->transform().ClearSubtreeChanged();
        if (e.group) seen.groups.push_back(SeenOf(*e.group));
    }
    seen.valid = true;
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : Canvases()) LayoutCanvas(*c);
}

// ------------------------------------------------------------ raycast

void UiSystem::RaycastCanvas(Canvas& canvas, Vec2 screen, std::vector<UiRaycastHit>& out) {
    const Vec3 world = canvas.ScreenToWorld(screen);
    const auto& entries = canvas.entries;
    // Later entries are drawn over earlier ones, so going backwards puts the topmost hit first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const CanvasEntry& e = *it;
        if (!e.graphic || !e.rect || !e.raycasts || !e.graphic->raycastTarget || !e.graphic->enabled()) continue;
        if (e.clipped && !e.clip.Contains(screen)) continue;
        // An element scaled to nothing (a button waiting to pop in) covers no
        // point: its inverse transform would map the whole screen into it.
        const Vec3 scale = e.rect->transform().lossyScale();
        if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) continue;
        const Vec3 local = e.rect->transform().InverseTransformPoint(world);
        // The point is tested in the element's own space, so rotation and scale are accounted for.
        // A point that does not map to finite coordinates is no hit.
        if (!std::isfinite(local.x) || !std::isfinite(local.y) || !e.local.Contains(local.xy())) continue;
        out.push_back({e.object, e.graphic, &canvas});
    }
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(Vec2 screen) {
    std::vector<UiRaycastHit> hits;
    auto canvases = Canvases();
    // All canvases are laid out before the first is tested, so hits are not taken from stale
    // rectangles or entries.
    for (Canvas* c : canvases) LayoutCanvas(*c);
    // Canvases are sorted back to front, so the reverse order makes `hits.front()` the topmost
    // element on the screen. Callers rely on that.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) RaycastCanvas(**it, screen, hits);
    return hits;
}

bool UiSystem::IsPointerOverUI() {
    UiSystem* s = Current();
    if (!s || !s->pointer_) return false;
    const PointerState p = s->pointer_->State();
    if (!p.present) return false;
    // Many components ask every frame; one raycast a frame per pointer position answers them all.
    PointerOverAnswer& a = s->pointerOver_;
    const unsigned structure = s->engine_.scene().structureVersion();
    // Within one frame, a new pointer position or a change of the scene's structure asks again;
    // otherwise the stored answer is returned.
    if (a.frame != Time::frameCount() || a.structure != structure || a.position != p.position) {
        a = {Time::frameCount(), structure, p.position, s->IsPointerOver(p.position)};
    }
    return a.over;
}

// ------------------------------------------------------------ drawing

std::vector<CanvasDrawList> UiSystem::BuildDrawLists() {
    std::vector<CanvasDrawList> lists;
    for (Canvas* c : Canvases()) {
        LayoutCanvas(*c);
        CanvasDrawList list;
        list.canvas = c;
        list.camera = c->camera();
        list.sortingOrder = c->sortingOrder;
        for (const CanvasEntry& e : c->entries) {
            if (!e.graphic || !e.rect || !e.graphic->enabled() || e.alpha <= 0) continue;
            // An empty clip hides the element whatever it would draw, so its commands are not even
            // built.
            if (e.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
            // A graphic may append several commands; the check below must look at those alone, as
            // earlier ones belong to other elements with other clips.
            const std::size_t before = list.commands.size();
            GraphicDrawContext ctx{e.rect, e.local, c, this, e.alpha, e.clipped, e.clip};
            e.graphic->AppendDrawCommands(ctx, list.commands);
            // Whatever lies wholly outside its clip is not drawn at all.
            if (e.clipped)
                for (std::size_t i = before; i < list.commands.size();) {
                    const UiDrawCommand& cmd = list.commands[i];
                    Vec2 lo = cmd.corners[0], hi = cmd.corners[0];
                    for (const Vec2& p : cmd.corners) {
                        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                    }
                    // Erasing moves the next command into place `i`, so the index advances just
                    // when a command is kept. One that is partly inside stays whole and is left
                    // for the backend to clip.
                    if (!e.clip.Overlaps({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}))
                        list.commands.erase(list.commands.begin() + static_cast<std::ptrdiff_t>(i));
                    else
                        ++i;
                }
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

// ------------------------------------------------------------ pointer

namespace {
// Climbs from the hit object to the nearest enabled control, so a press on a button's label
// reaches the button. `interactable` is not asked here: a control that does not answer still takes
// the press from those above it.
Selectable* ClickHandlerOf(SceneObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}
ScrollView* DragHandlerOf(SceneObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<ScrollView*>(c.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}
}  // namespace

void UiSystem::ProcessPointer() {
    // Every frame, so screen changes and outside moves reach the elements before anyone reads them.
    UpdateLayout();
    if (!pointer_) return;
    const PointerState s = pointer_->State();
    // The wheel is handled before the press and needs none.
    if (s.present && (s.scroll.x != 0 || s.scroll.y != 0)) Scroll(s.position, s.scroll);
    if (s.down) {
        // The old press is ended at its last known position, so an unfinished drag still gets its
        // OnEndDrag before the new press overwrites the state.
        if (pressActive_) Release(lastPosition_);  // a press whose release we never saw
        pressActive_ = true;
        dragging_ = false;
        pressPosition_ = lastPosition_ = s.position;
        pressed_ = {};
        dragTarget_ = {};
        const auto hits = RaycastAll(s.position);
        if (!hits.empty()) {
            // Both targets can be set at once, as for a button inside a scroll view; Move decides
            // which gets the press. They are kept as Refs and read back through get() with a null
            // check, because the press can outlive the objects.
            if (Selectable* sel = ClickHandlerOf(hits.front().object)) pressed_ = sel->ref<Selectable>();
            if (ScrollView* sv = DragHandlerOf(hits.front().object)) dragTarget_ = sv->ref<ScrollView>();
        }
    }
    if (!pressActive_) return;
    // The frame of the press has nothing to move yet. On the release frame Move runs first: with a
    // threshold of 10, a press at (100, 100) released at (100, 140) becomes a drag and not a
    // click, even if no frame came between.
    if (!s.down && (s.held || s.up)) Move(s.position);
    if (s.up) Release(s.position);
}

bool UiSystem::IsControlAt(Vec2 screen) {
    const auto hits = RaycastAll(screen);
    // Just the topmost hit counts, so a graphic lying over a button and not inside it hides the
    // button.
    return !hits.empty() && (ClickHandlerOf(hits.front().object) || DragHandlerOf(hits.front().object));
}

// The wheel goes to the scroll view under the pointer, and never to a button:
// it scrolls, it does not press.
void UiSystem::Scroll(Vec2 position, Vec2 notches) {
    const auto hits = RaycastAll(position);
    if (hits.empty()) return;
    if (ScrollView* view = DragHandlerOf(hits.front().object)) view->OnScroll(notches);
}

void UiSystem::Move(Vec2 position) {
    ScrollView* target = dragTarget_.get();
    // Without a scroll view there is no drag, and the press stays a click however far the pointer
    // wanders before coming back.
    if (target && !dragging_ && Vec2::Distance(position, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        // A press that turns into a drag of a scroll view is no longer a click.
        pressed_ = {};
        target->OnBeginDrag({position, pressPosition_, position - lastPosition_});
        lastPosition_ = position;
        // The first step is delivered with OnBeginDrag, so OnDrag does not repeat the same
        // movement.
        return;
    }
    if (dragging_ && target && position != lastPosition_)
        target->OnDrag({position, pressPosition_, position - lastPosition_});
    lastPosition_ = position;
}

void UiSystem::Release(Vec2 position) {
    // The press state is cleared before the handlers run, so one that starts other interface work
    // does not find the old press still active.
    pressActive_ = false;
    const UiPointerEvent ev{position, pressPosition_, position - lastPosition_};
    if (dragging_) {
        dragging_ = false;
        if (ScrollView* target = dragTarget_.get()) target->OnEndDrag(ev);
    }
    Selectable* pressed = pressed_.get();
    pressed_ = {};
    dragTarget_ = {};
    if (!pressed) return;
    // Asked again at the release point, since the pointer or the elements may have moved. Pressing
    // a button's icon and releasing on its label still clicks, as both lead to the same control.
    const auto hits = RaycastAll(position);
    if (!hits.empty() && ClickHandlerOf(hits.front().object) == pressed) pressed->OnPointerClick(ev);
}

}  // namespace engine::ui
