#pragma once
// The room screen: one room at a time above a panel of furniture cells, the
// arrows between the five rooms, buying (200 coins or a video) and placing
// pieces, the badges on the room buttons, and the ways to the pet-care view
// and the room shop. It holds the owned and placed furniture lists.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/rooms/RoomTypes.h"

class Room;
class RoomCellView;
class RoomGroupCellView;
class TakecareController;

class RoomPopup : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> _container;
    engine::Ref<engine::SceneObject> _roomFrame, _takecareFrame;
    engine::Ref<TakecareController> _takecareController;
    engine::Ref<engine::SceneObject> _takecareButton;
    engine::Ref<engine::Transform> _roomParent;
    engine::Ref<engine::SceneObject> _levelParent;
    engine::Ref<engine::SceneObject> _btnNotification, _btnNotificationWinPopup;
    engine::Ref<engine::ui::TextLabel> _roomTittleText, _unlockLvText;
    engine::Ref<engine::SceneObject> _unlockLv;
    engine::Ref<engine::SceneObject> _room1Tab, _room2Tab, _room3Tab, _room4Tab, _room5Tab;
    std::vector<engine::Ref<RoomGroupCellView>> _roomGroups;
    std::vector<engine::Ref<RoomCellView>> _roomsCellView;
    engine::Ref<engine::SceneObject> _leftButton, _rightButton;

    std::vector<int> ListRoomActives;  // placed pieces, at most one per group
    std::vector<int> ListRoomUnlocks;  // owned pieces

    Room* CurrentRoom() const;
    int RoomOpenID() const { return roomOpenID_; }
    void RoomOpenID(int id) { roomOpenID_ = id; }
    bool OpenGameplayWhenClose() const { return openGameplayWhenClose_; }
    void OpenGameplayWhenClose(bool v) { openGameplayWhenClose_ = v; }
    bool IsOwned(int realId) const;
    bool IsPlaced(int realId) const;

    void InitializeData();
    void OnOpen();
    void OnClose();
    void OnClickClose();
    void ChangeRoom(int ID);
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnToggleChange(bool isOn);
    void ChangeItemOfRoom(RoomCellView* item, bool isChoose);
    void ShowHideUnlockContainer(int lv);
    void ShowHideBtnTakeCare();
    void OnBtnTakecareClick();
    // The pet-care view's close control: the furniture panel, the arrows and the pet-care button come back.
    void ShowFurniturePanel();
    void ClickShop();
    void CheckNotifitaion(int coin);
    bool IsUnlockAll() const;
    void UpdateAllCells();

    static void Describe(engine::TypeInfo<RoomPopup>& t);

private:
    void ShowArrows(bool left, bool right);
    engine::Ref<Room> currentRoom_;
    engine::Ref<engine::SceneObject> currentRoomObject_;
    bool _isOpenFromHome = false, _isOpenFromWin = false;
    bool openGameplayWhenClose_ = false;
    int roomOpenID_ = 1;
};
