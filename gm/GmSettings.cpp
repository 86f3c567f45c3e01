/*
 * Builds the GM settings in layers, each overriding the one before: the values passed in, the JSON
 * file, the environment, the command line. ResolveGmSettings runs the layers in that order. Inside
 * the file loader, the Read overloads and CheckKeys throw a FieldError at the first bad entry, and
 * LoadGmSettingsFile turns it into the error text and a false result.
 */
#include "gm/GmSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tavlo {

namespace {

using nlohmann::json;

struct FieldError {
    std::string field;
    std::string what;
};

// A missing key leaves out as it was, so the earlier value stays. A key that is present with
// another type, null included, is an error.
void Read(const json& object, const char* key, const std::string& where, std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_string()) throw FieldError{where + key, "must be a string"};
    out = it->get<std::string>();
}

void Read(const json& object, const char* key, const std::string& where, bool& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_boolean()) throw FieldError{where + key, "must be true or false"};
    out = it->get<bool>();
}

void Read(const json& object, const char* key, const std::string& where, int& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_number_integer()) throw FieldError{where + key, "must be an integer"};
    // Read in the wider type first, so that 2147483648 is seen and refused instead of being
    // changed by the narrowing cast.
    const auto v = it->get<long long>();
    if (v < 0 || v > 2147483647) throw FieldError{where + key, "must be between 0 and 2147483647"};
    out = static_cast<int>(v);
}

// Refuses unknown names so that a misspelt setting is reported and not silently ignored.
void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> known) {
    for (auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) throw FieldError{where + key, "is not a known setting"};
    }
}

}  // namespace

std::string NormalizeGmBaseUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    const auto scheme = url.find("://");
    if (scheme != std::string::npos && url.find('/', scheme + 3) == std::string::npos && url.size() > scheme + 3)
        url += "/tracker";
    return url;
}

bool LoadGmSettingsFile(const std::string& path, GmSettings& settings, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // The file is optional: one that cannot be opened counts as success and changes nothing.
    if (!in) return true;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error comes back as a discarded value, tested below.
    const json root = json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    auto gm = root.find("gm");
    if (gm == root.end()) return true;
    // Filled as a copy and moved back at the end, so an error in a later field does not leave the
    // caller with half of the file applied.
    GmSettings next = settings;
    try {
        if (!gm->is_object()) throw FieldError{"gm", "must be an object"};
        CheckKeys(*gm, "gm.", {"baseUrl", "gameId", "secretKey", "caFile", "offline", "gameSettings"});
        Read(*gm, "baseUrl", "gm.", next.baseUrl);
        Read(*gm, "gameId", "gm.", next.gameId);
        Read(*gm, "secretKey", "gm.", next.secretKey);
        Read(*gm, "caFile", "gm.", next.caFile);
        Read(*gm, "offline", "gm.", next.offline);
        if (auto gs = gm->find("gameSettings"); gs != gm->end()) {
            if (!gs->is_object()) throw FieldError{"gm.gameSettings", "must be an object"};
            CheckKeys(*gs, "gm.gameSettings.", {"appStoreId", "persistentProgressEnabled"});
            Read(*gs, "appStoreId", "gm.gameSettings.", next.gameSettings.AppStoreId);
            Read(*gs, "persistentProgressEnabled", "gm.gameSettings.", next.gameSettings.PersistentProgressEnabled);
        }
    } catch (const FieldError& e) {
        error = path + ": \"" + e.field + "\" " + e.what;
        return false;
    }
    next.baseUrl = NormalizeGmBaseUrl(next.baseUrl);
    settings = std::move(next);
    return true;
}

void ApplyGmEnvironment(GmSettings& settings) {
    const char* key = std::getenv(kSecretKeyEnvironmentVariable);
    // A variable that is set but empty counts as not set and keeps the key found so far.
    if (key && *key) settings.secretKey = key;
}

void ApplyGmCommandLine(GmSettings& settings, const GmCommandLine& commandLine) {
    if (!commandLine.gmUrl.empty()) settings.baseUrl = NormalizeGmBaseUrl(commandLine.gmUrl);
    if (!commandLine.caFile.empty()) settings.caFile = commandLine.caFile;
    // The flag can only turn offline on; leaving it out does not undo "offline": true from the
    // file.
    if (commandLine.offline) settings.offline = true;
}

bool ResolveGmSettings(const std::string& settingsFile, const GmCommandLine& commandLine, GmSettings& settings,
                       std::string& error) {
    // A bad file does not stop the later layers: environment and command line still apply to the
    // settings passed in, and the false result with its error text is returned afterwards. An
    // empty path skips the file.
    const bool ok = settingsFile.empty() || LoadGmSettingsFile(settingsFile, settings, error);
    ApplyGmEnvironment(settings);
    ApplyGmCommandLine(settings, commandLine);
    return ok;
}

}  // namespace tavlo
