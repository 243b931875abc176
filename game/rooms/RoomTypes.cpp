#include "game/rooms/RoomTypes.h"

#include <climits>

int RoomItemData::GetRealID() const {
    // Read from the digits, as the stored lists were always written: group 0
    // item 2 is "02", i.e. 2. A huge item number saturates instead of overflowing.
    const long long group = static_cast<long long>(RoomGroup);
    long long scale = 10;
    for (int rest = ItemID / 10; rest > 0; rest /= 10) scale *= 10;
    const long long id = group * scale + ItemID;
    return id > INT_MAX ? INT_MAX : static_cast<int>(id);
}

namespace rooms {

int OpensAtLevel(int roomId) {
    switch (roomId) {
        case 1: return 5;
        case 2: return 20;
        case 3: return 40;
        default: return 50;
    }
}

std::string RoomName(int roomId) {
    switch (roomId) {
        case 1: return "Living Room";
        case 2: return "Bathroom";
        case 3: return "Bedroom";
        case 4: return "Music Room";
        default: return "Dining Room";
    }
}

}  // namespace rooms
