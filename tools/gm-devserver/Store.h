#pragma once
// The service's records in SQLite: players (one per game and device id) and everything the
// game reported. Prepared statements only; every method is safe to call from the server's
// worker threads (one connection, serialized by a mutex).

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gm-devserver/FormCodec.h"

struct sqlite3;

namespace gmdev {

struct DeviceInfo {
    std::string deviceId;
    int platform = 0;
    int userAge = 0;
    std::string lang;
    std::string deviceModel;
    std::string deviceOs;
    std::string clientVersion;
    std::optional<std::string> advertiserId;
};

// Player columns the update endpoints write; a fixed set, so no SQL is built from input.
enum class PlayerField { AdvertiserId, PushToken, ConversionData };

struct ProgressRecord {
    std::string stepName;
    std::int64_t stepCount = 0;
    std::int64_t stepDuration = 0;
    int status = 0;
};

struct SessionReport {
    std::string key;
    std::int64_t duration = 0;
    std::string impressions;
};

struct PaymentRecord {
    bool isSubscription = false;
    std::string receipt;
    std::optional<std::string> price;
    std::optional<std::string> currency;
    bool userInitiated = false;
};

class Store {
public:
    // An empty path or ":memory:" keeps everything in memory. Throws std::runtime_error when
    // the database cannot be opened or set up.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The player of this game and device, created on first sight; `created` tells which.
    std::int64_t FindOrCreatePlayer(int gameId, const DeviceInfo& device, bool& created);
    bool PlayerExists(int gameId, std::int64_t playerId);
    void SetPlayerField(std::int64_t playerId, PlayerField field, const std::string& value);
    void SetPlayerAbTest(std::int64_t playerId, int abTestId, int abTestGroup);

    // Every accepted request, with its fields minus the secret key.
    void AddReport(const std::string& endpoint, std::int64_t playerId, const Fields& fields);
    std::int64_t AddPayment(std::int64_t playerId, const PaymentRecord& payment);
    // Stores reports not seen before; a repeated key is ignored. Returns how many were new.
    int AddSessionReports(std::int64_t playerId, const std::vector<SessionReport>& reports);
    // Marks reports as confirmed; returns how many known, unconfirmed keys it marked.
    int ConfirmSessionReports(const std::vector<std::string>& keys);
    // Adds counts and durations to the player's totals per step and outcome.
    void AddProgress(std::int64_t playerId, const std::vector<ProgressRecord>& records);

    // Read-only views for the admin endpoint and the tests.
    std::int64_t CountPlayers();
    std::int64_t CountReports(const std::string& endpoint);
    std::vector<ProgressRecord> Progress(std::int64_t playerId);
    // (confirmed, unconfirmed) session reports.
    std::pair<std::int64_t, std::int64_t> CountSessionReports();
    nlohmann::json Snapshot();

private:
    class Statement;
    void Exec(const char* sql);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

}  // namespace gmdev
