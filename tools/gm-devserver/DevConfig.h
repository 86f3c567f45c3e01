#pragma once
// What the local GM service answers with, and the faults it injects. Read from the JSON
// file given with --config and changeable at run time through the admin endpoints.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace gmdev {

// The game's development defaults; the game's dev settings use the same pair.
inline constexpr int kDefaultGameId = 1;
inline constexpr const char* kDefaultSecretKey = "chef-arena-dev-secret";

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FaultKind {
    Status,      // answers this HTTP status (the request is still handled)
    Unparsable,  // answers 200 with a body that is not JSON (the request is not handled)
    ReturnCode,  // answers 200 with {"ServerReturnCode": code} (the request is not handled)
    Delay,       // waits, then handles the request normally
    Drop,        // closes the connection without answering (the request is not handled)
};

struct Fault {
    FaultKind kind = FaultKind::Status;
    int status = 500;
    int returnCode = -1;
    double delaySeconds = 15;
    // Replaces the answer's body when set (Status and Unparsable).
    std::optional<std::string> body;
    // How many requests it still applies to; negative means every request.
    int remaining = -1;
};

// Keyed by endpoint path as sent after the base path ("/initialize"); "*" matches every
// endpoint that has no entry of its own.
using FaultTable = std::map<std::string, Fault>;

struct ServiceConfig {
    int gameId = kDefaultGameId;
    std::string secretKey = kDefaultSecretKey;
    // Path prefix of the endpoints: the client's base URL is http(s)://host:port + basePath.
    std::string basePath = "/tracker";
    // Texts sent as the JSON strings "settings" and "gameSettings"; absent means not sent.
    std::optional<std::string> settingsText;
    std::optional<std::string> gameSettingsText;
    // Sent as given when not null (a non-integer lets tests exercise malformed answers).
    nlohmann::json qualitySetting;
    nlohmann::json abTestId;
    nlohmann::json abTestGroup;
    // Added to the real clock for "serverTime".
    double serverTimeOffsetSeconds = 0;
    // Fixed answer of the attribution endpoint ("refSource" ...); null derives it from the
    // conversion data.
    nlohmann::json attribution;

    ServiceConfig();
};

struct DevConfig {
    ServiceConfig service;
    FaultTable faults;
};

// Applies the keys present in `json` over `base`; unknown keys and wrong types throw
// ConfigError naming the key.
DevConfig ParseConfig(const nlohmann::json& json, const DevConfig& base = {});
FaultTable ParseFaults(const nlohmann::json& json);
Fault ParseFault(const nlohmann::json& json, const std::string& where);

nlohmann::json ToJson(const FaultTable& faults);
nlohmann::json ToJson(const ServiceConfig& config);

}  // namespace gmdev
