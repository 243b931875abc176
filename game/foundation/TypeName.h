#pragma once
// Readable C++ type names for log lines and object names.
#include <string>
#include <typeinfo>

namespace foundation {
// "KORVANE::AdsManager"
std::string FullTypeName(const std::type_info& type);
// "AdsManager"
std::string ShortTypeName(const std::type_info& type);
}  // namespace foundation
