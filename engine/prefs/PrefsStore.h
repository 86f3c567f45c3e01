#pragma once
// The preferences store: typed values under string keys, kept in memory and written
// to one SQLite database file by Save(). Depends only on SQLite and the engine log.
//
// Durability: Save() writes every pending change in one transaction, in WAL mode with
// synchronous=FULL, so a value is on disk once Save() has returned; it survives the
// process being killed and, because the WAL is fsynced, a power loss too.
// A value set but not saved is lost when the process dies; Close() saves first.
//
// Not thread-safe: use it from the main thread, as the rest of the engine.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The type a value was written with. Stored next to the value; reading a key with
// another type's getter returns that getter's default value.
enum class PrefsType : int { Int = 1, Float = 2, String = 3, Bool = 4, Int64 = 5 };

class PrefsStore {
public:
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (creating it and its folder when missing) the database file at `path` and
    // loads every stored value. A file that SQLite cannot read, or that fails its
    // integrity check, is renamed to "<path>.corrupt-<UTC timestamp>" (its WAL file
    // goes with it), an error naming both paths is logged, and a fresh file is used.
    // Returns false when no usable file could be opened; the store then still works
    // in memory and Save() fails. Values set before Open() are discarded.
    bool Open(const std::string& path);
    // Saves pending changes, then closes the file. The values stay readable in memory.
    void Close();
    bool IsOpen() const { return _db != nullptr; }
    const std::string& Path() const { return _path; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void SetBool(std::string_view key, bool value);
    void SetInt64(std::string_view key, std::int64_t value);

    bool HasKey(std::string_view key) const;
    // The type the key holds, or nothing when it is absent.
    std::optional<PrefsType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last Save() in one transaction. Returns false (and
    // logs why) when the store is not open or the write failed; the changes then stay
    // pending for the next Save().
    bool Save();
    bool HasUnsavedChanges() const { return _clearAll || !_dirty.empty(); }

private:
    using Value = std::variant<int, float, std::string, bool, std::int64_t>;
    enum class OpenResult { Ok, Unusable, Failed };

    OpenResult TryOpen(std::string& error);
    bool Load(std::string& error);
    void CloseDatabase();
    bool MoveAside(std::string& movedTo);
    void Set(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::string _path;
    std::map<std::string, Value, std::less<>> _values;
    // Keys changed since the last save: written when present in _values, deleted when not.
    std::set<std::string, std::less<>> _dirty;
    bool _clearAll = false;
};

}  // namespace engine
