#pragma once
// The rooms' shared kinds: the furniture slots, how a piece is obtained, and
// the identity of one piece. A piece's real id joins the digits of its slot's
// number and of its item number (slot 12, item 3: 123), so every piece of
// every room must have a distinct real id.
#include <string>
#include <utility>

#include "engine/core/TypeInfo.h"

enum class RoomGroup {
    Room1Window = 0,
    Room1Sofa = 1,
    Room1Table = 2,
    Room1Shelf = 3,
    Room1Tivi = 4,
    Room1Carpet = 5,
    Room1Pet = 6,
    Room2Wall = 7,
    Room2Bathtub = 8,
    Room2Washstand = 9,
    Room2Shower = 10,
    Room3Wall = 11,
    Room3Bed = 12,
    Room3Table = 13,
    Room3Lamp = 14,
    Room3Window = 15,
    Room4Disco = 16,
    Room4Piano = 17,
    Room4Drum = 18,
    Room5Table = 19,
    Room5Cabinet = 20,
    Room5KitchenHood = 21,
    Room5Refrigerator = 22,
};

// Coin: 200 coins; Video: a rewarded video; Bonus: owned from the start.
enum class RoomUnlockType { Coin = 0, Video = 1, Bonus = 2 };

template <>
struct engine::EnumNames<RoomGroup> {
    static constexpr std::pair<RoomGroup, const char*> values[] = {{RoomGroup::Room1Window, "Room1Window"},
                                                                   {RoomGroup::Room1Sofa, "Room1Sofa"},
                                                                   {RoomGroup::Room1Table, "Room1Table"},
                                                                   {RoomGroup::Room1Shelf, "Room1Shelf"},
                                                                   {RoomGroup::Room1Tivi, "Room1Tivi"},
                                                                   {RoomGroup::Room1Carpet, "Room1Carpet"},
                                                                   {RoomGroup::Room1Pet, "Room1Pet"},
                                                                   {RoomGroup::Room2Wall, "Room2Wall"},
                                                                   {RoomGroup::Room2Bathtub, "Room2Bathtub"},
                                                                   {RoomGroup::Room2Washstand, "Room2Washstand"},
                                                                   {RoomGroup::Room2Shower, "Room2Shower"},
                                                                   {RoomGroup::Room3Wall, "Room3Wall"},
                                                                   {RoomGroup::Room3Bed, "Room3Bed"},
                                                                   {RoomGroup::Room3Table, "Room3Table"},
                                                                   {RoomGroup::Room3Lamp, "Room3Lamp"},
                                                                   {RoomGroup::Room3Window, "Room3Window"},
                                                                   {RoomGroup::Room4Disco, "Room4Disco"},
                                                                   {RoomGroup::Room4Piano, "Room4Piano"},
                                                                   {RoomGroup::Room4Drum, "Room4Drum"},
                                                                   {RoomGroup::Room5Table, "Room5Table"},
                                                                   {RoomGroup::Room5Cabinet, "Room5Cabinet"},
                                                                   {RoomGroup::Room5KitchenHood, "Room5KitchenHood"},
                                                                   {RoomGroup::Room5Refrigerator, "Room5Refrigerator"}};
};
template <>
struct engine::EnumNames<RoomUnlockType> {
    static constexpr std::pair<RoomUnlockType, const char*> values[] = {
        {RoomUnlockType::Coin, "Coin"}, {RoomUnlockType::Video, "Video"}, {RoomUnlockType::Bonus, "Bonus"}};
};

struct RoomItemData {
    ::RoomGroup RoomGroup = ::RoomGroup::Room1Window;
    int ItemID = 0;  // 0: the room's starting piece, which does not count as bought furniture
    int RoomID = 1;

    int GetRealID() const;

    static void Describe(engine::TypeInfo<RoomItemData>& t) {
        t.Field("RoomGroup", &RoomItemData::RoomGroup)
            .Field("ItemID", &RoomItemData::ItemID)
            .Field("RoomID", &RoomItemData::RoomID);
    }
};

namespace rooms {
inline constexpr int kRoomCount = 5;
inline constexpr int kItemPrice = 200;
// The highest unlocked level a room needs before it opens.
int OpensAtLevel(int roomId);
// "Living Room" ... "Dining Room"; any id outside 1-4 names the dining room.
std::string RoomName(int roomId);
}  // namespace rooms
