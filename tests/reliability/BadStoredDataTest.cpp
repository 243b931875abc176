// The real game launched on stored state it never writes. Keys read at
// start-up get a damaged value one at a time (the others keep sound values):
// the game starts, logs an error naming the key and goes on with that key's
// default, every other key as it was. A data folder whose store file was
// edited by hand (a number beyond 32 bits, a text where a number belongs, an
// unknown type) opens cleanly with those rows read as absent.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/BinaryFixture.h"

using nlohmann::json;

namespace {

class BadStoredData : public testsupport::BinaryTest {};

struct Case {
    const char* key;
    const char* bad;        // the rest of a setpref line: type and value
    const char* field;      // what `state` shows for the key
    json expected;          // ... with the damaged value
};

// Sound values everywhere first; `state` shows them as coins 120, hints 3, skips 2, power-ups 1, last level 4.
const char* kBaseline =
    "setpref FirstOpenKey int 0\nsetpref CoinKey int 120\nsetpref HintKey int 3\nsetpref SkipKey int 2\n"
    "setpref PowerUpKey int 1\nsetpref LastLevelKey int 4\nsetpref SoundKey int 1\nsetpref MusicKey int 0\n";
const char* kBaselineRestore[] = {"FirstOpenKey int 0", "CoinKey int 120", "HintKey int 3", "SkipKey int 2",
                                  "PowerUpKey int 1", "LastLevelKey int 4", "SoundKey int 1", "MusicKey int 0"};
const std::pair<const char*, int> kBaselineState[] = {
    {"coins", 120}, {"hints", 3}, {"skips", 2}, {"powerUps", 1}, {"lastLevel", 4}};

TEST_F(BadStoredData, EachKeyReadAtStartUpFallsBackAloneWithAnErrorNamingIt) {
    const Case cases[] = {
        {"CoinKey", "string lots", "coins", 0},
        {"CoinKey", "float 12.5", "coins", 0},
        {"CoinKey", "int -40", "coins", 0},
        {"CoinKey", "int 2147483647", "coins", 0},
        {"HintKey", "int -1", "hints", 0},
        {"HintKey", "string 3", "hints", 0},
        {"SkipKey", "int 2000000000", "skips", 0},
        {"PowerUpKey", "float -1", "powerUps", 0},
        {"LastLevelKey", "int 0", "lastLevel", 1},
        {"LastLevelKey", "int -7", "lastLevel", 1},
        {"LastLevelKey", "int 51", "lastLevel", 1},
        {"LastLevelKey", "string Level_4", "lastLevel", 1},
        {"SoundKey", "string on", nullptr, nullptr},
        {"SoundKey", "int 7", nullptr, nullptr},
        {"MusicKey", "float 1", nullptr, nullptr},
        {"FirstOpenKey", "string no", nullptr, nullptr},
        {"CurrentRoomDataKey", "string [10,", nullptr, nullptr},
        {"CurrentRoomDataKey", "int 10", nullptr, nullptr},
        {"ListRoomUnlockKey", "string [\"Sofa\"]", nullptr, nullptr},
        {"TakecareItemKey", "string {\"list\":7}", nullptr, nullptr},
        {"TakecareItemKey", "string [\"Bathroom1\"]", nullptr, nullptr},
    };
    std::string script = kBaseline;
    script += "restart\nstate\nlog\n";
    for (const Case& c : cases) {
        script += std::string("setpref ") + c.key + " " + c.bad + "\nrestart\nframes 2\nstate\nlog\n";
        for (const char* restore : kBaselineRestore)
            if (std::string(restore).rfind(std::string(c.key) + " ", 0) == 0) script += std::string("setpref ") + restore + "\n";
    }
    script += "quit\n";
    auto r = Run(script, {"--level", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    std::size_t i = 0;
    auto next = [&](const char* cmd) -> const json& {
        static const json none;
        while (i < lines.size() && lines[i]["cmd"] != cmd) ++i;
        return i < lines.size() ? lines[i++] : none;
    };
    const json& base = next("state");
    for (const auto& [field, value] : kBaselineState) EXPECT_EQ(base[field], value) << field;
    next("log");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.bad);
        const json& restart = next("restart");
        EXPECT_EQ(restart["ok"], true) << "the game starts: " << restart.dump();
        const json& state = next("state");
        ASSERT_EQ(state["ok"], true);
        for (const auto& [field, value] : kBaselineState)
            EXPECT_EQ(state[field], c.field && field == std::string(c.field) ? c.expected : json(value)) << field;
        const json& log = next("log");
        bool named = false;
        for (const auto& l : log["lines"])
            named = named || (l["level"] == "error" && l["text"].get<std::string>().find(std::string("'") + c.key + "'") !=
                                                           std::string::npos);
        EXPECT_TRUE(named) << "no error line names " << c.key << ": " << log.dump();
    }
}

void Exec(sqlite3* db, const std::string& sql) {
    char* msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
}

TEST_F(BadStoredData, AHandEditedStoreOpensCleanlyAndItsBadRowsReadAsAbsent) {
    {
        auto seed = Run("setpref CoinKey int 120\nsetpref HintKey int 3\nquit\n");
        ASSERT_EQ(seed.exitCode, 0) << seed.err;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((std::filesystem::path(dataDir) / "store.sqlite").c_str(), &db), SQLITE_OK);
    Exec(db, "INSERT OR REPLACE INTO kv VALUES ('SkipKey', 0, 99999999999);"      // beyond 32 bits
             "INSERT OR REPLACE INTO kv VALUES ('PowerUpKey', 0, 'seven');"       // a text as a whole number
             "INSERT OR REPLACE INTO kv VALUES ('LastLevelKey', 0, 2.5);"         // a fraction as a whole number
             "INSERT OR REPLACE INTO kv VALUES ('Volume', 1, 'loud');"            // a text as a float
             "INSERT OR REPLACE INTO kv VALUES ('Big', 1, 1e300);"                // beyond a float
             "INSERT OR REPLACE INTO kv VALUES ('Name', 2, x'00ff');"             // bytes as a text
             "INSERT OR REPLACE INTO kv VALUES ('Odd', 9, 1);");                  // no such type
    sqlite3_close(db);

    auto r = Run("state\nprefs\nlog\nsetpref SkipKey int 2\nrestart\nstate\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = testsupport::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0]["coins"], 120) << "the sound rows are read";
    EXPECT_EQ(lines[0]["hints"], 3);
    EXPECT_EQ(lines[0]["skips"], 0);
    EXPECT_EQ(lines[0]["powerUps"], 0);
    EXPECT_EQ(lines[0]["lastLevel"], 1);
    const json& values = lines[1]["values"];
    for (const char* gone : {"SkipKey", "PowerUpKey", "LastLevelKey", "Volume", "Big", "Name", "Odd"}) {
        EXPECT_FALSE(values.contains(gone)) << gone;
        bool named = false;
        for (const auto& l : lines[2]["lines"])
            named = named || (l["level"] == "error" && l["text"].get<std::string>().find(std::string("'") + gone + "'") !=
                                                           std::string::npos);
        EXPECT_TRUE(named) << "no error names " << gone;
    }
    EXPECT_EQ(lines[5]["skips"], 2) << "a damaged row is simply written over";
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "the store was not moved aside";
}

}  // namespace
