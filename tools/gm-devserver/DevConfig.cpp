/*
 * Turns the dev server's JSON settings into checked C++ values and back. ParseConfig copies a base
 * config and overwrites the keys that are present, handing the faults object to ParseFaults, which
 * runs ParseFault on each non-null entry. Small typed readers get a dotted key path, so an error
 * about "faults./initialize.status" points at the exact value. Bad input surfaces as a thrown
 * ConfigError before a result is returned, which leaves the caller's old values intact. The two
 * ToJson overloads build what the admin replies show.
 */
#include "tools/gm-devserver/DevConfig.h"

#include <array>
#include <utility>

namespace gmdev {

using nlohmann::json;

namespace {

// One table serves both directions: ParseFault looks up names and KindName looks up kinds. A new
// FaultKind needs a row here, a larger array size and its name in ParseFault's error text.
constexpr std::array<std::pair<const char*, FaultKind>, 5> kFaultKinds{{
    {"status", FaultKind::Status},
    {"unparsable", FaultKind::Unparsable},
    {"returnCode", FaultKind::ReturnCode},
    {"delay", FaultKind::Delay},
    {"drop", FaultKind::Drop},
}};

const char* KindName(FaultKind kind) {
    for (auto& [name, k] : kFaultKinds)
        if (k == kind) return name;
    return "?";
}

// Being noreturn lets DocumentText end on this call without a return statement.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw ConfigError("config: \"" + where + "\" " + what);
}

// Tests the JSON type, not the value: 5 passes, while 5.0 and "5" are refused.
int IntAt(const json& v, const std::string& where) {
    if (!v.is_number_integer()) Bad(where, "must be an integer");
    return v.get<int>();
}

// Whole numbers pass too, so a delay may be written as 2 or 2.5.
double NumberAt(const json& v, const std::string& where) {
    if (!v.is_number()) Bad(where, "must be a number");
    return v.get<double>();
}

std::string StringAt(const json& v, const std::string& where) {
    if (!v.is_string()) Bad(where, "must be a string");
    return v.get<std::string>();
}

// An object is sent as its compact text; a string is sent verbatim (so tests can serve text
// that is not JSON); null means the key is left out of the answer.
std::optional<std::string> DocumentText(const json& v, const std::string& where) {
    if (v.is_null()) return std::nullopt;
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object()) return v.dump();
    Bad(where, "must be an object, a string or null");
}

}  // namespace

ServiceConfig::ServiceConfig()
    // The remote settings the game's client asks for, so a development run reads them
    // from the service like a live one.
    : settingsText(R"({"idfaAuthenticationOnInitialize":true})"),
      gameSettingsText(json{{"trackProgress", true},
                            {"liveTuneEnabled", true},
                            {"pushEnabled", false},
                            {"subscriptionEnabled", false},
                            {"leaderboardEnabled", false},
                            {"legacyMarketingEnabled", false},
                            {"minClientVersion", 0}}
                           .dump()) {}

// Starts from Fault's defaults, so {"kind":"status"} alone means a 500 for every request.
// Parameters are checked whatever the kind: delaySeconds next to kind "drop" is still
// range-checked, then has no effect.
Fault ParseFault(const json& j, const std::string& where) {
    if (!j.is_object()) Bad(where, "must be an object");
    Fault f;
    bool haveKind = false;
    for (auto& [key, v] : j.items()) {
        const std::string at = where + "." + key;
        if (key == "kind") {
            const std::string name = StringAt(v, at);
            for (auto& [n, k] : kFaultKinds) {
                if (name == n) {
                    f.kind = k;
                    haveKind = true;
                }
            }
            if (!haveKind) Bad(at, "must be one of status, unparsable, returnCode, delay, drop");
        } else if (key == "status") {
            f.status = IntAt(v, at);
            if (f.status < 100 || f.status > 599) Bad(at, "must be an HTTP status 100..599");
        } else if (key == "returnCode") {
            f.returnCode = IntAt(v, at);
        } else if (key == "delaySeconds") {
            f.delaySeconds = NumberAt(v, at);
            if (f.delaySeconds < 0) Bad(at, "must not be negative");
        } else if (key == "body") {
            f.body = StringAt(v, at);
        } else if (key == "count") {
            f.remaining = IntAt(v, at);
            // TakeFault counts down positive values only, so a 0 let through here would behave
            // like the unlimited -1.
            if (f.remaining <= 0) Bad(at, "must be 1 or more (leave it out for every request)");
        } else {
            Bad(at, "is not a known fault key");
        }
    }
    // Checked after the loop because the kind may come after other keys, and an empty object never
    // enters the loop.
    if (!haveKind) Bad(where + ".kind", "is required");
    return f;
}

FaultTable ParseFaults(const json& j) {
    if (!j.is_object()) Bad("faults", "must be an object of endpoint to fault");
    FaultTable table;
    for (auto& [endpoint, v] : j.items()) {
        // Lookups use the path with its leading slash, so "initialize" is refused. The empty test
        // must come first, since front() is undefined on an empty string.
        if (endpoint != "*" && (endpoint.empty() || endpoint.front() != '/')) {
            Bad("faults." + endpoint, "must name an endpoint path such as \"/initialize\", or \"*\"");
        }
        // A null entry adds nothing to the table, so that endpoint falls back to "*" if there is
        // one.
        if (v.is_null()) continue;
        table[endpoint] = ParseFault(v, "faults." + endpoint);
    }
    return table;
}

DevConfig ParseConfig(const json& j, const DevConfig& base) {
    if (!j.is_object()) throw ConfigError("config: the document must be a JSON object");
    // Works on a copy, so a throw halfway through leaves the base untouched.
    // DevServer::UpdateConfig relies on this to keep its running config whole after a bad patch.
    DevConfig out = base;
    ServiceConfig& s = out.service;
    for (auto& [key, v] : j.items()) {
        if (key == "gameId") {
            s.gameId = IntAt(v, key);
        } else if (key == "secretKey") {
            s.secretKey = StringAt(v, key);
        } else if (key == "basePath") {
            s.basePath = StringAt(v, key);
            // HandleGm expects a "/" right after the prefix. With "/tracker/" as the prefix,
            // "/tracker/initialize" has an "i" there and would not be stripped. A lone "/" is
            // refused as well, because it also ends with one.
            if (!s.basePath.empty() && (s.basePath.front() != '/' || s.basePath.back() == '/')) {
                Bad(key, "must be empty or start with \"/\" and not end with one");
            }
        } else if (key == "settings") {
            s.settingsText = DocumentText(v, key);
        } else if (key == "gameSettings") {
            s.gameSettingsText = DocumentText(v, key);
        } else if (key == "qualitySetting") {
            s.qualitySetting = v;
        } else if (key == "abTestId") {
            s.abTestId = v;
        } else if (key == "abTestGroup") {
            s.abTestGroup = v;
        } else if (key == "serverTimeOffsetSeconds") {
            s.serverTimeOffsetSeconds = NumberAt(v, key);
        } else if (key == "attribution") {
            if (!v.is_null() && !v.is_object()) Bad(key, "must be an object or null");
            s.attribution = v;
        } else if (key == "faults") {
            // Replaces the whole table instead of merging: a patch naming one endpoint removes the
            // faults of the others, and {} clears them. Without this key the base's faults stay.
            out.faults = ParseFaults(v);
        } else {
            Bad(key, "is not a known config key");
        }
    }
    return out;
}

// Writes the parameter that matters for each kind under the key ParseFault reads, so the result
// can be posted back as a fault table.
json ToJson(const FaultTable& faults) {
    json out = json::object();
    for (auto& [endpoint, f] : faults) {
        json j{{"kind", KindName(f.kind)}};
        switch (f.kind) {
            case FaultKind::Status: j["status"] = f.status; break;
            case FaultKind::ReturnCode: j["returnCode"] = f.returnCode; break;
            case FaultKind::Delay: j["delaySeconds"] = f.delaySeconds; break;
            default: break;
        }
        if (f.body) j["body"] = *f.body;
        // Left out for unlimited faults, because ParseFault refuses -1. For a counted fault this
        // is what is left: 3 set and 1 used shows 2.
        if (f.remaining > 0) j["count"] = f.remaining;
        out[endpoint] = std::move(j);
    }
    return out;
}

// The secret is masked because admin replies carry this object. Posting the object back as a
// config patch would therefore store the mask as the secret key.
json ToJson(const ServiceConfig& c) {
    // An absent text becomes null, which DocumentText reads back as absent.
    auto text = [](const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); };
    return json{{"gameId", c.gameId},
                {"secretKey", "<redacted>"},
                {"basePath", c.basePath},
                {"settings", text(c.settingsText)},
                {"gameSettings", text(c.gameSettingsText)},
                {"qualitySetting", c.qualitySetting},
                {"abTestId", c.abTestId},
                {"abTestGroup", c.abTestGroup},
                {"serverTimeOffsetSeconds", c.serverTimeOffsetSeconds},
                {"attribution", c.attribution}};
}

}  // namespace gmdev
