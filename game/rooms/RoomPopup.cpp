/*
 * Runs the room screen: it loads one room template at a time, keeps the lists of owned and placed
 * furniture, and switches between the furniture panel and the pet-care view. InitializeData has to
 * fill the lists before rooms or cells ask about them. OnOpen notes which screen it came from, and
 * OnClose destroys the room and returns there. Cell taps arrive in ChangeItemOfRoom, which updates
 * and saves the lists, then the shown room, then the cells. The arrows and the care button depend
 * on whether the care frame is active, so frames are switched before they are refreshed.
 */
#include "game/rooms/RoomPopup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/SectionSettings.h"
#include "game/level/GameController.h"
#include "game/rewards/coins/CoinContainer.h"
#include "game/rooms/Room.h"
#include "game/rooms/RoomCells.h"
#include "game/rooms/RoomShopPopup.h"
#include "game/rooms/care/TakecareController.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WinPopup.h"

ENGINE_COMPONENT(RoomPopup);

void RoomPopup::Describe(engine::TypeInfo<RoomPopup>& t) {
    t.Field("_container", &RoomPopup::_container)
        .Field("_roomFrame", &RoomPopup::_roomFrame)
        .Field("_takecareFrame", &RoomPopup::_takecareFrame)
        .Field("_takecareButton", &RoomPopup::_takecareButton)
        .Field("_takecareController", &RoomPopup::_takecareController)
        .Field("_roomParent", &RoomPopup::_roomParent)
        .Field("_levelParent", &RoomPopup::_levelParent)
        .Field("_btnNotification", &RoomPopup::_btnNotification)
        .Field("_btnNotificationWinPopup", &RoomPopup::_btnNotificationWinPopup)
        .Field("_roomTittleText", &RoomPopup::_roomTittleText)
        .Field("_unlockLvText", &RoomPopup::_unlockLvText)
        .Field("_unlockLv", &RoomPopup::_unlockLv)
        .Field("_room1Tab", &RoomPopup::_room1Tab)
        .Field("_room2Tab", &RoomPopup::_room2Tab)
        .Field("_room3Tab", &RoomPopup::_room3Tab)
        .Field("_room4Tab", &RoomPopup::_room4Tab)
        .Field("_room5Tab", &RoomPopup::_room5Tab)
        .Field("_roomGroups", &RoomPopup::_roomGroups)
        .Field("_roomsCellView", &RoomPopup::_roomsCellView)
        .Field("_leftButton", &RoomPopup::_leftButton)
        .Field("_rightButton", &RoomPopup::_rightButton)
        .Method("OnClickClose", &RoomPopup::OnClickClose)
        .Method("OnLeftButtonClick", &RoomPopup::OnLeftButtonClick)
        .Method("OnRightButtonClick", &RoomPopup::OnRightButtonClick)
        .Method("OnToggleChange", &RoomPopup::OnToggleChange)
        .Method("OnBtnTakecareClick", &RoomPopup::OnBtnTakecareClick)
        .Method("ClickShop", &RoomPopup::ClickShop);
}

namespace {
bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* obj = o.get()) obj->SetActive(active);
}
}  // namespace

Room* RoomPopup::CurrentRoom() const { return currentRoom_.get(); }
bool RoomPopup::IsOwned(int realId) const { return Contains(ListRoomUnlocks, realId); }
bool RoomPopup::IsPlaced(int realId) const { return Contains(ListRoomActives, realId); }

// Fills both lists, from the default cells on the first setup and from the saved settings
// afterwards. The badge check comes last because it needs the final list of owned pieces.
void RoomPopup::InitializeData() {
    if (SectionSettings::FirstSetupRoom()) {
        ListRoomActives.clear();
        for (auto& c : _roomsCellView)
            if (RoomCellView* cell = c.get(); cell && cell->IsDefault) ListRoomActives.push_back(cell->RealID());
        SectionSettings::SetListRoomActives(ListRoomActives);
        // Default pieces are owned as well as placed, so they can be put back free of charge after
        // being replaced.
        ListRoomUnlocks = ListRoomActives;
        SectionSettings::SetListRoomUnlocks(ListRoomUnlocks);
        if (TakecareController* care = _takecareController.get()) care->InitializeData();
        engine::Log::Debug("First Room Setup");
    } else {
        ListRoomActives = SectionSettings::GetCurrentRoomActives();
        ListRoomUnlocks = SectionSettings::GetListRoomUnlocks();
        if (TakecareController* care = _takecareController.get()) care->InitializeData();
    }
    // Bonus pieces are granted on every start, not just the first, so one missing from saved data
    // is still added. The IsOwned test prevents duplicates, and the list is saved only if it grew.
    bool added = false;
    for (auto& c : _roomsCellView)
        if (RoomCellView* cell = c.get();
            cell && cell->UnlockType == RoomUnlockType::Bonus && !IsOwned(cell->RealID())) {
            ListRoomUnlocks.push_back(cell->RealID());
            added = true;
        }
    if (added) SectionSettings::SetListRoomUnlocks(ListRoomUnlocks);
    OnToggleChange(false);
    roomOpenID_ = 1;
    // The badges follow the wallet from the start, not only from its first change.
    CheckNotifitaion(SectionSettings::Coin());
}

void RoomPopup::OnOpen() {
    if (SoundManager* sound = SoundManager::Existing()) {
        sound->StopBackgroundSound();
        sound->StopCurrentSound();
        sound->PlayAudioClip(sound->roomPopup);
    }
    gameObject().SetActive(true);
    // The fade starts from the alpha of 0 that OnClose leaves behind.
    if (engine::ui::CanvasGroup* group = _container.get()) engine::Tweens::Fade(*group, 1, 0.5f);
    SetActive(_levelParent, false);
    SetActive(_roomFrame, true);
    // The care frame must be off before ShowArrows, which hides both arrows while that frame is
    // active.
    SetActive(_takecareFrame, false);
    ShowArrows(true, true);
    // Cleared on each opening so that OnClose does not act on where an earlier visit came from.
    _isOpenFromHome = _isOpenFromWin = openGameplayWhenClose_ = false;
    UIController* ui = UIController::Instance();
    ::MainMenu* menu = ui->MainMenu.get();
    ::WinPopup* win = ui->WinPopup.get();
    // The main menu is checked first, so it is the one to return to if both screens are active. If
    // neither is, both flags stay false and OnClose reopens no screen.
    if (menu && menu->gameObject().activeSelf()) {
        _isOpenFromHome = true;
        menu->OnClose();
    } else if (win && win->gameObject().activeSelf()) {
        _isOpenFromWin = true;
        if (CoinContainer* coins = ui->CoinContainer.get()) coins->Show();
        win->gameObject().SetActive(false);
        if (GameController* gc = GameController::Instance())
            if (engine::SceneObject* level = gc->CurrentLevelObject()) level->SetActive(false);
    }
    // Browsing with the arrows does not change roomOpenID_, so a new visit does not resume at the
    // room last browsed to.
    ChangeRoom(roomOpenID_);
}

// Replaces the shown room and refreshes everything that depends on it. The ID set in the template
// should equal the number in its path, because the arrows count from that ID and ChangeItemOfRoom
// matches cells against it.
void RoomPopup::ChangeRoom(int id) {
    if (Room* shown = currentRoom_.get(); shown && shown->ID == id) return;
    if (engine::SceneObject* old = currentRoomObject_.get()) scene().Destroy(old);
    // Both references are cleared before loading, so a template that fails to load leaves no room
    // instead of a destroyed one.
    currentRoom_ = {};
    currentRoomObject_ = {};
    const std::string path = "Room/Room_" + std::to_string(id);
    engine::SceneObject* parent = _roomParent ? &_roomParent->gameObject() : nullptr;
    if (engine::SceneObject* room = engine::Templates::Instantiate(scene(), path, parent)) {
        // The object is remembered even when it has no Room component, so that the next change or
        // OnClose can still destroy it.
        currentRoomObject_ = room->ref();
        if (Room* r = room->GetComponent<Room>())
            currentRoom_ = r->ref<Room>();
        else
            engine::Log::Error(path + " has no Room component at its root");
    }
    UpdateAllCells();
    for (auto* tab : {&_room1Tab, &_room2Tab, &_room3Tab, &_room4Tab, &_room5Tab}) SetActive(*tab, false);
    switch (id) {
        case 1:
            SetActive(_room1Tab, true);
            ShowArrows(false, true);
            break;
        case 2:
            SetActive(_room2Tab, true);
            ShowArrows(true, true);
            break;
        case 3:
            SetActive(_room3Tab, true);
            ShowArrows(true, true);
            break;
        case 4:
            SetActive(_room4Tab, true);
            ShowArrows(true, true);
            break;
        // Any id outside 1 to 4 is treated as the last room, with no arrow to the right.
        default:
            SetActive(_room5Tab, true);
            ShowArrows(true, false);
            break;
    }
    if (engine::ui::TextLabel* title = _roomTittleText.get()) title->SetText(rooms::RoomName(id));
    // Has to follow the assignment of currentRoom_, since the button's visibility is asked of the
    // new room.
    ShowHideBtnTakeCare();
}

void RoomPopup::ShowArrows(bool left, bool right) {
    // The pet-care view changes rooms with its tabs; the arrows stay hidden meanwhile.
    if (_takecareFrame && _takecareFrame->activeSelf()) left = right = false;
    SetActive(_leftButton, left);
    SetActive(_rightButton, right);
}

void RoomPopup::OnLeftButtonClick() {
    const int id = currentRoom_ ? currentRoom_->ID : 1;
    // At room 1 the result is 1 again and ChangeRoom returns at once. With no room shown the id
    // counts as 1, so this tries to load room 1.
    ChangeRoom(std::max(id - 1, 1));
}

void RoomPopup::OnRightButtonClick() {
    const int id = currentRoom_ ? currentRoom_->ID : 1;
    // Stops at 5: from 3 it goes to 4, from 4 to 5, and from 5 it stays.
    ChangeRoom(id >= 4 ? 5 : id + 1);
}

// Shows the lock panel and hides the furniture tabs for levels 5, 20, 40 and 50. Any other value
// hides the panel and leaves the tabs alone, which is how OnClose uses 0.
void RoomPopup::ShowHideUnlockContainer(int lv) {
    if (engine::ui::TextLabel* text = _unlockLvText.get()) text->SetText("Unlock at level " + std::to_string(lv));
    SetActive(_unlockLv, false);
    if (lv == 5 || lv == 20 || lv == 40 || lv == 50) {
        SetActive(_unlockLv, true);
        for (auto* tab : {&_room1Tab, &_room2Tab, &_room3Tab, &_room4Tab, &_room5Tab}) SetActive(*tab, false);
    }
}

void RoomPopup::UpdateAllCells() {
    for (auto& c : _roomsCellView)
        if (RoomCellView* cell = c.get()) cell->UpdateUI();
}

// The argument is ignored: each group reads its own toggle, so the page being left and the page
// being opened are both brought up to date.
void RoomPopup::OnToggleChange(bool) {
    for (auto& g : _roomGroups)
        if (RoomGroupCellView* group = g.get()) group->HandleToggle();
    UpdateAllCells();
}

// Makes a piece the placed one of its group, granting it first if it is not owned. No payment is
// checked here, so callers must have settled it already. A piece of another room is ignored and
// nothing is saved.
void RoomPopup::ChangeItemOfRoom(RoomCellView* item, bool isChoose) {
    Room* room = currentRoom_.get();
    if (!room || !item || item->Data.RoomID != room->ID) return;
    const int id = item->RealID();
    if (!IsOwned(id)) {
        ListRoomUnlocks.push_back(id);
        SectionSettings::SetListRoomUnlocks(ListRoomUnlocks);
        // The new piece may be what makes the care button available, so it is checked right away.
        ShowHideBtnTakeCare();
    }
    const std::vector<int> sameGroup = room->GetItemsIDInsideGroup(item->Data.RoomGroup);
    // The whole group is removed before the new piece goes in, which keeps one placed piece per
    // group. With 7 and 12 placed and a group of 12 and 13, choosing 13 leaves 7 and 13.
    std::erase_if(ListRoomActives, [&sameGroup](int placed) { return Contains(sameGroup, placed); });
    if (!IsPlaced(id)) ListRoomActives.push_back(id);
    SectionSettings::SetListRoomActives(ListRoomActives);
    // The list is updated first because pieces read IsPlaced to decide whether to show. With
    // isChoose false the save and the cells change, but the room is not told.
    if (isChoose) room->ChangeItem(id);
    UpdateAllCells();
}

bool RoomPopup::IsUnlockAll() const {
    // Up to level 4 only the cells of room 1 count, so owning all of those is enough; from level 5
    // on, every room's cells do.
    const bool allRooms = SectionSettings::LastLevel() > 4;
    for (const auto& c : _roomsCellView) {
        const RoomCellView* cell = c.get();
        if (!cell || (!allRooms && cell->Data.RoomID != 1)) continue;
        if (!IsOwned(cell->RealID())) return false;
    }
    return true;
}

// The badges show when a piece is affordable and one is still missing; a full collection hides
// them however many coins there are.
void RoomPopup::CheckNotifitaion(int coin) {
    const bool show = coin >= rooms::kItemPrice && !IsUnlockAll();
    SetActive(_btnNotification, show);
    SetActive(_btnNotificationWinPopup, show);
}

void RoomPopup::ShowHideBtnTakeCare() {
    // While the pet-care view is open its button stays hidden.
    if (_takecareFrame && _takecareFrame->activeSelf()) return;
    Room* room = currentRoom_.get();
    SetActive(_takecareButton, room && room->IsUnlockAnyItem());
}

void RoomPopup::OnBtnTakecareClick() {
    ShowArrows(false, false);
    SetActive(_takecareButton, false);
    SetActive(_roomFrame, false);
    SetActive(_takecareFrame, true);
    // Opened last, with the care frame already active, so a room change made from the care view
    // leaves the arrows and the care button hidden.
    if (TakecareController* care = _takecareController.get()) care->OnOpen();
}

void RoomPopup::ShowFurniturePanel() {
    // The care frame goes off first; while it is active ShowArrows forces both arrows off and
    // ShowHideBtnTakeCare returns early.
    SetActive(_takecareFrame, false);
    SetActive(_roomFrame, true);
    const int id = currentRoom_ ? currentRoom_->ID : 1;
    // Room 1 gets no left arrow and room 5 no right one, the same result as in ChangeRoom.
    ShowArrows(id > 1, id < 5);
    ShowHideBtnTakeCare();
}

void RoomPopup::ClickShop() {
    if (RoomShopPopup* shop = UIController::Instance()->RoomShopPopup.get()) shop->OnOpen();
}

void RoomPopup::OnClose() {
    // Coins may have been spent and pieces won during the visit, so the badges are worked out
    // again before the previous screen returns.
    CheckNotifitaion(SectionSettings::Coin());
    if (TakecareController* care = _takecareController.get()) care->OnClose();
    if (engine::SceneObject* room = currentRoomObject_.get()) scene().Destroy(room);
    // Clearing the references lets the next OnOpen load the same room id afresh instead of
    // stopping at ChangeRoom's early return.
    currentRoom_ = {};
    currentRoomObject_ = {};
    UIController* ui = UIController::Instance();
    if (_isOpenFromHome) {
        if (::MainMenu* menu = ui->MainMenu.get()) menu->OnOpen();
    } else if (_isOpenFromWin) {
        ::WinPopup* win = ui->WinPopup.get();
        if (win) win->gameObject().SetActive(true);
        if (GameController* gc = GameController::Instance())
            if (engine::SceneObject* level = gc->CurrentLevelObject()) level->SetActive(true);
        // Runs after the win screen and the level object are active again, undoing what OnOpen
        // hid, so NextLevel starts from the state they had before the visit.
        if (openGameplayWhenClose_ && win) win->NextLevel();
    }
    ShowHideUnlockContainer(0);
    if (SoundManager* sound = SoundManager::Existing()) sound->StopCurrentSound();
    // Left transparent so that the next opening fades in from 0.
    if (engine::ui::CanvasGroup* group = _container.get()) group->alpha = 0;
    gameObject().SetActive(false);
    SetActive(_levelParent, true);
}

void RoomPopup::OnClickClose() {
    // OnClose stops the current sound and starts no music, so the menu music has to be started
    // after it.
    OnClose();
    if (SoundManager* sound = SoundManager::Existing()) sound->PlayBackgroundSound(sound->listMusicMainMenu);
}
