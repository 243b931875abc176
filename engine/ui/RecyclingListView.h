#pragma once
// A recycling list view: a scroll view whose cells come from a delegate, and
// only the cells in view (plus a margin) exist as objects. Cells that leave
// the view go back to a recycler and are handed out again, by template, to the
// delegate's next request.
//
//   class LevelList : public engine::Component, public engine::ui::RecyclingListDelegate {
//       int GetNumberOfCells(RecyclingListView&) override { return 18; }
//       float GetCellViewSize(RecyclingListView&, int) override { return 278; }
//       CellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override {
//           CellView* v = list.GetCellView(rowTemplate);   // recycled or made
//           v->gameObject().setName("Row " + std::to_string(cellIndex));
//           return v;
//       }
//   };
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

class RecyclingListView;

// The component at the root of a cell template.
class CellView : public UiComponent {
public:
    std::string cellIdentifier;  // the template it was made from (set by the list)
    int dataIndex() const { return dataIndex_; }
    int cellIndex() const { return cellIndex_; }
    bool active() const { return active_; }

    static void Describe(TypeInfo<CellView>& t) { t.Field("cellIdentifier", &CellView::cellIdentifier); }

private:
    friend class RecyclingListView;
    int dataIndex_ = -1, cellIndex_ = -1;
    bool active_ = false;
};

class RecyclingListDelegate {
public:
    virtual ~RecyclingListDelegate() = default;
    virtual int GetNumberOfCells(RecyclingListView& list) = 0;
    virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
    virtual CellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

enum class ScrollDirection { Vertical, Horizontal };

class RecyclingListView : public UiComponent {
public:
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    float spacing = 0;
    float paddingStart = 0;  // before the first cell (top, or left)
    float paddingEnd = 0;
    float lookAhead = 0;  // extra length beyond each end of the view whose cells also exist

    // The delegate; a component delegate is dropped when it is destroyed.
    void SetDelegate(RecyclingListDelegate* d);
    RecyclingListDelegate* Delegate() const;

    // A cell view for `cellTemplate`: a recycled one if there is one, else a new
    // instance under the content. Active, not yet placed. Null (logged) when the
    // template does not load or has no CellView at its root.
    CellView* GetCellView(const TemplateRef& cellTemplate);
    CellView* GetCellView(const std::string& templatePath) { return GetCellView(TemplateRef{templatePath}); }

    // Asks the delegate again for everything. The scroll position goes to 0,
    // or stays (as far as the new length allows) with `keepPosition`.
    void ReloadData(bool keepPosition = false);
    void ReloadDataKeepingPosition() { ReloadData(true); }
    // Moves at once so that the point `cellOffset` (0 start, 1 end) along cell
    // `dataIndex` lies at `scrollerOffset` (0 start, 1 end) along the view.
    // With `useSpacing` the cell counts half the gap on each side it has a neighbour.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true);

    // Distance from the content's start to the view's start, in content units.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    float ScrollSize() const;  // the furthest scroll position
    float ViewSize() const;
    float ContentSize() const { return contentSize_; }
    int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
    // Start of cell `dataIndex` along the content (padding and spacing counted).
    float CellPosition(int dataIndex) const;

    // The cells that exist and are shown now, by data index.
    std::vector<CellView*> ActiveCells() const;
    CellView* GetCellViewAtDataIndex(int dataIndex) const;
    // How many cell objects the list has made so far (recycled ones are reused, not counted again).
    int CellsCreated() const { return created_; }
    // Recycles what is shown and shows what the scroll position asks for.
    void RefreshActiveCells();

    ScrollView* scrollView() const { return scroll_.get(); }

    static void Describe(TypeInfo<RecyclingListView>& t);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool vertical() const { return scrollDirection == ScrollDirection::Vertical; }
    void LayoutContent();
    void Place(CellView& cell, int dataIndex);
    void Recycle(CellView& cell);
    void ConnectScroll();

    Ref<ScrollView> scroll_;
    RecyclingListDelegate* delegate_ = nullptr;
    std::weak_ptr<Component> delegateOwner_;
    bool delegateIsComponent_ = false;
    std::vector<float> sizes_, positions_;
    float contentSize_ = 0;
    std::vector<std::pair<int, Ref<CellView>>> active_;  // data index, view
    std::vector<Ref<CellView>> recycled_;
    int created_ = 0;
    bool refreshing_ = false;
    bool connected_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ScrollDirection> {
    static constexpr std::pair<engine::ui::ScrollDirection, const char*> values[] = {
        {engine::ui::ScrollDirection::Vertical, "Vertical"}, {engine::ui::ScrollDirection::Horizontal, "Horizontal"}};
};
