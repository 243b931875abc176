/*
 * Fills the recycled level buttons and handles taps on them. A row turns its row index into level
 * numbers and gives one to each cell, which keeps it in ID and draws its look from the
 * controller's level state and the list's video-unlocked ids. A tap reads that ID back and ends in
 * LoadLevel, either directly or after a rewarded ad, and LoadLevel swaps the list for the HUD
 * under a fade.
 */
#include "game/ui/LevelCellView.h"

#include <algorithm>

#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/services/Bridge.h"
#include "game/ui/GamePlay.h"
#include "game/ui/ListLevel.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(LevelCellView);
ENGINE_COMPONENT(LevelRowCellView);

void LevelCellView::Describe(engine::TypeInfo<LevelCellView>& t) {
    t.Field("ID", &LevelCellView::ID)
        .Field("container", &LevelCellView::container)
        .Field("itemLevelIdText", &LevelCellView::itemLevelIdText)
        .Field("bgImage", &LevelCellView::bgImage)
        .Field("spritePass", &LevelCellView::spritePass)
        .Field("spriteNotPass", &LevelCellView::spriteNotPass)
        .Field("SpriteProcessing", &LevelCellView::SpriteProcessing)
        .Field("lockObj", &LevelCellView::lockObj)
        .Field("doneObj", &LevelCellView::doneObj)
        .Field("playingObj", &LevelCellView::playingObj)
        .Method("OnLevelButtonClick", &LevelCellView::OnLevelButtonClick);
}

void LevelRowCellView::Describe(engine::TypeInfo<LevelRowCellView>& t) {
    t.Inherit<engine::ui::CellView>().Field("rowCellViews", &LevelRowCellView::rowCellViews);
}

// startingIndex is a 0-based row number, not a level. With three cells, row 2 gives 2 * 3 + 0 + 1
// = 7, then 8 and 9. The multiplier is the number of cells in the row, so it has to agree with the
// list's numberOfCellsPerRow.
void LevelRowCellView::SetData(const LevelListModel& data, int startingIndex) {
    const int length = static_cast<int>(rowCellViews.size());
    for (int i = 0; i < length; ++i)
        if (LevelCellView* cell = rowCellViews[static_cast<std::size_t>(i)].get())
            cell->SetData(data, startingIndex * length + i + 1);
}

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* obj = o.get()) obj->SetActive(on);
}
bool UnlockedByVideo(int id) {
    ListLevel* list = ListLevel::Instance();
    if (!list) return false;
    const auto& ids = list->ListLevelUnlockByAds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void LevelCellView::SetData(const LevelListModel&, int idCell) {
    engine::SceneObject* whole = container.get();
    // The last row can hold more cells than there are levels left: with 100 levels, row 33 asks
    // for 100, 101 and 102, and only the first stays visible. The call also turns a recycled cell
    // back on after it was hidden for such a number.
    if (whole) whole->SetActive(idCell <= SectionSettings::TotalLevel);
    if (idCell > SectionSettings::TotalLevel) return;
    ID = idCell;
    if (engine::ui::TextLabel* label = itemLevelIdText.get()) label->SetText(std::to_string(ID));
    // A recycled cell still carries the marks of its previous level, so all three go off before
    // the state below turns one on.
    Show(doneObj, false);
    Show(lockObj, false);
    Show(playingObj, false);
    // The button's automation id follows the level it shows (cells are recycled).
    if (whole) whole->setId("list.level." + std::to_string(ID));

    GameController* gc = GameController::Instance();
    // Guards the ID - 1 index used below; a number outside Levels gets its text but no mark.
    if (!gc || ID < 1 || ID > static_cast<int>(gc->Levels.size())) return;
    engine::ui::Image* bg = bgImage.get();
    auto picture = [bg](const std::string& sprite) {
        if (bg) bg->SetSprite(sprite);
    };
    switch (gc->Levels[static_cast<std::size_t>(ID - 1)].State()) {
        case LevelState::Pass:
            picture(spritePass);
            Show(doneObj, true);
            break;
        case LevelState::Lock:
            // A level in state Lock whose id is on the video list is drawn exactly like an Unlock
            // one.
            if (UnlockedByVideo(ID)) {
                picture(SpriteProcessing);
                Show(playingObj, true);
            } else {
                picture(spriteNotPass);
                Show(lockObj, true);
            }
            break;
        case LevelState::Unlock:
            picture(SpriteProcessing);
            Show(playingObj, true);
            break;
        case LevelState::Null:
            break;
    }
}

void LevelCellView::OnLevelButtonClick() {
    // Three cases, tested in order. With LastLevel at 10, level 8 loads as a normal level; level
    // 14, if already on the video list, loads with the ads flag set; level 15, if not on it, asks
    // for an ad first.
    const int id = ID;
    if (id <= SectionSettings::LastLevel()) {
        LoadLevel(id, false);
        return;
    }
    if (UnlockedByVideo(id)) {
        LoadLevel(id, true);
        return;
    }
    // The cell may show another level by the time the video ends: the level is kept, not the cell.
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowRewardedAd(Callback<>([id] {
            if (ListLevel* list = ListLevel::Instance()) {
                // The id is added and the whole list stored before the level loads;
                // ListLevel::Awake reads the stored list back.
                list->ListLevelUnlockByAds.push_back(id);
                SectionSettings::SetListLevelUnlockByAds(list->ListLevelUnlockByAds);
            }
            LoadLevel(id, true);
        }));
}

void LevelCellView::LoadLevel(int id, bool isPlayLevelAds) {
    UIController::Instance()->StartFadeScreen(Callback<>([id, isPlayLevelAds] {
        GameController* gc = GameController::Instance();
        // The UI state lasts only until the HUD's OnOpen sets GamePlay. The list must close before
        // the HUD opens, because its OnClose stops the background music and would silence the
        // track that OnOpen starts.
        gc->ChangeState(GameState::UI);
        UIController* ui = UIController::Instance();
        if (ListLevel* list = ui->SelectLevel.get()) list->OnClose();
        if (GamePlay* hud = ui->GamePlay.get()) hud->OnOpen();
        gc->LoadLevel(id, isPlayLevelAds);
    }));
}
