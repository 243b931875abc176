// The two number rules of the rooms: a piece's real id (the digits of its
// group and item joined) and how many coins a spawn lays for the time away.
#include <gtest/gtest.h>

#include "game/rooms/Room.h"
#include "game/rooms/RoomTypes.h"

namespace {

TEST(RoomRules, ARealIdJoinsTheDigitsOfTheGroupAndTheItem) {
    struct Case {
        RoomGroup group;
        int item;
        int id;
    };
    const Case cases[] = {
        {RoomGroup::Room1Window, 0, 0},
        {RoomGroup::Room1Window, 2, 2},  // "02"
        {RoomGroup::Room3Bed, 3, 123},
        {RoomGroup::Room2Shower, 0, 100},
        {RoomGroup::Room1Sofa, 12, 112},
        {RoomGroup::Room5Refrigerator, 1, 221},
        {RoomGroup::Room5Refrigerator, 2000000000, 2147483647},  // saturates rather than overflowing
    };
    for (const Case& c : cases) {
        RoomItemData data;
        data.RoomGroup = c.group;
        data.ItemID = c.item;
        EXPECT_EQ(data.GetRealID(), c.id) << static_cast<int>(c.group) << " " << c.item;
    }
}

TEST(RoomRules, ASpawnLaysOneCoinPerFiveWholeMinutesAwayAndAtMostTwenty) {
    const std::pair<long long, int> cases[] = {{-30, -6}, {0, 0},    {4, 0},    {5, 1},    {23, 4},
                                               {99, 19},  {104, 20}, {105, 20}, {120, 20}, {100000, 20}};
    for (const auto& [minutes, coins] : cases) EXPECT_EQ(Room::CoinsDue(minutes), coins) << minutes;
}

}  // namespace
