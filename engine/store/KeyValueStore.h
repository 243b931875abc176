#pragma once
// The key-value store of player state: integers, floats and texts by key, and
// integer and text arrays under one key. One SQLite file in the data folder.
// Reads come from memory; every write goes through to SQLite at once (WAL), so
// a crash never loses a value whose setter returned true. A write that does not
// reach the file (a full disk, a file-size limit) stays pending: the value
// reads from memory as written, and the pending writes are tried again, in
// order and in one transaction, at the next write and about once a second.
// Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    enum class Type { Int = 0, Float = 1, String = 2 };
    struct Value {
        Type type = Type::Int;
        int i = 0;
        float f = 0;
        std::string s;
    };

    static constexpr const char* kFileName = "store.sqlite";

    // Opens (or creates) the store of a data folder. A file SQLite reports as
    // damaged is moved aside with an error line and a fresh store is used.
    // Null, with `error` set (what and why, with the system's reason), when
    // another game holds the folder, or the folder or the file cannot be
    // written: such a file is left as it is.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir, std::string* error);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Writers answer whether the change reached the file. A key holding a NUL or
    // another control character is refused (nothing changes, an error line).
    bool DeleteKey(const std::string& key);
    void DeleteAll();
    // Checkpoints the write-ahead log into the main file.
    void Save();

    // A key of another type reads as the default, with an error line naming it (once per key).
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    static bool IsValidKey(const std::string& key);

    // Arrays are kept as a JSON array text under the key. Absent reads as empty;
    // a value that is not such an array logs an error and reads as empty.
    std::vector<int> GetIntArray(const std::string& key) const;
    bool SetIntArray(const std::string& key, const std::vector<int>& values);
    std::vector<std::string> GetStringArray(const std::string& key) const;
    bool SetStringArray(const std::string& key, const std::vector<std::string>& values);

    std::optional<Value> Get(const std::string& key) const;
    const std::map<std::string, Value>& All() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // Writes that have not reached the file yet, one per key (the latest change), oldest first.
    bool HasPending() const { return !pending_.empty(); }
    std::vector<std::string> PendingKeys() const;
    // Tries the pending writes again now; true when none is left.
    bool RetryPending();
    // Called every frame with its length: retries about once a second while writes are pending.
    void Tick(double seconds);
    // The writes refused or left pending since the previous call ("'CoinKey': database or disk is full"),
    // so that whoever asked for them can answer that they failed.
    std::vector<std::string> TakeFailedWrites();
    // Tries the pending writes a last time, checkpoints and closes the file. The keys
    // whose writes are lost (also logged as an error naming them); empty when all landed.
    std::vector<std::string> Close();

    // The store of the running game (set by the app); null when there is none.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

private:
    KeyValueStore() = default;
    enum class OpenFailure { None, Damaged, CannotWrite };
    OpenFailure OpenFile(std::string* reason);
    void CloseFile();
    // A change of one key: a value, or its removal.
    struct Change {
        std::string key;
        std::optional<Value> value;
    };
    bool Write(Change change);
    bool Flush();
    bool FlushOnce();
    bool Apply(const Change& change);
    std::string LastError() const;
    const Value* Typed(const std::string& key, Type want) const;

    std::filesystem::path file_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, Value> values_;
    mutable std::set<std::string> warned_;
    std::vector<Change> pending_;
    std::vector<std::string> failedWrites_;
    double sinceRetry_ = 0;
    std::string lastFailure_;
};

}  // namespace engine
