/*
 * Keeps typed values in memory and mirrors them in an SQLite file, one row per key. Opening takes
 * a lock on the data folder, checks the file and loads its rows; from then on reads are answered
 * from memory alone. A write changes memory first, joins the list of pending changes and is
 * flushed at once; if that fails, the change stays pending and is tried again by later writes,
 * ticks, saves and the close. Lists are stored as JSON inside text values. The folder lock
 * outlives the database connection and is released last, on destruction.
 */
#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Not owned; the destructor clears it when the current store goes away, so it does not dangle.
KeyValueStore* g_current = nullptr;

// UTC to the second, so two calls within one second give the same name.
std::string TimestampForFileName() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A key as it can be shown in a log line: control characters as \xNN.
std::string Printable(const std::string& key) {
    std::string out;
    for (char c : key) {
        // Unsigned, so bytes of 0x80 and above (UTF-8) are not taken for negative numbers and pass
        // unchanged. A tab, 0x09, comes out as \x09.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// `reason` may be null. The message is allocated by SQLite, so it is copied and then released with
// sqlite3_free, which accepts null.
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

// Returns null, with the reason in `error` if one was given, when the folder, its lock or the file
// cannot be had. The lock comes before the database is touched, so a second process cannot mistake
// a file in use for a damaged one and move it away.
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& dataDir, std::string* error) {
    std::error_code ec;
    // The result is judged by whether the folder exists afterwards; `ec` only adds detail to the
    // message.
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        if (error)
            *error = "the data folder " + dataDir.string() + " cannot be created" + (ec ? ": " + ec.message() : "");
        return nullptr;
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    const fs::path lockPath = dataDir / "store.lock";
    // Close-on-exec matters because an flock belongs to the open file description: a program
    // started from here would inherit it and keep the folder locked after this process ends. The
    // early returns below release the descriptor through the destructor.
    store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (store->lockFd_ < 0) {
        if (error)
            *error = "the data folder " + dataDir.string() + " cannot be written: cannot open " + lockPath.string() +
                     ": " + std::strerror(errno);
        return nullptr;
    }
    // Non-blocking, so a second start reports the conflict instead of hanging until the first one
    // ends.
    if (::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = "another Tapstory is already running on the data folder " + dataDir.string() +
                     "; close it or start with another --data-dir";
        return nullptr;
    }
    store->file_ = dataDir / kFileName;
    std::string reason;
    OpenFailure failure = store->OpenFile(&reason);
    if (failure == OpenFailure::Damaged) {
        store->CloseFile();
        const fs::path aside = store->file_.string() + ".corrupt-" + TimestampForFileName();
        fs::rename(store->file_, aside, ec);
        // The log can hold commits that never reached the main file, so it stays with the file it
        // belongs to. Left behind, it would lie under the name SQLite looks for beside the fresh
        // store.
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path side = store->file_.string() + suffix;
            if (fs::exists(side)) fs::rename(side, aside.string() + suffix, ec);
        }
        Log::Error("The store " + store->file_.string() + " is damaged (" + reason + "); it was moved to " +
                   aside.string() + " and a fresh store is used");
        // The failed attempt may have loaded some rows before it met the damage; they must not mix
        // with the fresh store.
        store->values_.clear();
        // Only one retry: if this fails as well, even as Damaged, the check below refuses to open.
        failure = store->OpenFile(&reason);
    }
    if (failure != OpenFailure::None) {
        // Not damage: a file or folder this game may not write (its mode, its owner, a
        // read-only disk). Starting afresh would hide the player's progress, so the
        // game stops and leaves the file as it is.
        store->CloseFile();
        if (error)
            *error = "the store " + store->file_.string() + " cannot be used: " + reason + "; it is left as it is";
        return nullptr;
    }
    return store;
}

// Has to be called before any other call on the connection, which would replace the error. The
// system's errno is added when SQLite kept one.
std::string KeyValueStore::LastError() const {
    if (!db_) return "the store is closed";
    std::string reason = sqlite3_errmsg(db_);
    if (const int e = sqlite3_system_errno(db_); e != 0) reason += std::string(" (") + std::strerror(e) + ")";
    return reason;
}

// On failure the connection may be left open; the caller has to run CloseFile before trying again
// or giving up. Rows are added to values_ without clearing it first.
KeyValueStore::OpenFailure KeyValueStore::OpenFile(std::string* reason) {
    // Only what SQLite itself calls damage moves the file aside; any other failure
    // (no right to write, a read-only disk, no space) leaves it alone.
    auto fail = [&] {
        // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff
        // is 11, SQLITE_CORRUPT. Without the mask such variants would not count as damage.
        const int code = db_ ? (sqlite3_extended_errcode(db_) & 0xff) : SQLITE_NOMEM;
        *reason = LastError();
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return OpenFailure::Damaged;
        // SQLite does not always keep the system's word; ask the system where it can be had.
        if (db_ && sqlite3_system_errno(db_) == 0) {
            const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
            // A file that does not exist yet is no obstacle in itself, so ENOENT moves on to the
            // folder, where it would have to be created.
            if (::access(file_.c_str(), W_OK) != 0 && errno != ENOENT)
                *reason += std::string(" (the file: ") + std::strerror(errno) + ")";
            else if (::access(folder.c_str(), W_OK) != 0)
                *reason += " (the folder " + folder.string() + ": " + std::strerror(errno) + ")";
        }
        return OpenFailure::CannotWrite;
    };
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use the store at
    // the same time.
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail();
    sqlite3_extended_result_codes(db_, 1);
    // SQLite quietly opens a file it may not write as read-only; the game could not keep any progress.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        const int e = ::access(file_.c_str(), W_OK) != 0 ? errno : 0;
        *reason = std::string("the file is read-only") + (e ? std::string(" (") + std::strerror(e) + ")" : "");
        return OpenFailure::CannotWrite;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: a commit is in the log file before the setter
    // returns, which survives the process being killed; only a power cut can
    // lose the newest writes.
    // The folder lock already keeps other games out, so SQLite may hold its
    // locks for the whole run: fewer system calls per write, and no shared-memory file.
    // Small pages: a write commits one page to the log, so this is what each setter costs in bytes.
    std::string why;
    // The order counts. The page size can only be set before the file enters WAL mode, and an
    // existing file keeps the one it has. Exclusive locking has to be on before the first access
    // in WAL mode, or SQLite creates the shared-memory file.
    if (!Exec(
            db_,
            "PRAGMA page_size=1024; PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
            &why))
        return fail();
    {
        sqlite3_stmt* check = nullptr;
        // quick_check gives the single row "ok" for a sound file and a row for each problem
        // otherwise, so the first row decides. No row at all means the check itself failed, and
        // fail() sorts that by its error code.
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail();
        const int rc = sqlite3_step(check);
        // Compared before the finalize, which frees the text the column points to.
        const bool ok =
            rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return fail();
        if (!ok) {
            *reason = "integrity check failed";
            return OpenFailure::Damaged;
        }
    }
    // `value` has no declared type, so SQLite stores what is bound without converting it. The
    // storage class tests below depend on that.
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", &why))
        return fail();
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &all, nullptr) != SQLITE_OK) return fail();
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        // Read with its length: a key holding a NUL byte must not pass for the key before it.
        const char* kText = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        const std::string k = kText ? std::string(kText, static_cast<std::size_t>(sqlite3_column_bytes(all, 0))) : "";
        Value v;
        const int type = sqlite3_column_int(all, 1);
        // Read before the value itself: once a sqlite3_column call has converted a column, its
        // reported type is no longer defined.
        const int stored = sqlite3_column_type(all, 2);
        // A row written by something else than this store (or damaged) could hold a value
        // that does not fit its type; SQLite would convert it silently (text to 0, a 64-bit
        // number cut to 32 bits). Such a row is left out, as if the key were absent.
        auto skip = [&](const char* why) {
            Log::Error(Str("The store's key '", Printable(k), "' holds ", why, "; it is ignored and reads as absent"));
        };
        if (type == 0) {
            const sqlite3_int64 n = sqlite3_column_int64(all, 2);
            if (stored != SQLITE_INTEGER) {
                skip("a value that is not a whole number");
                continue;
            }
            // 2147483647 is kept, 2147483648 is skipped.
            if (n < INT32_MIN || n > INT32_MAX) {
                skip("a whole number beyond 32 bits");
                continue;
            }
            v.type = Type::Int;
            v.i = static_cast<int>(n);
        } else if (type == 1) {
            const double d = sqlite3_column_double(all, 2);
            // A whole number is accepted as well, so a stored 3 reads as 3.0. The range test must
            // precede the cast below, since converting a double such as 1e39 to float is
            // undefined.
            if ((stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) || !std::isfinite(d) ||
                std::fabs(d) > std::numeric_limits<float>::max()) {
                skip("a value that is not a number a float can hold");
                continue;
            }
            v.type = Type::Float;
            v.f = static_cast<float>(d);
        } else if (type == 2) {
            if (stored != SQLITE_TEXT && stored != SQLITE_NULL) {
                skip("a value that is not a text");
                continue;
            }
            v.type = Type::String;
            const unsigned char* t = sqlite3_column_text(all, 2);
            // The text is fetched first and its length second, so the byte count belongs to the
            // UTF-8 form. NULL becomes the empty text.
            v.s = t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(all, 2)))
                    : "";
        } else {
            Log::Error(Str("The store holds key '", Printable(k), "' with an unknown type ", type, "; it is ignored"));
            continue;
        }
        values_[k] = std::move(v);
    }
    sqlite3_finalize(all);
    // Anything but SQLITE_DONE means that the loop stopped on an error with only part of the rows
    // loaded. The statement is finalized before this so that the connection can close.
    if (rc != SQLITE_DONE) return fail();
    // Prepared once and reused by Apply for every change. OR REPLACE lets a key change its type as
    // well as its value.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1, &upsert_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK)
        return fail();
    return OpenFailure::None;
}

// Statements go before the connection: sqlite3_close_v2 keeps a connection alive, and with it the
// file, while a statement is left. The pointers are nulled, so calling this twice does no harm.
void KeyValueStore::CloseFile() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The folder lock is released last; otherwise another process could open the file while this one
// is still writing its pending changes.
KeyValueStore::~KeyValueStore() {
    if (db_) Close();
    CloseFile();
    if (g_current == this) g_current = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the folder lock
}

// Bytes of 0x80 and above are allowed, so UTF-8 keys pass, and so does an empty key.
bool KeyValueStore::IsValidKey(const std::string& key) {
    return std::none_of(key.begin(), key.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7f;
    });
}

// Runs one change: a value is inserted or replaced, no value deletes the row. It joins the
// transaction FlushOnce has opened, or commits by itself when there is none.
bool KeyValueStore::Apply(const Change& change) {
    sqlite3_stmt* st = change.value ? upsert_ : remove_;
    if (!st) return false;
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_TRANSIENT);
    if (const auto& v = change.value) {
        // The enum's number goes into the file and OpenFile reads it back as 0, 1 or 2, so
        // renumbering the types would make existing rows unreadable.
        sqlite3_bind_int(st, 2, static_cast<int>(v->type));
        switch (v->type) {
            case Type::Int: sqlite3_bind_int64(st, 3, v->i); break;
            case Type::Float: sqlite3_bind_double(st, 3, static_cast<double>(v->f)); break;
            case Type::String:
                sqlite3_bind_text(st, 3, v->s.data(), static_cast<int>(v->s.size()), SQLITE_TRANSIENT);
                break;
        }
    }
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    // Taken before the reset and before any rollback, which could replace the message.
    if (!ok) lastFailure_ = LastError();
    sqlite3_reset(st);
    return ok;
}

// Every pending change in one transaction: they land together or not at all,
// so the file never holds a later change without an earlier one.
bool KeyValueStore::FlushOnce() {
    if (pending_.empty()) return true;
    if (!db_) {
        lastFailure_ = "the store is closed";
        return false;
    }
    // A single statement is already a transaction of its own, so BEGIN and COMMIT would only add
    // work.
    const bool batch = pending_.size() > 1;
    std::string why;
    auto failed = [&] {
        // SQLite rolls back by itself on some errors, such as a full disk. Autocommit is off only
        // while a transaction is still open, and only then is there something to undo.
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock now, so a lock conflict shows before any change is applied.
    if (batch && !Exec(db_, "BEGIN IMMEDIATE", &why)) {
        lastFailure_ = LastError();
        return failed();
    }
    for (const Change& c : pending_)
        if (!Apply(c)) return failed();
    if (batch && !Exec(db_, "COMMIT", &why)) {
        lastFailure_ = LastError();
        return failed();
    }
    // Reached only after the commit; every failure above keeps the whole list for the next
    // attempt.
    pending_.clear();
    return true;
}

bool KeyValueStore::Flush() {
    if (FlushOnce()) return true;
    // A checkpoint gives back the log's space (it can be all a file-size limit allows), then once more.
    std::string why;
    if (db_ && Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", &why)) return FlushOnce();
    return false;
}

// False means that the change is not on disk, not that it was dropped: except for a refused key,
// memory already holds it and it stays pending. Both kinds of failure are also noted for
// TakeFailedWrites.
bool KeyValueStore::Write(Change change) {
    if (!IsValidKey(change.key)) {
        const std::string named = "'" + Printable(change.key) + "'";
        Log::Error("The store refuses the key " + named + ": a key may not hold control characters");
        failedWrites_.push_back(named + ": a key may not hold control characters");
        return false;
    }
    if (change.value)
        values_[change.key] = *change.value;
    else
        values_.erase(change.key);
    // One pending change per key, the latest: the batch stays as small as the set of keys.
    const std::string key = change.key;
    // The newer change goes to the end: with score = 1 and name = x pending, setting score = 2
    // leaves name = x, score = 2. The key was copied because `change` is moved from below and the
    // failure message still needs it.
    std::erase_if(pending_, [&](const Change& c) { return c.key == key; });
    const bool hadPending = !pending_.empty();
    pending_.push_back(std::move(change));
    if (Flush()) {
        if (hadPending) Log::Debug(Str("The store wrote its pending changes"));
        return true;
    }
    failedWrites_.push_back("'" + Printable(key) + "': " + lastFailure_);
    Log::Error(Str("The store could not write '", Printable(key), "': ", lastFailure_,
                   "; the change is kept and tried again"));
    return false;
}

bool KeyValueStore::DeleteKey(const std::string& key) { return Write({key, std::nullopt}); }

std::vector<std::string> KeyValueStore::PendingKeys() const {
    std::vector<std::string> keys;
    for (const Change& c : pending_) keys.push_back(c.key);
    return keys;
}

bool KeyValueStore::RetryPending() {
    if (pending_.empty()) return true;
    // Counted now, because a successful flush empties the list.
    const std::size_t n = pending_.size();
    if (!Flush()) return false;
    Log::Debug(Str("The store wrote its ", n, " pending change(s)"));
    return true;
}

// Tries at most once per second of accumulated time: from 0, with steps of 0.25, the fourth call
// retries. The clock returns to 0 whenever nothing is pending, so a new failure does not inherit
// old waiting time.
void KeyValueStore::Tick(double seconds) {
    if (pending_.empty()) {
        sinceRetry_ = 0;
        return;
    }
    sinceRetry_ += seconds;
    if (sinceRetry_ < 1.0) return;
    sinceRetry_ = 0;
    RetryPending();
}

std::vector<std::string> KeyValueStore::TakeFailedWrites() {
    std::vector<std::string> taken;
    // The swap hands the messages over and empties the list, so each failure is reported once.
    taken.swap(failedWrites_);
    return taken;
}

// Returns the keys whose last change never reached the file. They remain in the pending list, so a
// second call returns them again. The folder stays locked until the store is destroyed.
std::vector<std::string> KeyValueStore::Close() {
    if (!db_) return PendingKeys();
    RetryPending();
    Save();
    std::vector<std::string> lost = PendingKeys();
    if (!lost.empty()) {
        std::string names;
        for (const std::string& k : lost) names += (names.empty() ? "'" : ", '") + Printable(k) + "'";
        Log::Error("The store closes with changes that never reached " + file_.string() + " (" + lastFailure_ +
                   "); lost: " + names);
    }
    CloseFile();
    return lost;
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // Dropped as well, or a change that failed earlier would be written after the clearing and
    // bring its key back.
    pending_.clear();
    std::string reason;
    if (db_ && !Exec(db_, "DELETE FROM kv", &reason)) Log::Error("The store could not be cleared: " + reason);
}

void KeyValueStore::Save() {
    if (!db_) return;
    RetryPending();
    std::string reason;
    // Moves the log's pages into the main file and cuts the log to zero bytes. Pending changes are
    // tried first so that they are included.
    if (!Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", &reason)) Log::Error("The store could not be saved: " + reason);
}

// Null for an absent key and for one of another type; nothing is converted, so an Int asked for as
// Float gives the default. The pointer leads into values_ and must not be kept across a change to
// the store.
const KeyValueStore::Value* KeyValueStore::Typed(const std::string& key, Type want) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.type != want) {
        // insert reports whether the key was new, so a getter called every frame logs its mismatch
        // once.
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

bool KeyValueStore::SetInt(const std::string& key, int value) {
    Value v;
    v.type = Type::Int;
    v.i = value;
    return Write({key, v});
}
bool KeyValueStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.type = Type::Float;
    v.f = value;
    return Write({key, v});
}
bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.type = Type::String;
    v.s = value;
    return Write({key, v});
}

// Gives a copy whatever the type, and unlike the typed getters lets the caller tell an absent key
// from a default.
std::optional<KeyValueStore::Value> KeyValueStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

namespace {
// An absent key gives an empty list silently; a value of the wrong shape gives one with an error.
// It is all or nothing: for whole numbers, [1, "a", 3] reads as empty, not as [1, 3].
template <typename T, typename Check>
std::vector<T> ReadArray(const KeyValueStore& store, const std::string& key, Check isElement, const char* what) {
    auto v = store.Get(key);
    if (!v) return {};
    // The nesting is measured on the text, before the parser builds a tree from it.
    if (v->type == KeyValueStore::Type::String && JsonNestedWithin(v->s, kMaxDataDepth)) {
        // With exceptions off, broken JSON gives a discarded value, which is not an array and so
        // ends in the error below.
        auto j = nlohmann::json::parse(v->s, nullptr, false);
        if (j.is_array()) {
            std::vector<T> out;
            bool ok = true;
            for (const auto& e : j) {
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
                              // 2.0 is refused because JSON holds it as a floating-point number,
                              // and 3000000000 because it does not fit 32 bits.
                              return e.is_number_integer() && e.get<long long>() >= INT32_MIN &&
                                     e.get<long long>() <= INT32_MAX;
                          },
                          "a list of whole numbers");
}

bool KeyValueStore::SetIntArray(const std::string& key, const std::vector<int>& values) {
    // Stored as an ordinary String value, so GetString on this key returns the compact JSON, such
    // as [1,2,3].
    return SetString(key, nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> KeyValueStore::GetStringArray(const std::string& key) const {
    return ReadArray<std::string>(*this, key, [](const nlohmann::json& e) { return e.is_string(); }, "a list of texts");
}

bool KeyValueStore::SetStringArray(const std::string& key, const std::vector<std::string>& values) {
    // dump would throw on a text that is not valid UTF-8; with `replace` the bad bytes become
    // U+FFFD, so such a text does not read back as it was given.
    return SetString(key, nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
