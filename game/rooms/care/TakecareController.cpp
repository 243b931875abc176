/*
 * Drives the pet-care panel: which tab is on decides the room shown, and a used item feeds health,
 * use count and the care played in that room. InitializeData must fill the records before the
 * cells show their stored counts. OnOpen picks a tab and then runs OnToggleChange, the same path a
 * tab change takes. The records are kept in memory and written back to the settings after each
 * use.
 */
#include "game/rooms/care/TakecareController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/foundation/SectionSettings.h"
#include "game/rooms/care/BrushteethPopup.h"
#include "game/rooms/care/RoomScreenLink.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"

ENGINE_COMPONENT(TakecareController);

void TakecareController::Describe(engine::TypeInfo<TakecareController>& t) {
    t.Field("_toggles", &TakecareController::_toggles)
        .Field("_takecares", &TakecareController::_takecares)
        .Field("_noFurnitureNote", &TakecareController::_noFurnitureNote)
        .Method("InitializeData", &TakecareController::InitializeData)
        .Method("OnOpen", &TakecareController::OnOpen)
        .Method("OnClose", &TakecareController::OnClose)
        .Method("OnClickClose", &TakecareController::OnClickClose)
        .Method("OnToggleChange", &TakecareController::OnToggleChange);
}

// Records are matched to cells by string id, not by position, so reordering the cells keeps their
// counts. A cell without a record keeps the count it already has.
void TakecareController::InitializeData() {
    if (auto stored = SectionSettings::ListTakecareItems()) {
        TakecareItemAttributes = std::move(*stored);
    } else {
        TakecareItemAttributes.clear();
        for (const auto& c : _takecares)
            if (TakecareCellView* cell = c.get()) TakecareItemAttributes.push_back({cell->Data.GetStringID(), 0});
        SectionSettings::ListTakecareItems(TakecareItemAttributes);
    }
    // The cells show the stored counts.
    for (const auto& c : _takecares) {
        TakecareCellView* cell = c.get();
        if (!cell) continue;
        const std::string id = cell->Data.GetStringID();
        auto it = std::find_if(TakecareItemAttributes.begin(), TakecareItemAttributes.end(),
                               [&id](const TakecareItemAttribute& a) { return a.ID == id; });
        // A negative stored count shows as 0.
        if (it != TakecareItemAttributes.end()) cell->Data.UsedCount = std::max(0, it->Count);
        cell->UpdateUI();
    }
}

void TakecareController::OnOpen() {
    isOpen_ = true;
    gameObject().SetActive(true);
    // The room shown keeps its own tab; rooms without care (the Living Room) start on the first.
    std::size_t first = 0;
    const int shown = care::ShownRoomID();
    // Tab 0 belongs to room 2, so room 4 gives tab 2. Room 1, and 0 for no room, fail the range
    // test and stay on tab 0.
    if (shown >= 2 && shown <= 1 + kTakecareGroupCount) first = static_cast<std::size_t>(shown - 2);
    // The chosen tab first: its group then turns the others off, and none is left without a successor.
    if (first < _toggles.size())
        if (TakecareToggle* tab = _toggles[first].get())
            if (engine::ui::Toggle* toggle = tab->Toggle.get()) toggle->SetIsOnWithoutNotify(true);
    for (std::size_t i = 0; i < _toggles.size(); ++i)
        if (TakecareToggle* tab = _toggles[i].get(); tab && i != first)
            if (engine::ui::Toggle* toggle = tab->Toggle.get()) toggle->SetIsOnWithoutNotify(false);
    // The toggles were set without notifying, so the room, pages and gauges are brought up to date
    // once, here.
    OnToggleChange(false);
}

// Only the flag behind IsOpen changes; the object is not deactivated here.
void TakecareController::OnClose() { isOpen_ = false; }

void TakecareController::OnClickClose() {
    OnClose();
    care::ShowFurniturePanel();
}

void TakecareController::UpdateAllPercent() {
    // Tab i stands for group i + 1, as None holds 0. Both bounds are needed, since the list may be
    // shorter or longer than the four groups.
    for (std::size_t i = 0; i < _toggles.size() && i < static_cast<std::size_t>(kTakecareGroupCount); ++i)
        if (TakecareToggle* tab = _toggles[i].get()) tab->UpdatePercent(static_cast<TakecareGroup>(i + 1));
}

void TakecareController::OnToggleChange(bool) {
    // The room first, so that each page shows for the room it belongs to.
    int room = 1;
    // The first tab that is on wins: tab 0 gives room 2, tab 3 gives room 5. With none on, room 1
    // stays.
    for (std::size_t i = 0; i < _toggles.size(); ++i)
        if (TakecareToggle* tab = _toggles[i].get(); tab && tab->IsToggleOn()) {
            room = static_cast<int>(i) + 2;
            break;
        }
    care::ShowRoom(room);
    for (const auto& t : _toggles)
        if (TakecareToggle* tab = t.get()) tab->HandleToggle();
    // Asked after ShowRoom, so the answer is about the room just switched to.
    if (engine::SceneObject* note = _noFurnitureNote.get()) note->SetActive(!care::ShownRoomHasFurniture());
    UpdateAllPercent();
    for (const auto& t : _toggles)
        if (TakecareToggle* tab = t.get(); tab && tab->IsToggleOn()) tab->ShowHidePercentText();
    if (SoundManager* sound = SoundManager::Existing()) sound->StopCurrentSound();
}

// The reference points into the vector, so a later call that adds a record may invalidate it; use
// it before asking for another.
TakecareItemAttribute& TakecareController::RecordOf(const TakecareItemData& data) {
    const std::string id = data.GetStringID();
    for (TakecareItemAttribute& a : TakecareItemAttributes)
        if (a.ID == id) return a;
    // An item added after the list was stored gets its record now.
    TakecareItemAttributes.push_back({id, 0});
    return TakecareItemAttributes.back();
}

void TakecareController::UseItem(TakecareCellView& cell) {
    TakecareItemData& data = cell.Data;
    // Negative health or a negative increase counts as 0, and the sum is capped: 90 raised by 25
    // is stored as 100.
    const int health = std::max(0, SectionSettings::GetPercentHealth(data.TakecareGroup));
    SectionSettings::SetPercentHealth(
        data.TakecareGroup, std::min(kMaxHealth, SectionSettings::AddCount(health, std::max(0, data.PercentIncrease))));
    TakecareItemAttribute& record = RecordOf(data);
    record.Count = SectionSettings::AddCount(std::max(0, record.Count), 1);
    // The cell copies its count from the record, so the label and the stored list cannot drift
    // apart.
    data.UsedCount = record.Count;
    SectionSettings::ListTakecareItems(TakecareItemAttributes);
    cell.UpdateUI();

    UpdateAllPercent();
    const int group = static_cast<int>(data.TakecareGroup);
    // Group None would give index -1, and a group beyond the tabs would read past the end; both
    // are skipped.
    if (group >= 1 && group <= static_cast<int>(_toggles.size()))
        if (TakecareToggle* tab = _toggles[static_cast<std::size_t>(group - 1)].get()) tab->ShowHidePercentText();

    care::PlayTakecare(data);
    if (data.IsShowTakecarePopup)
        if (BrushteethPopup* popup = UIController::Instance()->BrushteethPopup.get()) popup->OnOpen();
}
