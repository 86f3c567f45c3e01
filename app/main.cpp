/*
 * Parses the command line first; the application is built and run only when that yields no exit
 * code.
 */
#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv) {
    chef::AppOptions options;
    if (auto exitCode = chef::ParseCommandLine(argc, argv, options)) return *exitCode;
    chef::Application app(std::move(options));
    return app.Run();
}
