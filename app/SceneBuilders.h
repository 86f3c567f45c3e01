#pragma once
// What the program runs: the game, or the renderer showcase. A scene is built into the
// World once and then lives until the program ends.

#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class World;
class Window;
class Renderer;
}  // namespace engine

namespace chef {

struct SceneContext {
    const AppOptions& options;
    engine::World& world;
    engine::Window* window = nullptr;      // null in headless runs
    engine::Renderer* renderer = nullptr;  // null in headless runs
};

class AppScene {
public:
    virtual ~AppScene() = default;
    // Drawn after the 3D scene every rendered frame (the UI layer).
    virtual std::function<void(engine::Renderer&)> Overlay() { return {}; }
    // True once the scene is done (for example after --runs runs).
    virtual bool Finished() const { return false; }
    virtual void SetStartupMs(double ms) { _startupMs = ms; }
    // The program's measure of one frame's cost (simulation and drawing), in milliseconds.
    virtual void RecordFrame(double ms) {}
    // Writes the --report JSON; false when the file cannot be written.
    virtual bool WriteReport(const std::string& path, unsigned long long seed);

protected:
    double _startupMs = 0;
};

// Builds the scene the options ask for; null (after printing why) when it cannot.
std::unique_ptr<AppScene> BuildScene(SceneContext& context);
std::unique_ptr<AppScene> BuildShowcaseScene(SceneContext& context);
std::unique_ptr<AppScene> BuildGameAppScene(SceneContext& context);

}  // namespace chef
