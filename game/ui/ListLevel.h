#pragma once
// The level list: rows of three level buttons in a recycling list, ending
// with the house-ad cell. Levels beyond the furthest one reached open for a
// rewarded video and stay open from then on.
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/RecyclingListView.h"
#include "game/foundation/Singleton.h"
#include "game/ui/ListLevelData.h"

class ListLevel : public Singleton<ListLevel>, public engine::ui::RecyclingListDelegate {
public:
    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::ui::RecyclingListView> _scroller;
    engine::TemplateRef rowTemplate;
    engine::TemplateRef footerTemplate;
    std::vector<int> ListLevelUnlockByAds;
    int numberOfCellsPerRow = 3;
    bool showing = false;

    const LevelListModel& data() const { return _data; }

    void OnOpen(bool scrollToFirst, bool firstOpen);
    void OnClose();
    void OnClickBackToMainMenu();
    void OnBeginDrag();

    int GetNumberOfCells(engine::ui::RecyclingListView& scroller) override;
    float GetCellViewSize(engine::ui::RecyclingListView& scroller, int dataIndex) override;
    engine::ui::CellView* GetCellView(engine::ui::RecyclingListView& scroller, int dataIndex, int cellIndex) override;

    static void Describe(engine::TypeInfo<ListLevel>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadData();
    LevelListModel _data;
};
