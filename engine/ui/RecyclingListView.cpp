/*
 * Shows a long list with cell objects for only the stretch in or near the view. ReloadData asks
 * the delegate for the count and sizes, turns them into start positions, resizes the content and
 * sets the scroll position. That ends in RefreshActiveCells, which also runs whenever the scroll
 * view reports a move: it recycles cells out of range and asks the delegate for the ones now
 * needed. The delegate can get these from GetCellView, which reuses a recycled cell of the same
 * template or builds one. Counts and sizes stay as of the last reload, so a change in the data
 * needs another.
 */
#include "engine/ui/RecyclingListView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine::ui {

ENGINE_COMPONENT(CellView);
ENGINE_COMPONENT(RecyclingListView);

void RecyclingListView::Describe(TypeInfo<RecyclingListView>& t) {
    t.Field("scrollDirection", &RecyclingListView::scrollDirection)
        .Field("spacing", &RecyclingListView::spacing)
        .Field("paddingStart", &RecyclingListView::paddingStart)
        .Field("paddingEnd", &RecyclingListView::paddingEnd)
        .Field("lookAhead", &RecyclingListView::lookAhead)
        .Method("ReloadData", &RecyclingListView::ReloadData)
        .Method("RefreshActiveCells", &RecyclingListView::RefreshActiveCells);
}

void RecyclingListView::Awake() {
    ScrollView* s = gameObject().GetComponent<ScrollView>();
    if (!s) s = gameObject().AddComponent<ScrollView>();
    scroll_ = s->ref<ScrollView>();
    ConnectScroll();
}

void RecyclingListView::OnEnable() { ConnectScroll(); }

void RecyclingListView::ConnectScroll() {
    ScrollView* s = scroll_.get();
    if (!s) return;
    s->horizontal = !vertical();
    s->vertical = vertical();
    // Awake, OnEnable and ReloadData all come through here. The axes are set each time, but the
    // listener is added once, or each scroll event would refresh several times.
    if (connected_) return;
    connected_ = true;
    // The listener holds a Ref and checks it on each call, so an event that comes after the list
    // is gone does nothing.
    Ref<RecyclingListView> self = ref<RecyclingListView>();
    s->onValueChanged.AddListener([self](const Vec2&) {
        if (RecyclingListView* l = self.get(); l && l->isActiveAndEnabled()) l->RefreshActiveCells();
    });
}

// Does not load anything; ReloadData has to follow. A delegate that is not a component is kept as
// a plain pointer, so its owner must keep it alive or set another (or null) before it goes.
void RecyclingListView::SetDelegate(RecyclingListDelegate* d) {
    delegate_ = d;
    delegateOwner_.reset();
    delegateIsComponent_ = false;
    if (auto* c = dynamic_cast<Component*>(d)) {
        delegateOwner_ = c->shared_from_this();
        delegateIsComponent_ = true;
    }
}

RecyclingListDelegate* RecyclingListView::Delegate() const {
    if (!delegate_) return nullptr;
    if (delegateIsComponent_) {
        auto owner = delegateOwner_.lock();
        // The component may be destroyed while something still holds its memory, so a successful
        // lock is not enough.
        if (!owner || !owner->IsAlive()) return nullptr;
    }
    return delegate_;
}

CellView* RecyclingListView::GetCellView(const TemplateRef& cellTemplate) {
    ScrollView* s = scroll_.get();
    RectTransform* content = s ? s->content.get() : nullptr;
    if (!content) {
        Log::Error(Str("Recycling list '", gameObject().name(), "' has no content to put cells in"));
        return nullptr;
    }
    for (auto it = recycled_.begin(); it != recycled_.end(); ++it) {
        CellView* v = it->get();
        // Only a cell built from the same template path fits. It leaves the recycler at once, so
        // that two requests in one refresh cannot get the same object.
        if (v && v->cellIdentifier == cellTemplate.path) {
            recycled_.erase(it);
            v->gameObject().SetActive(true);
            return v;
        }
    }
    std::string error;
    auto root = Templates::Build(cellTemplate.path, &error);
    if (!root) {
        Log::Error("Recycling list '" + gameObject().name() + "': cell template failed to load: " + error);
        return nullptr;
    }
    CellView* v = root->GetComponent<CellView>();
    if (!v) {
        Log::Error(Str("Recycling list '", gameObject().name(), "': template '", cellTemplate.path,
                       "' has no CellView at its root"));
        return nullptr;
    }
    // Place skips a cell without a RectTransform, which would leave it unpositioned.
    if (!root->GetComponent<RectTransform>()) root->AddComponent<RectTransform>();
    // Overwrites whatever the template stored, because the recycler finds cells by this path.
    v->cellIdentifier = cellTemplate.path;
    root->SetActive(true);
    scene().Attach(std::move(root), &content->gameObject());
    ++created_;
    return v;
}

float RecyclingListView::ViewSize() const {
    ScrollView* s = scroll_.get();
    if (!s) return 0;
    const Rect v = s->ViewBounds();
    return vertical() ? v.height : v.width;
}

float RecyclingListView::ScrollSize() const { return std::max(0.0f, contentSize_ - ViewSize()); }

float RecyclingListView::ScrollPosition() const {
    ScrollView* s = scroll_.get();
    if (!s || !s->content) return 0;
    const Rect v = s->ViewBounds(), c = s->ContentBounds();
    // y points up, so scrolling down lifts the content's top above the view's: tops at 300 and 100
    // give 200. Sideways the content moves left: a view at x -100 and content at -300 also give
    // 200.
    return vertical() ? c.yMax() - v.yMax() : v.x - c.x;
}

void RecyclingListView::SetScrollPosition(float position) {
    ScrollView* s = scroll_.get();
    if (!s || !s->content) return;
    const float delta = position - ScrollPosition();
    // Left-over glide would carry the content on from the new position.
    s->StopMovement();
    if (std::fabs(delta) > 1e-5f) s->MoveContent(vertical() ? Vec2{0, delta} : Vec2{-delta, 0});
    // Needed even when nothing moved, since then no scroll event comes: after a reload at position
    // 0 the cells still have to be made.
    RefreshActiveCells();
}

float RecyclingListView::CellPosition(int i) const {
    if (i < 0 || i >= static_cast<int>(positions_.size())) return 0;
    return positions_[static_cast<std::size_t>(i)];
}

void RecyclingListView::LayoutContent() {
    ScrollView* s = scroll_.get();
    RectTransform* content = s ? s->content.get() : nullptr;
    if (!content) return;
    // The content hangs from the view's start and is as long as the cells.
    const Vec2 keep = content->anchoredPosition();
    if (vertical()) {
        // Anchors 0 to 1 with a size delta of 0 span the parent's full width, and the pivot at the
        // top makes the content grow downwards.
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, contentSize_});
        content->setAnchoredPosition({0, keep.y});
    } else {
        content->setAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0.5f});
        content->setSizeDelta({contentSize_, 0});
        content->setAnchoredPosition({keep.x, 0});
    }
}

void RecyclingListView::ReloadData(bool keepPosition) {
    // Read before LayoutContent resizes the content.
    const float old = ScrollPosition();
    ConnectScroll();  // the direction may have changed since
    // Every shown cell goes back, so the delegate is asked again for each one. Recycle leaves
    // active_ alone, which lets this loop run over it and clear it afterwards.
    for (auto& [index, ref] : active_)
        if (CellView* v = ref.get()) Recycle(*v);
    active_.clear();
    sizes_.clear();
    positions_.clear();
    RecyclingListDelegate* d = Delegate();
    const int n = d ? std::max(0, d->GetNumberOfCells(*this)) : 0;
    float at = paddingStart;
    for (int i = 0; i < n; ++i) {
        const float size = std::max(0.0f, d->GetCellViewSize(*this, i));
        positions_.push_back(at);
        sizes_.push_back(size);
        // Spacing goes between cells, not after the last. Padding 10, two cells of 100 and spacing
        // 5 give starts 10 and 115 and an end of 215, before the end padding. Negative counts and
        // sizes have been raised to 0.
        at += size + (i + 1 < n ? spacing : 0.0f);
    }
    contentSize_ = at + paddingEnd;
    LayoutContent();
    SetScrollPosition(keepPosition ? std::clamp(old, 0.0f, ScrollSize()) : 0.0f);
}

void RecyclingListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
    const int n = NumberOfCells();
    // Also keeps the clamp below from getting an upper bound of -1.
    if (n == 0) return;
    const int i = std::clamp(dataIndex, 0, n - 1);
    float start = positions_[static_cast<std::size_t>(i)];
    float size = sizes_[static_cast<std::size_t>(i)];
    if (useSpacing) {
        const float before = i > 0 ? spacing * 0.5f : 0.0f, after = i + 1 < n ? spacing * 0.5f : 0.0f;
        start -= before;
        size += before + after;
    }
    // For a middle cell at 115, size 100 and spacing 5, the start becomes 112.5 and the size 105.
    // Both offsets at 0.5 in a view of 200 give 112.5 + 52.5 - 100 = 65, which centres the cell.
    // Near the ends the clamp wins over the requested offset.
    const float target = start + cellOffset * size - scrollerOffset * ViewSize();
    SetScrollPosition(std::clamp(target, 0.0f, ScrollSize()));
}

void RecyclingListView::Place(CellView& cell, int i) {
    auto* rt = cell.gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const float pos = positions_[static_cast<std::size_t>(i)], size = sizes_[static_cast<std::size_t>(i)];
    if (vertical()) {
        rt->setAnchors({0, 1}, {1, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({0, size});
        // The pivot is at the top and y points up, so cells further along get a more negative y.
        rt->setAnchoredPosition({0, -pos});
    } else {
        rt->setAnchors({0, 0}, {0, 1});
        rt->setPivot({0, 0.5f});
        rt->setSizeDelta({size, 0});
        rt->setAnchoredPosition({pos, 0});
    }
}

// Leaves the entry in active_ to the caller. The object stays where it is in the scene, only
// inactive, until GetCellView hands it out again.
void RecyclingListView::Recycle(CellView& cell) {
    cell.active_ = false;
    cell.dataIndex_ = cell.cellIndex_ = -1;
    cell.gameObject().SetActive(false);
    recycled_.push_back(cell.ref<CellView>());
}

void RecyclingListView::RefreshActiveCells() {
    // Delegate code or a scroll event may call back in here while the loops below walk active_;
    // such a nested call is ignored.
    if (refreshing_) return;
    refreshing_ = true;
    std::erase_if(recycled_, [](const Ref<CellView>& r) { return !r; });
    std::erase_if(active_, [](const auto& p) { return !p.second; });
    const int n = NumberOfCells();
    int first = 0, last = -1;
    if (n > 0) {
        // The binary searches need positions_ in ascending order. With many cells of 100, no gaps
        // or margin, scroll position 250 and a view of 300, lo is 250 and hi 550, which selects
        // cells 2 to 5.
        const float lo = ScrollPosition() - lookAhead, hi = ScrollPosition() + ViewSize() + lookAhead;
        // First cell that ends after the view's start; last that begins before its end.
        first = static_cast<int>(std::upper_bound(positions_.begin(), positions_.end(), lo) - positions_.begin()) - 1;
        first = std::max(first, 0);
        // The search finds the last cell that starts at or before lo, but it may already have
        // ended: a cell from 0 to 100 is skipped when lo is 105, inside the gap after it.
        while (first < n && positions_[static_cast<std::size_t>(first)] + sizes_[static_cast<std::size_t>(first)] <= lo)
            ++first;
        last = static_cast<int>(std::lower_bound(positions_.begin(), positions_.end(), hi) - positions_.begin()) - 1;
        last = std::min(last, n - 1);
    }
    // Recycling comes before the requests below, so cells that just left can be reused in the same
    // pass. With no data the range is 0 to -1 and every cell goes.
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->first < first || it->first > last) {
            if (CellView* v = it->second.get()) Recycle(*v);
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    RecyclingListDelegate* d = Delegate();
    for (int i = first; d && i <= last; ++i) {
        bool shown = false;
        for (auto& p : active_) shown = shown || p.first == i;
        if (shown) continue;
        CellView* v = d->GetCellView(*this, i, i);
        // Index i stays without a cell and is asked for again at the next refresh.
        if (!v || !v->IsAlive()) continue;
        // The delegate may return a view it kept itself; left in the recycler, it could be handed
        // out a second time while shown.
        std::erase_if(recycled_, [v](const Ref<CellView>& r) { return r.get() == v; });
        if (!v->gameObject().activeSelf()) v->gameObject().SetActive(true);
        v->dataIndex_ = i;
        v->cellIndex_ = i;
        v->active_ = true;
        Place(*v, i);
        active_.emplace_back(i, v->ref<CellView>());
    }
    // New cells were appended at the end; sorting keeps ActiveCells in data order when scrolling
    // backwards.
    std::sort(active_.begin(), active_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    refreshing_ = false;
}

std::vector<CellView*> RecyclingListView::ActiveCells() const {
    std::vector<CellView*> out;
    for (auto& p : active_)
        if (CellView* v = p.second.get()) out.push_back(v);
    return out;
}

CellView* RecyclingListView::GetCellViewAtDataIndex(int dataIndex) const {
    // Finds only cells that exist now; an index outside the shown range gives null.
    for (auto& p : active_)
        if (p.first == dataIndex) return p.second.get();
    return nullptr;
}

}  // namespace engine::ui
