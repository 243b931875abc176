// Stored list records on arbitrary text, read the way the game reads them:
// the pet-care list ({"list":[{"ID":...,"Count":...}]}) through the player
// state, and the store's own arrays of whole numbers and texts. A record that
// reads writes back as text that reads to the same record; one that does not
// read is reported as no list with an error naming its key.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/foundation/JsonableListWrapper.h"
#include "game/foundation/SectionSettings.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
std::unique_ptr<engine::KeyValueStore> g_store;
std::filesystem::path g_dir;

using Items = std::vector<TakecareItemAttribute>;

bool Same(const Items& a, const Items& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].ID != b[i].ID || a[i].Count != b[i].Count) return false;
    return true;
}

bool LoggedErrorNaming(const std::string& key) {
    for (const auto& l : engine::Log::All())
        if (l.level == engine::LogLevel::Error && l.text.find(key) != std::string::npos) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    char folder[] = "/tmp/tapstory-fuzz-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    g_dir = folder;
    std::string error;
    g_store = engine::KeyValueStore::Open(g_dir, &error);
    if (!g_store) {
        std::fprintf(stderr, "no store: %s\n", error.c_str());
        std::abort();
    }
    engine::KeyValueStore::SetCurrent(g_store.get());
    std::atexit([] {
        g_store.reset();
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The record reader on its own: what reads writes back to the same record.
    JsonableListWrapper<TakecareItemAttribute> record;
    std::string error;
    if (engine::FromJsonText(text, record, &error)) {
        const std::string written = engine::ToJsonText(record);
        JsonableListWrapper<TakecareItemAttribute> back;
        FUZZ_CHECK(engine::FromJsonText(written, back, &error), written + ": " + error);
        FUZZ_CHECK(Same(record.list, back.list), text + " -> " + written);
        FUZZ_CHECK(engine::ToJsonText(back) == written, written);
    } else {
        FUZZ_CHECK(!error.empty(), text);
    }

    // Through the store, as a damaged or edited store would hand it to the game.
    g_store->SetString("TakecareItemKey", text);
    const auto items = SectionSettings::ListTakecareItems();
    if (text.empty()) {
        FUZZ_CHECK(!items.has_value(), "an empty text is no list");
    } else if (items) {
        SectionSettings::ListTakecareItems(*items);
        const auto again = SectionSettings::ListTakecareItems();
        FUZZ_CHECK(again && Same(*items, *again), text);
    } else {
        FUZZ_CHECK(LoggedErrorNaming("TakecareItemKey"), text);
    }

    g_store->SetString("ListLevelUnlockByAdsKey", text);
    for (int level : SectionSettings::GetListLevelUnlockByAds())
        FUZZ_CHECK(level >= 1 && level <= SectionSettings::TotalLevel, text);
    g_store->SetString("ListBallActivesKey", text);
    const auto names = g_store->GetStringArray("ListBallActivesKey");
    g_store->SetStringArray("ListBallActivesKey", names);
    FUZZ_CHECK(g_store->GetStringArray("ListBallActivesKey") == names, text);
    return 0;
}
