#pragma once
// The program: command line, log set-up, the World and its clock, the scene
// bootstrap and the main loop (windowed on the wall clock, or headless on the
// virtual clock at a chosen speed).

#include <memory>

#include "app/AppOptions.h"

namespace chef {

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    int Run();

private:
    AppOptions _options;
};

}  // namespace chef
