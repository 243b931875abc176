#pragma once
// One stored pet-care record: a care item's id and how often it was used.
#include <string>

#include "engine/core/TypeInfo.h"

struct TakecareItemAttribute {
    std::string ID;
    int Count = 0;
    static void Describe(engine::TypeInfo<TakecareItemAttribute>& t) {
        t.Field("ID", &TakecareItemAttribute::ID).Field("Count", &TakecareItemAttribute::Count);
    }
};
