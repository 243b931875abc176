#pragma once
// The care corners, one per room that has one: group g belongs to room g + 1;
// the Living Room has none.
#include <utility>

#include "engine/core/TypeInfo.h"

enum class TakecareGroup { None = 0, Bathroom = 1, Bedroom = 2, Musicroom = 3, Diningroom = 4 };

inline constexpr int kTakecareGroupCount = 4;  // the real groups, Bathroom to Diningroom

// The room of a group (2 to 5), or 0 for None.
inline int RoomOfTakecareGroup(TakecareGroup g) {
    const int n = static_cast<int>(g);
    return n >= 1 && n <= kTakecareGroupCount ? n + 1 : 0;
}

template <>
struct engine::EnumNames<TakecareGroup> {
    static constexpr std::pair<TakecareGroup, const char*> values[] = {
        {TakecareGroup::None, "None"},
        {TakecareGroup::Bathroom, "Bathroom"},
        {TakecareGroup::Bedroom, "Bedroom"},
        {TakecareGroup::Musicroom, "Musicroom"},
        {TakecareGroup::Diningroom, "Diningroom"}};
};
