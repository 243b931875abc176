// The key-value store: values and arrays, type mismatches, durability across
// a killed process, corrupt files and a second game on the same folder.
#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/Process.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {
// Exercises the store through real files: each test gets an empty temporary folder and a cleared
// log, opens a store there, and often closes and reopens it to prove that values came from disk.
// One folder admits one open store at a time, so a test has to let go of its store, by scope or
// reset, before it opens the next. The log is checked too, since damaged values and files are
// reported there while the calls themselves carry on.
class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // Some tests count error lines exactly, so lines left by an earlier test would spoil them.
        engine::Log::Clear();
        dir = testsupport::MakeTempDir("tapstory-store");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::unique_ptr<KeyValueStore> Open() {
        std::string error;
        auto s = KeyValueStore::Open(dir, &error);
        // The ASSERT macros need a function returning void, so a failed open is recorded here and
        // the null pointer still reaches the caller.
        EXPECT_NE(s, nullptr) << error;
        return s;
    }
    fs::path dir;
};
}  // namespace

TEST_F(KeyValueStoreTest, ValuesAndArraysRoundTripAcrossReopen) {
    {
        auto s = Open();
        s->SetInt("CoinKey", 150);
        s->SetFloat("Volume", 0.25f);
        s->SetString("CurrentPetDataKey", "Skin3");
        // Characters of two and three UTF-8 bytes must come back byte for byte.
        s->SetString("Unicode", "caf\xc3\xa9 \xe2\x98\x95");
        // Unsorted and with a duplicate: the array is a list, not a set, and keeps its order.
        s->SetIntArray("ListRoomUnlockKey", {3, 1, 2, 2});
        s->SetStringArray("ListPetActivesKey", {"Normal", "Skin3", "Normal"});
        s->SetIntArray("Empty", {});
        s->SetInt("Gone", 1);
        s->DeleteKey("Gone");
        s->SetInt("CoinKey", 175);  // overwrite
    }
    // The first store closed with its scope, so these reads can only be answered from the file.
    auto s = Open();
    EXPECT_EQ(s->GetInt("CoinKey"), 175);
    EXPECT_FLOAT_EQ(s->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(s->GetString("CurrentPetDataKey"), "Skin3");
    EXPECT_EQ(s->GetString("Unicode"), "caf\xc3\xa9 \xe2\x98\x95");
    EXPECT_EQ(s->GetIntArray("ListRoomUnlockKey"), (std::vector<int>{3, 1, 2, 2}));
    EXPECT_EQ(s->GetStringArray("ListPetActivesKey"), (std::vector<std::string>{"Normal", "Skin3", "Normal"}));
    EXPECT_TRUE(s->HasKey("Empty")) << "an empty array still marks the key as written";
    EXPECT_TRUE(s->GetIntArray("Empty").empty());
    EXPECT_FALSE(s->HasKey("Gone"));
    // An unwritten key and an empty array read alike; HasKey is what tells them apart.
    EXPECT_TRUE(s->GetIntArray("NeverWritten").empty());
    s->DeleteAll();
    EXPECT_TRUE(s->All().empty());
    // Without this the next Open would be refused, as the folder would still be in use.
    s.reset();
    EXPECT_TRUE(Open()->All().empty());
}

TEST_F(KeyValueStoreTest, AMismatchedTypeReadsAsTheDefaultAndSaysSo) {
    auto s = Open();
    s->SetString("CoinKey", "lots");
    s->SetInt("Name", 3);
    // Mixed on purpose: the text spoils it as an array of ints and the number spoils it as an
    // array of strings.
    s->SetString("Broken", "[1, \"two\"]");
    EXPECT_EQ(s->GetInt("CoinKey", 7), 7);
    EXPECT_FLOAT_EQ(s->GetFloat("CoinKey", 1.5f), 1.5f);
    EXPECT_EQ(s->GetString("Name", "dflt"), "dflt");
    EXPECT_EQ(s->GetInt("Name"), 3);
    // CoinKey was misread twice, as int and as float, but is reported once; Name adds the second
    // line, and its correct read adds none.
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), 2u) << "one error line per damaged key, naming it";
    const std::size_t errors = engine::Log::CountAt(engine::LogLevel::Error);
    // One bad element empties the whole result; the valid 1 is not handed back alone.
    EXPECT_TRUE(s->GetIntArray("Broken").empty());
    EXPECT_TRUE(s->GetIntArray("Name").empty());
    EXPECT_TRUE(s->GetStringArray("Broken").empty());
    EXPECT_EQ(engine::Log::CountAt(engine::LogLevel::Error), errors + 3) << "each bad array read names its key";
    EXPECT_EQ(s->GetString("Broken"), "[1, \"two\"]") << "the stored value itself is left alone";
}

TEST_F(KeyValueStoreTest, EveryValueWhoseSetterReturnedSurvivesSigkill) {
    // All rounds share the folder, so each later one also opens a store whose last user was
    // killed. The round number in the key keeps their values apart.
    for (int round = 0; round < 5; ++round) {
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ack[0]);
            std::string error;
            auto s = KeyValueStore::Open(dir, &error);
            // _exit skips the exit handlers and buffered output that the child copied from the
            // test process.
            if (!s) _exit(3);
            for (int i = 0;; ++i) {
                s->SetInt("round" + std::to_string(round) + "." + std::to_string(i), i);
                // The number is sent only after SetInt has returned, so whatever the parent reads
                // stands for a finished write.
                if (write(ack[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // With the parent's own copy of the write end closed, a child that dies early ends the
        // read loop below instead of leaving it waiting forever.
        close(ack[1]);
        int last = -1, v = 0;
        // Kills after at least 20, 57, 94, 131 and 168, so the blow lands at different points of
        // the store's growth.
        const int wanted = 20 + round * 37;
        while (last < wanted && read(ack[0], &v, sizeof v) == sizeof v) last = v;
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that its hold on the folder is gone as well.
        waitpid(pid, &status, 0);
        close(ack[0]);
        // An exit code of 3 or 4 would mean the child gave up by itself and the round proved
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status));
        auto s = Open();
        ASSERT_NE(s, nullptr);
        // The child may have written past the last number read, so only acknowledged keys are
        // checked. The default of -1 is never stored, so a lost key shows.
        for (int i = 0; i <= last; ++i)
            ASSERT_EQ(s->GetInt("round" + std::to_string(round) + "." + std::to_string(i), -1), i)
                << "round " << round << " key " << i;
    }
}

TEST_F(KeyValueStoreTest, ACorruptFileIsMovedAsideAndAFreshStoreUsed) {
    {
        std::ofstream f(dir / KeyValueStore::kFileName, std::ios::binary);
        // Repeats of one character lack the header of an SQLite database, so the file cannot be
        // opened as one.
        f << std::string(4096, '\x5a');
    }
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->All().empty());
    s->SetInt("LastLevelKey", 4);
    bool movedAside = false;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("store.sqlite.corrupt-")) {
            movedAside = true;
            EXPECT_EQ(fs::file_size(e.path()), 4096u) << "the old bytes are kept, not overwritten";
        }
    EXPECT_TRUE(movedAside);
    const auto lines = engine::Log::All();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Error && l.text.find("moved to") != std::string::npos;
    }));
    // Reopening shows that the fresh store is a sound file that keeps its values.
    s.reset();
    EXPECT_EQ(Open()->GetInt("LastLevelKey"), 4);
}

TEST_F(KeyValueStoreTest, ASecondGameOnTheSameFolderIsRefused) {
    auto first = Open();
    std::string error;
    EXPECT_EQ(KeyValueStore::Open(dir, &error), nullptr);
    EXPECT_THAT(error, testing::HasSubstr("another Tapstory is already running"));
    first.reset();
    EXPECT_NE(KeyValueStore::Open(dir, &error), nullptr) << "the folder is free again once the first closes";
}

// A key is refused at the door when it holds a NUL or another control character;
// one that got into the file otherwise is read with its length, never as the key
// before its NUL.
TEST_F(KeyValueStoreTest, KeysWithControlCharactersAreRefusedAndStoredKeysReadWithTheirLength) {
    auto s = Open();
    // The length is given because a plain literal would stop at the NUL and become the ordinary
    // key CoinKey.
    for (const std::string& key : {std::string("CoinKey\0x", 9), std::string("Tab\tKey"), std::string("Line\nKey"),
                                   std::string("Bell\x07"), std::string("Del\x7f")}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(s->SetInt(key, 777));
        EXPECT_FALSE(s->SetString(key, "x"));
        EXPECT_FALSE(s->DeleteKey(key));
        EXPECT_FALSE(s->HasKey(key));
        const auto failed = s->TakeFailedWrites();
        // Two sets and one delete; HasKey writes nothing and adds no entry. Taking the list also
        // empties it, so every key starts again from none.
        ASSERT_EQ(failed.size(), 3u);
        EXPECT_THAT(failed[0], testing::HasSubstr("control characters"));
        EXPECT_EQ(failed[0].find_first_of(std::string("\0\t\n\x07\x7f", 5)), std::string::npos) << "shown printable";
    }
    EXPECT_TRUE(s->SetInt("CoinKey", 5));
    EXPECT_FALSE(s->HasPending());
    // Closed first, so that the row below goes in through SQLite directly, past the store's own
    // check of keys.
    s.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / KeyValueStore::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES (?1, 0, 777)", -1, &st, nullptr), SQLITE_OK);
    const std::string nulKey("CoinKey\0x", 9);
    // Bound with its full nine bytes; a length of -1 would end the key at the NUL and overwrite
    // CoinKey.
    sqlite3_bind_text(st, 1, nulKey.data(), static_cast<int>(nulKey.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);

    s = Open();
    // A store that cut keys at the NUL could answer 777 here.
    EXPECT_EQ(s->GetInt("CoinKey"), 5) << "the key with a NUL byte is another key";
    EXPECT_TRUE(s->HasKey(nulKey));
    EXPECT_EQ(s->All().size(), 2u);
}
