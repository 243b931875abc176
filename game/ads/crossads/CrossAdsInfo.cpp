/*
 * Turns house-ad records into text and back, and reads the remote list of them. The two formats
 * differ in strictness: a stored JSON record is rejected whole when a member has the wrong type,
 * while the remote list drops a bad entry and keeps the rest. Bad input shows in the result, as an
 * empty optional or a shorter list.
 */
#include "game/ads/crossads/CrossAdsInfo.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "game/services/RemoteValues.h"

namespace KORVANE {

std::string CrossAdsInfo::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = id;
    j["videoUrl"] = videoUrl;
    j["gameUrl"] = gameUrl;
    j["gameName"] = gameName;
    // A name from the remote list may not be valid UTF-8: stored with the bad bytes replaced, never thrown.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<CrossAdsInfo> CrossAdsInfo::FromJson(const std::string& text) {
    if (!engine::JsonNestedWithin(text, engine::kMaxDataDepth)) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto id = j.find("id");
    if (id == j.end() || !id->is_number_integer()) return std::nullopt;
    // Read as 64 bits and checked before narrowing: 4294967297 would otherwise become id 1 and
    // name another game's video file.
    const long long value = id->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    CrossAdsInfo info;
    info.id = static_cast<int>(value);
    // Texts that are absent stay empty; texts of another type make the record unreadable.
    for (auto [name, field] : {std::pair{"videoUrl", &info.videoUrl}, std::pair{"gameUrl", &info.gameUrl},
                               std::pair{"gameName", &info.gameName}}) {
        const auto it = j.find(name);
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    return info;
}

namespace {
// Empty pieces are kept and the result has at least one piece: "a;" gives "a" and "". A trailing
// ";" in the list therefore makes an empty entry, which is skipped with a warning.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}
}  // namespace

// For example, "3-a-b-Chess;x-a-b-Go;4-a" gives one game with id 3: the second entry has no
// numeric id and the third has only two fields.
std::vector<CrossAdsInfo> ParseCrossAdsList(const std::string& text) {
    std::vector<CrossAdsInfo> list;
    // Split would turn an empty text into one empty entry and cause a needless warning.
    if (text.empty()) return list;
    for (const std::string& entry : Split(text, ';')) {
        const std::vector<std::string> fields = Split(entry, '-');
        if (fields.size() < 4) {
            engine::Log::Warning("Cross Ads entry '" + entry + "' skipped: it needs id, video, store address and name");
            continue;
        }
        const auto id = remote::ParseWholeNumber(fields[0]);
        if (!id) {
            engine::Log::Warning("Cross Ads entry '" + entry + "' skipped: its id is not a number");
            continue;
        }
        list.push_back(CrossAdsInfo{*id, fields[1], fields[2], fields[3]});
    }
    return list;
}

}  // namespace KORVANE
