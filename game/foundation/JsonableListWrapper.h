#pragma once
// Wraps a list so that it is written as one JSON object: {"list":[...]}.
#include <vector>

#include "engine/core/TypeInfo.h"

template <typename T>
struct JsonableListWrapper {
    std::vector<T> list;
    JsonableListWrapper() = default;
    explicit JsonableListWrapper(std::vector<T> items) : list(std::move(items)) {}
    static void Describe(engine::TypeInfo<JsonableListWrapper>& t) { t.Field("list", &JsonableListWrapper::list); }
};
