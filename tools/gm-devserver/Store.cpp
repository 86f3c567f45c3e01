/*
 * Keeps players, payments, session reports, progress and raw requests in one SQLite database, on
 * disk or in memory. The constructor opens it and creates the tables. The public methods share
 * that single connection and take the mutex while they use it; inside, a Statement prepares, binds
 * and steps one SQL command and releases it at the end of its scope. Methods that write a list
 * wrap it in a transaction, so the list is stored whole or not at all.
 */
#include "tools/gm-devserver/Store.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace gmdev {

using nlohmann::json;

namespace {

// IF NOT EXISTS lets an existing file be opened again, but it also means that a column added here
// does not reach tables already created. The unique and primary keys carry behaviour: one player
// per game and device, one row per report key, and one progress row per player, step and status,
// which the upsert in AddProgress names as its conflict target.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  game_id INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  platform INTEGER NOT NULL,
  user_age INTEGER NOT NULL,
  lang TEXT NOT NULL,
  device_model TEXT NOT NULL,
  device_os TEXT NOT NULL,
  client_version TEXT NOT NULL,
  advertiser_id TEXT,
  push_token TEXT,
  conversion_data TEXT,
  ab_test_id INTEGER,
  ab_test_group INTEGER,
  init_count INTEGER NOT NULL DEFAULT 1,
  created_at INTEGER NOT NULL,
  last_seen_at INTEGER NOT NULL,
  UNIQUE(game_id, device_id));
CREATE TABLE IF NOT EXISTS reports(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  endpoint TEXT NOT NULL,
  player_id INTEGER,
  received_at INTEGER NOT NULL,
  fields TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS payments(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL,
  is_subscription INTEGER NOT NULL,
  receipt TEXT NOT NULL,
  price TEXT,
  currency TEXT,
  user_initiated INTEGER NOT NULL,
  received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS session_reports(
  report_key TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL,
  duration INTEGER NOT NULL,
  impressions TEXT NOT NULL,
  confirmed INTEGER NOT NULL DEFAULT 0,
  received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS progress(
  player_id INTEGER NOT NULL,
  step_name TEXT NOT NULL,
  status INTEGER NOT NULL,
  step_count INTEGER NOT NULL,
  step_duration INTEGER NOT NULL,
  PRIMARY KEY(player_id, step_name, status));
)sql";

// Whole seconds, unlike the milliseconds that GmService sends to clients.
std::int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Owns one prepared statement and finalizes it on every way out, exceptions included. Copying is
// deleted because two owners would finalize the same statement twice. Parameters are numbered from
// 1, result columns from 0.
class Store::Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        // The destructor does not run when this throws, but SQLite leaves the statement null on an
        // error, so there is nothing to release.
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("gm-devserver: SQL prepare failed: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(_stmt, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not live until Step.
        // The length is passed, so zero bytes inside the text do not cut it short.
        sqlite3_bind_text(_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, const std::optional<std::string>& v) {
        if (v) return Bind(i, *v);
        sqlite3_bind_null(_stmt, i);
        return *this;
    }
    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("gm-devserver: SQL step failed: ") + sqlite3_errmsg(_db));
    }
    void Run() {
        // A write is finished only once it has been stepped to the end, and Step turns a failure
        // into an exception.
        while (Step()) {
        }
    }
    // A NULL column reads as 0 here; use Text where the two must be told apart.
    std::int64_t Int(int col) const { return sqlite3_column_int64(_stmt, col); }
    std::optional<std::string> Text(int col) const {
        // The text must be fetched before its length, since this call may convert the value and
        // the byte count then refers to the converted text.
        const auto* t = sqlite3_column_text(_stmt, col);
        if (!t) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(_stmt, col));
    }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

Store::Store(const std::string& path) {
    const std::string target = path.empty() ? ":memory:" : path;
    if (sqlite3_open_v2(target.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the message, so the
        // text is copied before the handle is closed; it must be closed here because the
        // destructor does not run after a throwing constructor.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("gm-devserver: cannot open database \"" + target + "\": " + message);
    }
    // Waits up to two seconds when another connection has the file locked, instead of failing at
    // once.
    sqlite3_busy_timeout(_db, 2000);
    // Write-ahead logging needs a file, so it is left out for a database in memory.
    if (target != ":memory:") Exec("PRAGMA journal_mode=WAL;");
    Exec("PRAGMA foreign_keys=ON;");
    Exec(kSchema);
}

// Closing requires that no statement is left open, which holds because each Statement is local to
// a method.
Store::~Store() { sqlite3_close(_db); }

// Runs SQL without parameters or results. It can take several commands in one text, as kSchema
// needs, where a Statement would compile only the first. It does not lock, so methods call it with
// the mutex already held.
void Store::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        // The message belongs to SQLite and is copied above before it is freed.
        sqlite3_free(error);
        throw std::runtime_error("gm-devserver: SQL failed: " + message);
    }
}

// The lock covers both the lookup and the insert; otherwise two first requests from one device
// could both find nothing, and the second insert would break the unique key.
std::int64_t Store::FindOrCreatePlayer(int gameId, const DeviceInfo& d, bool& created) {
    std::lock_guard lock(_mutex);
    const std::int64_t now = NowSeconds();
    Statement find(_db, "SELECT id FROM players WHERE game_id = ?1 AND device_id = ?2");
    find.Bind(1, gameId).Bind(2, d.deviceId);
    if (find.Step()) {
        const std::int64_t id = find.Int(0);
        // A known device keeps its id while its details are overwritten. COALESCE keeps the stored
        // advertiser id when none was sent, and init_count goes from 1 to 2 on the second call.
        Statement touch(_db,
                        "UPDATE players SET platform = ?2, user_age = ?3, lang = ?4, device_model = ?5, "
                        "device_os = ?6, client_version = ?7, advertiser_id = COALESCE(?8, advertiser_id), "
                        "init_count = init_count + 1, last_seen_at = ?9 WHERE id = ?1");
        touch.Bind(1, id).Bind(2, d.platform).Bind(3, d.userAge).Bind(4, d.lang).Bind(5, d.deviceModel);
        touch.Bind(6, d.deviceOs).Bind(7, d.clientVersion).Bind(8, d.advertiserId).Bind(9, now).Run();
        created = false;
        return id;
    }
    // init_count is left to its default of 1, and ?10 fills both times, so a new player starts
    // with them equal.
    Statement insert(_db,
                     "INSERT INTO players(game_id, device_id, platform, user_age, lang, device_model, device_os, "
                     "client_version, advertiser_id, created_at, last_seen_at) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10)");
    insert.Bind(1, gameId).Bind(2, d.deviceId).Bind(3, d.platform).Bind(4, d.userAge).Bind(5, d.lang);
    insert.Bind(6, d.deviceModel).Bind(7, d.deviceOs).Bind(8, d.clientVersion).Bind(9, d.advertiserId);
    insert.Bind(10, now).Run();
    created = true;
    // This value belongs to the connection, so it must be read before the lock is released and
    // another insert can change it.
    return sqlite3_last_insert_rowid(_db);
}

bool Store::PlayerExists(int gameId, std::int64_t playerId) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT 1 FROM players WHERE id = ?1 AND game_id = ?2");
    s.Bind(1, playerId).Bind(2, gameId);
    return s.Step();
}

void Store::SetPlayerField(std::int64_t playerId, PlayerField field, const std::string& value) {
    const char* sql = nullptr;
    // A column name cannot be bound as a parameter, so each field has its own fixed command.
    switch (field) {
        case PlayerField::AdvertiserId: sql = "UPDATE players SET advertiser_id = ?2 WHERE id = ?1"; break;
        case PlayerField::PushToken: sql = "UPDATE players SET push_token = ?2 WHERE id = ?1"; break;
        case PlayerField::ConversionData: sql = "UPDATE players SET conversion_data = ?2 WHERE id = ?1"; break;
    }
    std::lock_guard lock(_mutex);
    Statement s(_db, sql);
    // An id without a row changes nothing and raises no error; Handle has checked the player
    // beforehand.
    s.Bind(1, playerId).Bind(2, value).Run();
}

void Store::SetPlayerAbTest(std::int64_t playerId, int abTestId, int abTestGroup) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "UPDATE players SET ab_test_id = ?2, ab_test_group = ?3 WHERE id = ?1");
    s.Bind(1, playerId).Bind(2, abTestId).Bind(3, abTestGroup).Run();
}

void Store::AddReport(const std::string& endpoint, std::int64_t playerId, const Fields& fields) {
    json pairs = json::array();
    for (const auto& [name, value] : fields) {
        // The pair is dropped altogether here, whereas the request log keeps the name with a
        // replaced value.
        if (name == "secretKey") continue;  // never stored
        pairs.push_back(json::array({name, value}));
    }
    std::lock_guard lock(_mutex);
    Statement s(_db, "INSERT INTO reports(endpoint, player_id, received_at, fields) VALUES(?1, ?2, ?3, ?4)");
    s.Bind(1, endpoint);
    // A parameter that is never bound is NULL in SQLite, so a report without a player gets no id.
    if (playerId > 0) s.Bind(2, playerId);
    s.Bind(3, NowSeconds()).Bind(4, pairs.dump()).Run();
}

// Each call adds a row, so the same receipt sent twice gives two payments with different ids. A
// missing price or currency is stored as NULL.
std::int64_t Store::AddPayment(std::int64_t playerId, const PaymentRecord& p) {
    std::lock_guard lock(_mutex);
    Statement s(_db,
                "INSERT INTO payments(player_id, is_subscription, receipt, price, currency, user_initiated, "
                "received_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.Bind(1, playerId).Bind(2, p.isSubscription ? 1 : 0).Bind(3, p.receipt).Bind(4, p.price);
    s.Bind(5, p.currency).Bind(6, p.userInitiated ? 1 : 0).Bind(7, NowSeconds()).Run();
    return sqlite3_last_insert_rowid(_db);
}

int Store::AddSessionReports(std::int64_t playerId, const std::vector<SessionReport>& reports) {
    std::lock_guard lock(_mutex);
    // Stands outside the try block so that a failed BEGIN is not followed by a ROLLBACK with no
    // transaction to undo.
    Exec("BEGIN");
    int added = 0;
    try {
        const std::int64_t now = NowSeconds();
        for (const auto& r : reports) {
            // A key that is already stored is ignored and its first version stays. With "a"
            // stored, a list of "a" and "b" adds 0 and then 1, so the result is 1.
            Statement one(_db,
                          "INSERT OR IGNORE INTO session_reports(report_key, player_id, duration, impressions, "
                          "received_at) VALUES(?1, ?2, ?3, ?4, ?5)");
            one.Bind(1, r.key).Bind(2, playerId).Bind(3, r.duration).Bind(4, r.impressions).Bind(5, now).Run();
            added += sqlite3_changes(_db);
        }
        Exec("COMMIT");
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
    return added;
}

int Store::ConfirmSessionReports(const std::vector<std::string>& keys) {
    std::lock_guard lock(_mutex);
    Exec("BEGIN");
    int confirmed = 0;
    try {
        for (const auto& key : keys) {
            // The test for confirmed = 0 keeps repeated keys out of the count, and an unknown key
            // matches no row.
            Statement s(_db, "UPDATE session_reports SET confirmed = 1 WHERE report_key = ?1 AND confirmed = 0");
            s.Bind(1, key).Run();
            confirmed += sqlite3_changes(_db);
        }
        Exec("COMMIT");
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
    return confirmed;
}

void Store::AddProgress(std::int64_t playerId, const std::vector<ProgressRecord>& records) {
    std::lock_guard lock(_mutex);
    Exec("BEGIN");
    try {
        for (const auto& r : records) {
            // Repeated records add up: a count of 2 and duration of 30 followed by 1 and 10 leave
            // 3 and 40. "excluded" is the row that could not be inserted. Sending the same list
            // again therefore counts it twice.
            Statement s(_db,
                        "INSERT INTO progress(player_id, step_name, status, step_count, step_duration) "
                        "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(player_id, step_name, status) DO UPDATE SET "
                        "step_count = step_count + excluded.step_count, "
                        "step_duration = step_duration + excluded.step_duration");
            s.Bind(1, playerId).Bind(2, r.stepName).Bind(3, r.status).Bind(4, r.stepCount).Bind(5, r.stepDuration);
            s.Run();
        }
        Exec("COMMIT");
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
}

std::int64_t Store::CountPlayers() {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT COUNT(*) FROM players");
    return s.Step() ? s.Int(0) : 0;
}

std::int64_t Store::CountReports(const std::string& endpoint) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT COUNT(*) FROM reports WHERE endpoint = ?1");
    s.Bind(1, endpoint);
    return s.Step() ? s.Int(0) : 0;
}

std::vector<ProgressRecord> Store::Progress(std::int64_t playerId) {
    std::lock_guard lock(_mutex);
    Statement s(_db,
                "SELECT step_name, step_count, step_duration, status FROM progress WHERE player_id = ?1 "
                "ORDER BY step_name, status");
    s.Bind(1, playerId);
    std::vector<ProgressRecord> out;
    while (s.Step()) {
        out.push_back({.stepName = s.Text(0).value_or(""),
                       .stepCount = s.Int(1),
                       .stepDuration = s.Int(2),
                       .status = static_cast<int>(s.Int(3))});
    }
    return out;
}

std::pair<std::int64_t, std::int64_t> Store::CountSessionReports() {
    std::lock_guard lock(_mutex);
    // SUM over an empty table is NULL, hence COALESCE. Since confirmed is 0 or 1, summing 1 -
    // confirmed counts the remaining rows.
    Statement s(_db, "SELECT COALESCE(SUM(confirmed), 0), COALESCE(SUM(1 - confirmed), 0) FROM session_reports");
    if (!s.Step()) return {0, 0};
    return {s.Int(0), s.Int(1)};
}

// Takes the lock separately for each part, so requests arriving in between can make the parts
// differ by a moment.
json Store::Snapshot() {
    json players = json::array();
    {
        std::lock_guard lock(_mutex);
        Statement s(_db,
                    "SELECT id, game_id, device_id, platform, advertiser_id, push_token, ab_test_id, ab_test_group, "
                    "init_count FROM players ORDER BY id");
        while (s.Step()) {
            auto opt = [](const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); };
            // For the two test columns Text serves as the NULL check, because Int would show an
            // unset value as 0.
            players.push_back({{"playerId", s.Int(0)},
                               {"gameId", s.Int(1)},
                               {"deviceId", opt(s.Text(2))},
                               {"platform", s.Int(3)},
                               {"advertiserId", opt(s.Text(4))},
                               {"pushToken", opt(s.Text(5))},
                               {"abTestId", s.Text(6) ? json(s.Int(6)) : json(nullptr)},
                               {"abTestGroup", s.Text(7) ? json(s.Int(7)) : json(nullptr)},
                               {"initCount", s.Int(8)}});
        }
    }
    json reports = json::object();
    {
        std::lock_guard lock(_mutex);
        Statement s(_db, "SELECT endpoint, COUNT(*) FROM reports GROUP BY endpoint ORDER BY endpoint");
        while (s.Step()) reports[s.Text(0).value_or("")] = s.Int(1);
    }
    // Called with no lock held, because CountSessionReports takes it itself.
    const auto [confirmed, unconfirmed] = CountSessionReports();
    return {{"players", players},
            {"reports", reports},
            {"sessionReports", {{"confirmed", confirmed}, {"unconfirmed", unconfirmed}}}};
}

}  // namespace gmdev
