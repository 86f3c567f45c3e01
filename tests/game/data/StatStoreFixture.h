#pragma once
// A stat store over a real preferences file in a fresh temporary folder, a World with
// the virtual clock, and the component log switched on at Debug for the store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/core/LogSink.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "foundation/CoroutineController.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"

namespace chef_test {

namespace fs = std::filesystem;

inline fs::path MakeTempDir(const char* stem) {
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / (std::string(stem) + "-" + std::to_string(getpid()) + "-" +
                                                std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

// Puts the static parts of the store back to their state at program start.
inline void ResetStatics() {
    tavlo::CoroutineController::ResetForTests();
    chef::PlayerStats::ResetForTests();
    chef::TempStats::ResetForTests();
    chef::PlayerData::ResetForTests();
}

class StatStoreTest : public ::testing::Test {
protected:
    StatStoreTest() : _dir(MakeTempDir("chef-stats")), _path((_dir / "prefs.sqlite3").string()) {
        ResetStatics();
        EXPECT_TRUE(engine::Prefs::Open(_path));
        world.emplace();
        tavlo::TavLog::IsDebugModeOn = true;
        chef::PlayerStats::Log.DebugLevel = tavlo::DebugLevels::Debug;
        engine::LogSink::SetStderrEnabled(false);  // the capture sees every line
    }
    ~StatStoreTest() override {
        _probe.reset();
        engine::LogSink::SetStderrEnabled(true);
        tavlo::TavLog::IsDebugModeOn = false;
        chef::PlayerStats::Log.DebugLevel = tavlo::DebugLevels::Info;
        world.reset();
        engine::Prefs::Close();
        ResetStatics();
        fs::remove_all(_dir);
    }

    // Ends the program's run (the store is closed as at quit, with no save of the stats)
    // and starts a new one on the same file, with the default table.
    void Restart() {
        _probe.reset();
        world.reset();
        engine::Prefs::Close();
        ResetStatics();
        ASSERT_TRUE(engine::Prefs::Open(_path));
        world.emplace();
    }

    // What the file holds, read through a second connection.
    engine::PrefsStore& File() {
        _probe.emplace();
        EXPECT_TRUE(_probe->Open(_path));
        return *_probe;
    }

    fs::path _dir;
    std::string _path;
    std::optional<engine::World> world;
    std::optional<engine::PrefsStore> _probe;
    engine::LogCapture log;
};

}  // namespace chef_test
