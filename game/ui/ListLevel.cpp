/*
 * Feeds the recycling list and moves between the list, the HUD and the main menu. Awake registers
 * this object as the delegate, then Start builds _data as level rows plus a closing footer, and
 * the scroller asks for cells through the Get methods. OnOpen reloads the cells so they show
 * current progress, then picks the row to jump to. The showing flag follows OnOpen and OnClose,
 * and MainMenu reads it when choosing which music to play.
 */
#include "game/ui/ListLevel.h"

#include <cmath>
#include <string>

#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/ui/GamePlay.h"
#include "game/ui/LevelCellView.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(ListLevel);

void ListLevel::Describe(engine::TypeInfo<ListLevel>& t) {
    t.Field("_container", &ListLevel::_container)
        .Field("_scroller", &ListLevel::_scroller)
        .Field("rowTemplate", &ListLevel::rowTemplate)
        .Field("footerTemplate", &ListLevel::footerTemplate)
        .Field("numberOfCellsPerRow", &ListLevel::numberOfCellsPerRow)
        .Method("OnClickBackToMainMenu", &ListLevel::OnClickBackToMainMenu)
        .Method("OnBeginDrag", &ListLevel::OnBeginDrag);
}

void ListLevel::Awake() {
    if (engine::ui::RecyclingListView* list = _scroller.get()) list->SetDelegate(this);
    ListLevelUnlockByAds = SectionSettings::GetListLevelUnlockByAds();
}

void ListLevel::Start() { LoadData(); }

void ListLevel::LoadData() {
    _data.clear();
    // Rounded up so that a part-filled row counts: 99 levels make 33 rows, 100 make 34. The
    // divisor is 3.0 because an integer division would drop the fraction before ceil sees it.
    // numberOfCellsPerRow has to be 3 as well for the rows to line up.
    const int rows = static_cast<int>(std::ceil(SectionSettings::TotalLevel / 3.0));
    for (int r = 1; r <= rows; ++r) {
        auto row = std::make_shared<RowData>();
        row->idRow = r;
        _data.push_back(row);
    }
    _data.push_back(std::make_shared<FooterData>());
    if (engine::ui::RecyclingListView* list = _scroller.get()) list->ReloadData();
}

int ListLevel::GetNumberOfCells(engine::ui::RecyclingListView&) { return static_cast<int>(_data.size()); }

// The index is ignored, so the footer gets the same size as a level row.
float ListLevel::GetCellViewSize(engine::ui::RecyclingListView&, int) { return 278; }

engine::ui::CellView* ListLevel::GetCellView(engine::ui::RecyclingListView& scroller, int, int cellIndex) {
    if (cellIndex < 0 || cellIndex >= static_cast<int>(_data.size())) return nullptr;
    // The entry's runtime type picks the template: RowData gets a level row, anything else the
    // footer.
    if (dynamic_cast<RowData*>(_data[static_cast<std::size_t>(cellIndex)].get())) {
        engine::ui::CellView* view = scroller.GetCellView(rowTemplate);
        if (!view) return nullptr;
        // Used for the object's name only, and counted from 0: index 2 is named "Cell 6 to 8"
        // although it shows levels 7 to 9. SetData gets the row index itself, since the row does
        // its own multiplication.
        const int first = cellIndex * numberOfCellsPerRow;
        view->gameObject().setName("Cell " + std::to_string(first) + " to " +
                                   std::to_string(first + numberOfCellsPerRow - 1));
        if (auto* row = dynamic_cast<LevelRowCellView*>(view)) row->SetData(_data, cellIndex);
        return view;
    }
    engine::ui::CellView* view = scroller.GetCellView(footerTemplate);
    if (view) view->gameObject().setName("[Cross Ads]");
    return view;
}

void ListLevel::OnOpen(bool scrollToFirst, bool firstOpen) {
    UIController* ui = UIController::Instance();
    if (engine::SceneObject* screen = _container.get()) {
        screen->SetActive(true);
        screen->transform().setLocalPosition({0, 0, 0});
    }
    // The HUD's OnClose stops the background music, so it has to run before the list's own track
    // is started below.
    if (GamePlay* hud = ui->GamePlay.get()) hud->OnClose();
    if (CoinContainer* coins = ui->CoinContainer.get()) coins->Hide();
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayBackgroundSound(sound->listMusicSelectLevel);

    engine::ui::RecyclingListView* list = _scroller.get();
    if (list) list->ReloadData();
    // Turns a 1-based level into a 0-based row: with three per row, levels 7 to 9 all give 2.
    auto row = [this](int level) { return (level - 1) / numberOfCellsPerRow; };
    if (list) {
        if (!firstOpen && scrollToFirst) {
            list->JumpToDataIndex(0, 0.5f, 0.5f);
        } else {
            // The first opening aims at the furthest level reached, later ones at the level last
            // played.
            const int reference = firstOpen ? SectionSettings::LastLevel() : GameController::Instance()->CurrentLevelID();
            const int lastRow = row(SectionSettings::TotalLevel);
            // Close to the end, the jump goes to the last level row instead of the wanted one.
            // With 100 levels lastRow is 33: level 94 is in row 31, and 33 - 31 = 2 selects the
            // last row; level 91 is in row 30, and a difference of 3 jumps to row 30 itself.
            if (lastRow - row(reference) < 3)
                list->JumpToDataIndex(lastRow, 1, 1);
            else
                list->JumpToDataIndex(row(reference), 0.5f, 0.5f);
        }
    }
    showing = true;
}

void ListLevel::OnClose() {
    showing = false;
    if (engine::SceneObject* screen = _container.get()) screen->SetActive(false);
    if (SoundManager* sound = SoundManager::Existing()) sound->StopBackgroundSound();
}

void ListLevel::OnClickBackToMainMenu() {
    engine::Ref<ListLevel> self = ref<ListLevel>();
    UIController::Instance()->StartFadeScreen(Callback<>([self] {
        // Closing comes first because it stops the music. The menu's OnOpen starts none, so its
        // track is started here at the end.
        if (ListLevel* list = self.get()) list->OnClose();
        UIController* ui = UIController::Instance();
        if (MainMenu* menu = ui->MainMenu.get()) menu->OnOpen();
        if (CoinContainer* coins = ui->CoinContainer.get()) coins->Show();
        if (SoundManager* sound = SoundManager::Existing()) sound->PlayBackgroundSound(sound->listMusicMainMenu);
    }));
}

void ListLevel::OnBeginDrag() {
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayNextPageLevel();
}
