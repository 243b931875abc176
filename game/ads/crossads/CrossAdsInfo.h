#pragma once
// One promoted game of the house ads, as the remote list "ad_inhouse" names it
// and as the store keeps it per list position.
#include <optional>
#include <string>
#include <vector>

namespace KORVANE {

struct CrossAdsInfo {
    int id = 0;            // the game's number in the remote list; names its video file
    std::string videoUrl;  // where its video is downloaded from
    std::string gameUrl;   // its store page, opened on a tap
    std::string gameName;  // shown under the video

    bool operator==(const CrossAdsInfo&) const = default;

    // {"id": N, "videoUrl": "...", "gameUrl": "...", "gameName": "..."}, members in this order.
    std::string ToJson() const;
    // The record back; nullopt when the text is not such a record.
    static std::optional<CrossAdsInfo> FromJson(const std::string& text);
};

// The games of an "ad_inhouse" value: entries separated by ";", each the four
// fields id, videoUrl, gameUrl, gameName separated by "-" (pieces past the
// fourth are ignored). An entry with fewer than four fields, or whose id is not
// a decimal whole number, is left out with a warning naming it: the id alone
// names the cached video file, so nothing else may stand in for it.
std::vector<CrossAdsInfo> ParseCrossAdsList(const std::string& text);

}  // namespace KORVANE
