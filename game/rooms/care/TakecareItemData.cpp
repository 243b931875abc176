/*
 * Joins group name and id; a nameless group leaves only digits.
 */
#include "game/rooms/care/TakecareItemData.h"

std::string TakecareItemData::GetStringID() const {
    const char* group = engine::EnumName(TakecareGroup);
    return std::string(group ? group : "") + std::to_string(ID);
}
