#include "game/rooms/care/RoomScreenLink.h"

#include "game/rooms/care/TakecareItemData.h"

// ROOM SCREEN: these reach the room screen once it exists.
namespace care {

int ShownRoomID() { return 0; }
bool ShownRoomHasFurniture() { return true; }
void ShowRoom(int) {}
void PlayTakecare(const TakecareItemData&) {}
void ShowFurniturePanel() {}

}  // namespace care
