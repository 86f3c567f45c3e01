/*
 * Turns argv into a filled AppOptions, or into an exit code when the program should stop at once.
 * Flags are mostly bound straight to fields of the options, so a field keeps its default when its
 * flag is absent. The speed and the seed go through local variables first, because they need a
 * second look after the parse. The per-user folders come last, from the environment, so they are
 * settled only when the command line was accepted.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

namespace chef {

namespace {
// The variable wins when it is set and not empty. Otherwise the folder goes under HOME, or under
// the current directory when HOME is missing or empty too. With XDG_DATA_HOME unset and
// HOME=/home/me, ".local/share" gives /home/me/.local/share/chef-arena.
std::string XdgDir(const char* var, const char* fallback) {
    if (const char* v = std::getenv(var); v && *v) return std::string(v) + "/chef-arena";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback + "/chef-arena";
}
}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Chef Arena: a kitchen arena action game.", "chef-arena"};
    app.set_version_flag("--version", std::string(CHEF_VERSION));
    // Kept as text, since the word "max" is accepted besides numbers; it is converted after the
    // parse.
    std::string speed = "1";
    unsigned long long seed = 0;
    app.add_flag("--headless", o.headless, "Run without a window, on the virtual clock");
    app.add_flag("--autoplay", o.autoplay, "A built-in player steers the hero and picks skills");
    app.add_option("--speed", speed, "Virtual clock rate of headless runs: a number, or 'max'");
    app.add_option("--runs", o.runs, "Quit after this many completed runs")->check(CLI::NonNegativeNumber);
    app.add_option("--time-limit", o.timeLimit, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random numbers");
    app.add_option("--data-dir", o.dataDir, "Preferences database folder (default $XDG_DATA_HOME/chef-arena)");
    app.add_option("--settings", o.settingsFile, "Services settings file (default: settings.json in the config folder)");
    app.add_option("--gm-url", o.gmUrl, "Base URL of the game-management service");
    app.add_flag("--offline", o.offline, "Do not contact the game-management service");
    app.add_option("--gm-ca-file", o.gmCaFile, "Extra CA certificate (PEM) trusted for the service")
        ->check(CLI::ExistingFile);
    app.add_flag("--debug-log", o.debugLog, "Turn the component log on");
    app.add_option("--log-file", o.logFile, "Also write the log to this file");
    app.add_option("--screenshot", o.screenshot, "Save a PNG screenshot to this file (then quit)");
    app.add_option("--at", o.screenshotAt, "Seconds of game time at which the screenshot is taken")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--report", o.report, "Write a JSON summary of the runs to this file");
    app.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
    app.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--scene", o.scene, "Scene to run: game or showcase")
        ->check(CLI::IsMember({"game", "showcase"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The help and version exceptions derive from ParseError in CLI11, so they must be caught
        // before it or they would end in the usage error below.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit() prints the error message; its own return value is dropped so that a malformed
        // command line leaves with 2.
        app.exit(e);
        std::cerr << app.help() << std::flush;
        return 2;
    }

    if (speed == "max") {
        o.speedMax = true;
    } else {
        try {
            std::size_t used = 0;
            // stod stops at the first character it cannot use: "2x" gives 2 with used == 1, which
            // differs from the length 2 and is refused. Writing the test as !(speed > 0) refuses
            // NaN along with zero and negatives.
            o.speed = std::stod(speed, &used);
            if (used != speed.size() || !(o.speed > 0)) throw std::invalid_argument(speed);
        } catch (const std::exception&) {
            std::cerr << "--speed: expected a positive number or 'max', got '" << speed << "'\n"
                      << app.help() << std::flush;
            return 2;
        }
    }
    // Counting the uses of the option tells an explicit --seed 0 from no seed at all.
    if (seedOpt->count() > 0) o.seed = seed;
    // A --data-dir path is taken as given, without chef-arena appended.
    if (o.dataDir.empty()) o.dataDir = XdgDir("XDG_DATA_HOME", ".local/share");
    o.stateDir = XdgDir("XDG_STATE_HOME", ".local/state");
    o.configDir = XdgDir("XDG_CONFIG_HOME", ".config");
    return std::nullopt;
}

}  // namespace chef
