#pragma once
// The key-value store of player state: integers, floats and texts by key, and
// integer and text arrays under one key. One SQLite file in the data folder.
// Reads come from memory; every write goes through to SQLite at once (WAL), so
// a crash never loses a value whose setter returned. Main thread only.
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

    // Opens (or creates) the store of a data folder. A file that cannot be
    // opened or is corrupt is moved aside with an error line and a fresh store
    // is used. Null, with `error` set, when another game holds the folder or
    // the folder cannot be used at all.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir, std::string* error);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Checkpoints the write-ahead log into the main file.
    void Save();

    // A key of another type reads as the default, with an error line naming it (once per key).
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // Arrays are kept as a JSON array text under the key. Absent reads as empty;
    // a value that is not such an array logs an error and reads as empty.
    std::vector<int> GetIntArray(const std::string& key) const;
    void SetIntArray(const std::string& key, const std::vector<int>& values);
    std::vector<std::string> GetStringArray(const std::string& key) const;
    void SetStringArray(const std::string& key, const std::vector<std::string>& values);

    std::optional<Value> Get(const std::string& key) const;
    const std::map<std::string, Value>& All() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    bool writeFailed() const { return writeFailed_; }

    // The store of the running game (set by the app); null when there is none.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

private:
    KeyValueStore() = default;
    bool OpenFile(std::string* reason);
    void CloseFile();
    void Write(const std::string& key, const Value& v);
    const Value* Typed(const std::string& key, Type want) const;

    std::filesystem::path file_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, Value> values_;
    mutable std::set<std::string> warned_;
    bool writeFailed_ = false;
};

}  // namespace engine
