#include "app/Application.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "foundation/TavLog.h"

namespace chef {

Application::Application(AppOptions options) : _options(std::move(options)) {}
Application::~Application() = default;

int Application::Run() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(_options.dataDir, ec);
    if (ec) {
        std::cerr << "chef-arena: cannot create the data folder " << _options.dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    if (!_options.logFile.empty() && !engine::LogSink::SetLogFile(_options.logFile)) {
        std::cerr << "chef-arena: cannot open the log file " << _options.logFile << "\n";
        return 1;
    }
    tavlo::TavLog::IsDebugModeOn = _options.debugLog;
    const unsigned long long seed =
        _options.seed ? *_options.seed
                      : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    engine::World world;  // virtual clock: headless runs pace it themselves
    const double frame = 1.0 / 60.0;
    auto wallStart = std::chrono::steady_clock::now();
    double virtualElapsed = 0;
    while (!world.QuitRequested()) {
        world.StepFrame(frame);
        virtualElapsed += frame;
        if (_options.timeLimit > 0 && virtualElapsed >= _options.timeLimit) break;
        if (!_options.speedMax) {
            auto due = wallStart + std::chrono::duration<double>(virtualElapsed / _options.speed);
            std::this_thread::sleep_until(due);
        }
    }
    world.SendApplicationQuit();
    return 0;
}

}  // namespace chef
