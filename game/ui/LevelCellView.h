#pragma once
// The level list's cells: a row of level buttons, and one level button with
// its passed / locked / playable look.
#include "engine/core/TypeInfo.h"
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/ListLevelData.h"

class LevelCellView : public engine::Component {
public:
    int ID = 0;  // 1-based level number
    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::ui::TextLabel> itemLevelIdText;
    engine::Ref<engine::ui::Image> bgImage;
    std::string spritePass, spriteNotPass, SpriteProcessing;
    engine::Ref<engine::SceneObject> lockObj, doneObj, playingObj;

    void SetData(const LevelListModel& data, int idCell);
    void OnLevelButtonClick();

    static void Describe(engine::TypeInfo<LevelCellView>& t);

private:
    static void LoadLevel(int id, bool isPlayLevelAds);
};

class LevelRowCellView : public engine::ui::CellView {
public:
    std::vector<engine::Ref<LevelCellView>> rowCellViews;

    void SetData(const LevelListModel& data, int startingIndex);

    static void Describe(engine::TypeInfo<LevelRowCellView>& t);
};
