#pragma once
// What the pet-care panel asks of the room screen it sits in: the room shown,
// switching rooms, the care played in the room, and handing the screen back
// to the furniture panel.
struct TakecareItemData;

namespace care {

// The id of the room shown (1 to 5), or 0 while none is.
int ShownRoomID();
// True when the room shown has bought furniture (its care page may show).
bool ShownRoomHasFurniture();
void ShowRoom(int roomID);
// The care object of the room shown plays the item's care.
void PlayTakecare(const TakecareItemData& data);
// The furniture panel, the arrows and the pet-care button come back.
void ShowFurniturePanel();

}  // namespace care
