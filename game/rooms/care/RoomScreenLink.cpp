/*
 * Forwards the pet-care panel's requests to the room screen or to the room it shows. Each call
 * looks both up afresh, so no pointer is kept between calls, and a missing screen or room turns
 * the request into a no-op, 0 or false.
 */
#include "game/rooms/care/RoomScreenLink.h"

#include "game/rooms/Room.h"
#include "game/rooms/RoomPopup.h"
#include "game/rooms/care/TakecareItemData.h"
#include "game/ui/UIController.h"

namespace care {
namespace {

RoomPopup* Screen() {
    UIController* ui = UIController::Existing();
    return ui ? ui->RoomPopup.get() : nullptr;
}

Room* Shown() {
    RoomPopup* screen = Screen();
    return screen ? screen->CurrentRoom() : nullptr;
}

}  // namespace

int ShownRoomID() {
    Room* room = Shown();
    // Room ids start at 1, which leaves 0 free to mean no room.
    return room ? room->ID : 0;
}

bool ShownRoomHasFurniture() {
    Room* room = Shown();
    return room && room->IsUnlockAnyItem();
}

void ShowRoom(int roomID) {
    if (RoomPopup* screen = Screen()) screen->ChangeRoom(roomID);
}

void PlayTakecare(const TakecareItemData& data) {
    if (Room* room = Shown()) room->Takecare(data);
}

void ShowFurniturePanel() {
    if (RoomPopup* screen = Screen()) screen->ShowFurniturePanel();
}

}  // namespace care
