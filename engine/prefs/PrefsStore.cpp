/*
 * Keeps preferences in a map in memory, backed by one SQLite table. Open loads the whole table,
 * after which reads are answered from the map alone; sets and deletes change the map and note the
 * key as dirty, and Save writes the noted keys in one transaction. A file that cannot serve as a
 * database is renamed aside and a fresh one is tried once. When no database can be opened the
 * store still works from memory, but saving changes fails.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/LogSink.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Milliseconds a statement waits for another connection's lock before failing.
constexpr int kBusyTimeoutMs = 2000;

// The value column has no declared type, so SQLite keeps each value in the form it was bound in.
// The primary key is what the upsert's conflict clause relies on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value)";

// Result codes that mean the file itself cannot serve as a database. Busy or locked
// files are not among them: another process owning the file must not lose it.
bool IsUnusable(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Reads the message of the latest call on the handle, so it must run before the handle is used
// again or closed.
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

// Runs a pragma that answers with one text row and returns that row.
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // SQLite owns this text and frees it with the statement, so it is copied before the
        // finalize below.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

// The result is 16 characters, digits with a T and a Z and no colons, so it can be part of a file
// name.
std::string UtcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

// Links are not followed, so a dangling link counts as existing and its name as taken. A path
// whose status cannot be read counts as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Finalizes the statement on every way out of a scope; a null one is harmless.
struct Statement {
    sqlite3_stmt* stmt;
    ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

// Saves pending changes if a database is open. The store behind Prefs is never destroyed, so it
// needs its own Save or Close.
PrefsStore::~PrefsStore() { Close(); }

// Close comes first because it saves the previous store's changes, which the next lines discard.
// Values set before a call to Open do not carry over to the new store.
bool PrefsStore::Open(const std::string& path) {
    Close();
    _values.clear();
    _dirty.clear();
    _clearAll = false;
    _path = path;

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // The error is not checked here: without the directory, the opening below fails and reports
    // it.
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string error;
    OpenResult result = TryOpen(error);
    // SQLite also answers "cannot open" when there is no file, as under a missing directory; then
    // there is nothing to move and the failure is reported below.
    if (result == OpenResult::Unusable && Exists(path)) {
        std::string movedTo;
        if (!MoveAside(movedTo)) {
            LogSink::Error("Preferences database " + path + " is unreadable (" + error +
                           ") and could not be moved aside; preferences are kept in memory only");
            return false;
        }
        LogSink::Error("Preferences database " + path + " is unreadable (" + error + "); moved it to " +
                       movedTo + " and started a fresh store");
        result = TryOpen(error);
    }
    if (result != OpenResult::Ok) {
        LogSink::Error("Preferences database " + path + " could not be opened: " + error +
                       "; preferences are kept in memory only");
        return false;
    }
    return true;
}

PrefsStore::OpenResult PrefsStore::TryOpen(std::string& error) {
    // SQLite usually hands back a handle even when opening fails, so the failure path closes it
    // too, after reading its message.
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        error = ErrorText(_db, code);
        CloseDatabase();
        return IsUnusable(code) ? OpenResult::Unusable : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(_db, 1);
    // Set before the first statement, since even switching the journal mode may have to wait for a
    // lock.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    // The first statements read the file header; a file that is not a database fails here.
    std::string mode;
    if (!QueryText(_db, "PRAGMA journal_mode=WAL", mode, rc)) return fail(rc);
    // In WAL mode, FULL syncs the log at each commit, so a completed Save is meant to survive a
    // power cut.
    if (!Exec(_db, "PRAGMA synchronous=FULL", rc)) return fail(rc);
    std::string check;
    if (!QueryText(_db, "PRAGMA quick_check", check, rc)) return fail(rc);
    if (check != "ok") {
        // The check lists every problem it finds; the first few are enough for the log.
        constexpr std::size_t kMaxDetail = 160;
        if (check.size() > kMaxDetail) check = check.substr(0, kMaxDetail) + "...";
        std::replace(check.begin(), check.end(), '\n', ' ');
        error = "integrity check failed: " + check;
        CloseDatabase();
        return OpenResult::Unusable;
    }
    if (!Exec(_db, kSchema, rc)) return fail(rc);

    const char* upsertSql = "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    // These need the table to exist, so they follow the schema. The chain stops at the first
    // failure, and fail finalizes those already prepared.
    if ((rc = sqlite3_prepare_v3(_db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v3(_db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &_delete, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(_db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &_deleteAll,
                                 nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    if (!Load(error)) {
        CloseDatabase();
        return OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

// Writes to the map directly, without marking keys dirty, so a freshly loaded store has nothing to
// save. Expects the map to be empty, as Open leaves it.
bool PrefsStore::Load(std::string& error) {
    Statement select{nullptr};
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &select.stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorText(_db, rc);
        return false;
    }
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
        // The length comes from SQLite and not from a terminator, so keys with embedded zeros stay
        // whole. The text is fetched first, because the byte count refers to that form.
        std::string key(keyText ? keyText : "", sqlite3_column_bytes(select.stmt, 0));
        sqlite3_int64 integer = sqlite3_column_int64(select.stmt, 2);
        // The stored number must match what Save writes: the value's position in the variant plus
        // one.
        switch (static_cast<PrefsType>(sqlite3_column_int(select.stmt, 1))) {
            case PrefsType::Int: _values[key] = static_cast<int>(integer); break;
            case PrefsType::Float:
                _values[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2));
                break;
            case PrefsType::String: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
                _values[key] = std::string(text ? text : "", sqlite3_column_bytes(select.stmt, 2));
                break;
            }
            case PrefsType::Bool: _values[key] = integer != 0; break;
            case PrefsType::Int64: _values[key] = static_cast<std::int64_t>(integer); break;
            // Save touches only dirty keys, so the row survives until the same key is set or
            // DeleteAll is saved.
            default:
                // Written by a newer build: leave the row alone rather than guess.
                LogSink::Warning("Preferences key " + key + " has an unknown type and is ignored");
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        error = ErrorText(_db, rc);
        // Drops the rows read before the error, so a partial set is not taken for the whole.
        _values.clear();
        return false;
    }
    return true;
}

// The connection must be closed by now, as TryOpen leaves it. A second move within the same second
// gets "-2" after the timestamp, the next "-3".
bool PrefsStore::MoveAside(std::string& movedTo) {
    std::string base = _path + ".corrupt-" + UtcTimestamp();
    movedTo = base;
    for (int n = 2; Exists(movedTo); ++n) movedTo = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(_path, movedTo, ec);
    if (ec) return false;
    // The WAL and its index belong to the old file; left in place, SQLite could replay
    // the old frames into the fresh database.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (Exists(_path + suffix)) fs::rename(_path + suffix, movedTo + suffix, ec);
    }
    return true;
}

// Also cleans up after a partial open, and may be called repeatedly. Statements go first:
// sqlite3_close refuses while one is still alive. It does not save.
void PrefsStore::CloseDatabase() {
    for (sqlite3_stmt** stmt : {&_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

// The connection closes even if Save fails, which Save logs. The values stay readable in the map
// until the next Open.
void PrefsStore::Close() {
    if (!_db) return;
    Save();
    CloseDatabase();
}

// Yields null both for a missing key and for a value of another type, so nothing is converted:
// after SetInt, GetInt64 on that key returns its default.
template <class T>
const T* PrefsStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto* v = Find<int>(key);
    return v ? *v : defaultValue;
}
float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}
std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
bool PrefsStore::GetBool(std::string_view key, bool defaultValue) const {
    auto* v = Find<bool>(key);
    return v ? *v : defaultValue;
}
std::int64_t PrefsStore::GetInt64(std::string_view key, std::int64_t defaultValue) const {
    auto* v = Find<std::int64_t>(key);
    return v ? *v : defaultValue;
}

// May change a key's type. Only the key is noted as dirty, so several sets before a Save cost one
// write, of the last value.
void PrefsStore::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (!_dirty.contains(key)) _dirty.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void PrefsStore::SetBool(std::string_view key, bool value) { Set(key, value); }
void PrefsStore::SetInt64(std::string_view key, std::int64_t value) { Set(key, value); }

// True whatever the type, so a getter of another type can still return its default.
bool PrefsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::optional<PrefsType> PrefsStore::TypeOf(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    // Must follow the order of the variant's alternatives: index 3 is a bool.
    static constexpr PrefsType kTypes[] = {PrefsType::Int, PrefsType::Float, PrefsType::String,
                                           PrefsType::Bool, PrefsType::Int64};
    return kTypes[it->second.index()];
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    // A dirty key that is absent from the map is how Save recognises a deletion.
    if (!_dirty.contains(key)) _dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
    _values.clear();
    // Emptying the table covers the earlier changes; keys set from now on are noted anew and
    // written after it.
    _dirty.clear();
    _clearAll = true;
}

// All or nothing: on failure the dirty keys and the clear flag stay, so a later Save tries again.
bool PrefsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (!_db) {
        LogSink::Error("Preferences could not be saved: no database is open");
        return false;
    }
    int rc = SQLITE_OK;
    // Readies the statement for the next key and drops its bindings, which point into strings the
    // store owns. The code kept is that of the step.
    auto step = [&](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway.
    bool ok = Exec(_db, "BEGIN IMMEDIATE", rc);
    // Must precede the keys, or it would erase them: DeleteAll followed by one SetInt leaves
    // exactly that row.
    if (ok && _clearAll) ok = step(_deleteAll);
    for (auto it = _dirty.begin(); ok && it != _dirty.end(); ++it) {
        const std::string& key = *it;
        auto value = _values.find(key);
        if (value == _values.end()) {
            sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = step(_delete);
            continue;
        }
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // An int is written as 1, a float as 2, a string as 3, a bool as 4 and a 64-bit integer as
        // 5.
        sqlite3_bind_int(_upsert, 2, static_cast<int>(value->second.index()) + 1);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The text is bound without a copy, which holds because the map is not changed
                // before the step. A float widens to double exactly and so reads back unchanged; a
                // bool is stored as 0 or 1.
                if constexpr (std::is_same_v<T, std::string>) {
                    sqlite3_bind_text(_upsert, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
                } else if constexpr (std::is_same_v<T, float>) {
                    sqlite3_bind_double(_upsert, 3, v);
                } else {
                    sqlite3_bind_int64(_upsert, 3, static_cast<sqlite3_int64>(v));
                }
            },
            value->second);
        ok = step(_upsert);
    }
    if (ok) ok = Exec(_db, "COMMIT", rc);
    if (!ok) {
        // Taken before the rollback, which would replace the handle's message.
        std::string error = ErrorText(_db, rc);
        // There may be no transaction left: BEGIN itself can fail, and SQLite rolls back on its
        // own after some errors.
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        LogSink::Error("Preferences could not be saved to " + _path + ": " + error);
        return false;
    }
    // Forgotten only once the commit has succeeded.
    _dirty.clear();
    _clearAll = false;
    return true;
}

}  // namespace engine
