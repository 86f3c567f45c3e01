#pragma once
// The chef-arena command line.

#include <optional>
#include <string>

namespace chef {

struct AppOptions {
    bool headless = false;
    bool autoplay = false;
    double speed = 1.0;   // virtual clock rate of headless runs
    bool speedMax = false;
    int runs = 0;         // quit after this many completed runs (0: never)
    double timeLimit = 0; // quit after this many seconds of game-loop real time (0: never)
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string stateDir;
    std::string configDir;
    std::string gmUrl;
    bool offline = false;
    std::string gmCaFile;
    bool debugLog = false;
    std::string logFile;
    std::string screenshot;
    double screenshotAt = 1.0;
    std::string report;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string scene = "game";  // "game" or "showcase"
    std::string settingsFile;
};

// Parses argv. Returns the exit code to leave with (0 for --help/--version, 2 for a
// malformed command line) or nullopt to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out);

}  // namespace chef
