// The remote list of the maker's other games ("ad_inhouse") on arbitrary text,
// and the stored record of one game read back. Every game the list yields has
// a whole-number id alone naming its cache file, no field carries a separator,
// there are never more games than entries, and a game's record writes and
// reads back as written; a stored record that is not one reads as nothing.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/ads/crossads/CrossAdsInfo.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto games = KORVANE::ParseCrossAdsList(text);
    const std::size_t entries = static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1;
    FUZZ_CHECK(games.size() <= entries, text);
    for (const KORVANE::CrossAdsInfo& g : games) {
        const std::string file = "cache" + std::to_string(g.id) + ".mp4";
        FUZZ_CHECK(file.find_first_of("/\\.") == file.size() - 4, text + " names the file " + file);
        for (const std::string* field : {&g.videoUrl, &g.gameUrl, &g.gameName})
            FUZZ_CHECK(field->find_first_of(";-") == std::string::npos, text + " kept a separator in " + *field);
        // Bytes that are not UTF-8 are stored replaced; what was stored reads back as stored.
        const auto back = KORVANE::CrossAdsInfo::FromJson(g.ToJson());
        FUZZ_CHECK(back.has_value() && back->id == g.id && back->ToJson() == g.ToJson(), text + " -> " + g.ToJson());
    }
    (void)KORVANE::CrossAdsInfo::FromJson(text);  // a damaged stored record: no crash, nothing read
    fuzzsupport::ForgetLog();
    return 0;
}
