/*
 * Keeps typed values in a map that answers every read, and mirrors each change into an SQLite
 * table. Open takes the folder lock, then OpenFile configures and checks the file, loads its rows
 * into the map and prepares the two statements that later writes reuse. The typed setters meet in
 * Write and the typed getters in Typed, while arrays travel as JSON through the text functions.
 * The destructor undoes this in reverse, giving up the folder lock last.
 */
#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Not owned; the destructor of the store it points to resets it.
KeyValueStore* g_current = nullptr;

// UTC time with the largest unit first, so names sort by age. The 15 characters and the terminator
// fit the buffer.
std::string TimestampForFileName() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Runs one or more statements and stops at the first that fails. `reason` may be null; SQLite
// allocates the message, so it is freed here, and freeing null does nothing.
bool Exec(sqlite3* db, const char* sql, std::string* reason) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    if (reason) *reason = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}
}  // namespace

KeyValueStore* KeyValueStore::Current() { return g_current; }
void KeyValueStore::SetCurrent(KeyValueStore* store) { g_current = store; }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& dataDir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // The folder itself is tested because create_directories also returns false when it already
    // exists.
    if (!fs::is_directory(dataDir)) {
        if (error) *error = "the data folder " + dataDir.string() + " cannot be created";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. From here on an early return
    // runs the destructor, which closes whatever was opened.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    const fs::path lockPath = dataDir / "store.lock";
    // O_CLOEXEC keeps a started child program from inheriting the descriptor, and with it the
    // lock.
    store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (store->lockFd_ < 0) {
        if (error) *error = "cannot open " + lockPath.string();
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock lasts as long as the
    // descriptor, so it also ends when the process dies, and a leftover lock file blocks nobody.
    if (::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = "another Tapstory is already running on the data folder " + dataDir.string() +
                     "; close it or start with another --data-dir";
        return nullptr;
    }
    store->file_ = dataDir / kFileName;
    std::string reason;
    if (!store->OpenFile(&reason)) {
        // The connection must be closed before the rename, or it would go on using the moved file.
        store->CloseFile();
        const fs::path aside = store->file_.string() + ".corrupt-" + TimestampForFileName();
        fs::rename(store->file_, aside, ec);
        // SQLite finds these side files by the main file's name. Left behind, an old log could be
        // taken for the fresh store's; moved under the matching new name, it stays with its own
        // database.
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path side = store->file_.string() + suffix;
            if (fs::exists(side)) fs::rename(side, aside.string() + suffix, ec);
        }
        Log::Error("The store " + store->file_.string() + " could not be opened (" + reason + "); it was moved to " +
                   aside.string() + " and a fresh store is used");
        // The failed attempt may have loaded some rows already; they must not appear in the fresh
        // store.
        store->values_.clear();
        if (!store->OpenFile(&reason)) {
            if (error) *error = "cannot create a fresh store at " + store->file_.string() + ": " + reason;
            return nullptr;
        }
    }
    return store;
}

bool KeyValueStore::OpenFile(std::string* reason) {
    // NOMUTEX drops SQLite's own locking, so the connection must not be used by two threads at
    // once. A failed open can still yield a handle, which needs closing.
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        *reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    // Another program may hold a lock on the file for a moment; SQLite retries for up to 2000 ms
    // before reporting it busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: a commit is in the log file before the setter
    // returns, which survives the process being killed; only a power cut can
    // lose the newest writes.
    // The folder lock already keeps other games out, so SQLite may hold its
    // locks for the whole run: fewer system calls per write, and no shared-memory file.
    // Small pages: a write commits one page to the log, so this is what each setter costs in bytes.
    if (!Exec(db_, "PRAGMA page_size=1024; PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", reason))
        return false;
    {
        sqlite3_stmt* check = nullptr;
        // Opening a file does not prove it sound. quick_check returns the single row "ok" when it
        // finds no damage and descriptions of problems otherwise.
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            *reason = sqlite3_errmsg(db_);
            return false;
        }
        const bool ok = sqlite3_step(check) == SQLITE_ROW &&
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (!ok) {
            *reason = "integrity check failed";
            return false;
        }
    }
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", reason))
        return false;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &all, nullptr) != SQLITE_OK) {
        *reason = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        Value v;
        const int type = sqlite3_column_int(all, 1);
        // Read before the value is fetched, since fetching may convert it and the stored type is
        // then no longer defined.
        const int stored = sqlite3_column_type(all, 2);
        // A row written by something else than this store (or damaged) could hold a value
        // that does not fit its type; SQLite would convert it silently (text to 0, a 64-bit
        // number cut to 32 bits). Such a row is left out, as if the key were absent.
        auto skip = [&](const char* why) {
            Log::Error(Str("The store's key '", k ? k : "", "' holds ", why, "; it is ignored and reads as absent"));
        };
        if (type == 0) {
            const sqlite3_int64 n = sqlite3_column_int64(all, 2);
            if (stored != SQLITE_INTEGER) {
                skip("a value that is not a whole number");
                continue;
            }
            // 3000000000 is above 2147483647 and is skipped here; the cast below would otherwise
            // change it.
            if (n < INT32_MIN || n > INT32_MAX) {
                skip("a whole number beyond 32 bits");
                continue;
            }
            v.type = Type::Int;
            v.i = static_cast<int>(n);
        } else if (type == 1) {
            const double d = sqlite3_column_double(all, 2);
            // A whole number is accepted as a float. 1e39 is finite as a double but beyond the
            // largest float, about 3.4e38, so it is refused before the narrowing.
            if ((stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) || !std::isfinite(d) ||
                std::fabs(d) > std::numeric_limits<float>::max()) {
                skip("a value that is not a number a float can hold");
                continue;
            }
            v.type = Type::Float;
            v.f = static_cast<float>(d);
        } else if (type == 2) {
            // NULL is let through and becomes an empty text below.
            if (stored != SQLITE_TEXT && stored != SQLITE_NULL) {
                skip("a value that is not a text");
                continue;
            }
            v.type = Type::String;
            const unsigned char* t = sqlite3_column_text(all, 2);
            // The byte count is passed on so that a text containing a zero byte is not cut short
            // there.
            v.s = t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(all, 2)))
                    : "";
        } else {
            Log::Error(Str("The store holds key '", k ? k : "", "' with an unknown type ", type, "; it is ignored"));
            continue;
        }
        values_[k ? k : ""] = std::move(v);
    }
    sqlite3_finalize(all);
    // The loop ends on an error as well as after the last row; only SQLITE_DONE means that the
    // whole table was read.
    if (rc != SQLITE_DONE) {
        *reason = sqlite3_errmsg(db_);
        return false;
    }
    // Compiled once here, so that a write only binds and steps.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1, &upsert_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
        *reason = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Statements are finalised before their connection is closed. Clearing the pointers makes a second
// call harmless and lets OpenFile start again.
void KeyValueStore::CloseFile() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

KeyValueStore::~KeyValueStore() {
    // The checkpoint needs the open connection. The folder lock is released only after the file is
    // closed, so a waiting process cannot open it too early.
    if (db_) Save();
    CloseFile();
    if (g_current == this) g_current = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the folder lock
}

// Changes memory first and then the file, so a failed file write still leaves the new value
// readable in this run.
void KeyValueStore::Write(const std::string& key, const Value& v) {
    values_[key] = v;
    if (!upsert_) return;
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The enum's numbers are part of the file format: OpenFile compares against 0, 1 and 2, so
    // renumbering Type would misread existing stores.
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.type));
    switch (v.type) {
        case Type::Int: sqlite3_bind_int64(upsert_, 3, v.i); break;
        // Widening to double is exact, so a finite float comes back unchanged.
        case Type::Float: sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f)); break;
        case Type::String:
            sqlite3_bind_text(upsert_, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        // Stays true from the first failure on, even when later writes succeed.
        writeFailed_ = true;
        Log::Error(Str("The store could not write '", key, "': ", sqlite3_errmsg(db_)));
    }
    sqlite3_reset(upsert_);
}

// Deleting an absent key is no error: the map erases nothing and the statement matches no row.
void KeyValueStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (!remove_) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) != SQLITE_DONE) {
        writeFailed_ = true;
        Log::Error(Str("The store could not delete '", key, "': ", sqlite3_errmsg(db_)));
    }
    sqlite3_reset(remove_);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    std::string reason;
    // The table itself stays, so the prepared statements remain usable.
    if (db_ && !Exec(db_, "DELETE FROM kv", &reason)) Log::Error("The store could not be cleared: " + reason);
}

// Setters do not depend on this, as their commits are already in the log. TRUNCATE copies the log
// into the main file and then cuts it to zero bytes.
void KeyValueStore::Save() {
    if (!db_) return;
    std::string reason;
    if (!Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", &reason)) Log::Error("The store could not be saved: " + reason);
}

// Null means either absent or of another type, and nothing is converted: after SetInt("x", 5),
// GetFloat("x") gives its default. The pointer refers into the map, so it must not outlive a
// change to that key.
const KeyValueStore::Value* KeyValueStore::Typed(const std::string& key, Type want) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.type != want) {
        // insert reports true only for a key not yet in the set, which limits the error to one
        // line per key.
        if (warned_.insert(key).second)
            Log::Error(Str("The store's key '", key, "' holds another type than the one asked for; the default is used"));
        return nullptr;
    }
    return &it->second;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const Value* v = Typed(key, Type::Int);
    return v ? v->i : defaultValue;
}
float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    const Value* v = Typed(key, Type::Float);
    return v ? v->f : defaultValue;
}
std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = Typed(key, Type::String);
    return v ? v->s : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Value v;
    v.type = Type::Int;
    v.i = value;
    Write(key, v);
}
void KeyValueStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.type = Type::Float;
    v.f = value;
    Write(key, v);
}
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.type = Type::String;
    v.s = value;
    Write(key, v);
}

// Returns a copy whatever its type, without the warning that Typed gives.
std::optional<KeyValueStore::Value> KeyValueStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

namespace {
// Reads a list whole or not at all: for integers, [1, 2] is returned, while [1, "x"] logs an error
// and gives an empty list. An absent key is also empty but logs nothing.
template <typename T, typename Check>
std::vector<T> ReadArray(const KeyValueStore& store, const std::string& key, Check isElement, const char* what) {
    auto v = store.Get(key);
    if (!v) return {};
    if (v->type == KeyValueStore::Type::String) {
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // array and so falls through to the error below.
        auto j = nlohmann::json::parse(v->s, nullptr, false);
        if (j.is_array()) {
            std::vector<T> out;
            bool ok = true;
            for (const auto& e : j) {
                // Checked before the conversion, because get throws on a JSON value of the wrong
                // kind.
                if (!isElement(e)) {
                    ok = false;
                    break;
                }
                out.push_back(e.template get<T>());
            }
            if (ok) return out;
        }
    }
    Log::Error(Str("The store's key '", key, "' does not hold ", what, "; it reads as empty"));
    return {};
}
}  // namespace

std::vector<int> KeyValueStore::GetIntArray(const std::string& key) const {
    return ReadArray<int>(*this, key,
                          [](const nlohmann::json& e) {
                              return e.is_number_integer() && e.get<long long>() >= INT32_MIN &&
                                     e.get<long long>() <= INT32_MAX;
                          },
                          "a list of whole numbers");
}

void KeyValueStore::SetIntArray(const std::string& key, const std::vector<int>& values) {
    // {1, 2} is stored as the text "[1,2]", which GetString can read too. An empty vector stores
    // "[]", so the key then exists.
    SetString(key, nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> KeyValueStore::GetStringArray(const std::string& key) const {
    return ReadArray<std::string>(*this, key, [](const nlohmann::json& e) { return e.is_string(); }, "a list of texts");
}

void KeyValueStore::SetStringArray(const std::string& key, const std::vector<std::string>& values) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where dump would otherwise throw.
    SetString(key, nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
