#pragma once
// The settings of the services controller: where the GM service is, which game this is,
// its secret key and the per-game switches. Built-in development values, then the
// settings file, then the environment, then the command line, each over the one before.
//
// Settings file (JSON; other sections of the same file are left alone):
//   {"gm": {"baseUrl": "https://127.0.0.1:8443/tracker", "gameId": 1, "secretKey": "...",
//           "caFile": "/path/ca.pem", "offline": false,
//           "gameSettings": {"appStoreId": "", "persistentProgressEnabled": false}}}
// The secret key may instead come from the environment variable CHEF_GM_SECRET_KEY, so it
// need not sit in a file. It is never written to a log, a report or the command line.

#include <optional>
#include <string>

#include "gm/TavGmGameSettings.h"

namespace tavlo {

// The development game of the local GM service (tools/gm-devserver uses the same pair).
inline constexpr int kDevelopmentGameId = 1;
inline constexpr const char* kDevelopmentSecretKey = "chef-arena-dev-secret";
inline constexpr const char* kSecretKeyEnvironmentVariable = "CHEF_GM_SECRET_KEY";

struct GmSettings {
    // The GM base URL, ending in the service's "/tracker" path. Empty: no service is
    // configured and the game plays offline.
    std::string baseUrl;
    int gameId = kDevelopmentGameId;
    std::string secretKey = kDevelopmentSecretKey;
    // A PEM file of CA certificates trusted in addition to the system's (a local service).
    std::string caFile;
    // Play without contacting the service.
    bool offline = false;
    GameSettings gameSettings;
};

// What the command line can change.
struct GmCommandLine {
    std::string gmUrl;   // --gm-url; empty keeps the setting
    bool offline = false;  // --offline
    std::string caFile;  // --gm-ca-file; empty keeps the setting
};

// Reads the "gm" section of a settings file over `settings`. A missing file is not an
// error (returns true and changes nothing). A file that is not JSON, or a field of the wrong
// type or an unknown field, returns false with `error` naming the file and the field; the
// settings are then unchanged.
bool LoadGmSettingsFile(const std::string& path, GmSettings& settings, std::string& error);
// CHEF_GM_SECRET_KEY, when set and not empty, replaces the secret key.
void ApplyGmEnvironment(GmSettings& settings);
void ApplyGmCommandLine(GmSettings& settings, const GmCommandLine& commandLine);
// All three in order; false only when the file is malformed.
bool ResolveGmSettings(const std::string& settingsFile, const GmCommandLine& commandLine, GmSettings& settings,
                       std::string& error);

// The base URL as the client uses it: without a trailing "/", and with the service path
// "/tracker" added when the URL names only a host ("https://127.0.0.1:8443").
std::string NormalizeGmBaseUrl(std::string url);

}  // namespace tavlo
