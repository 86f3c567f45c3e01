// The game itself: the services layer, then the game's persistent scene, plus the
// built-in player and the run report when asked for.

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/SceneBuilders.h"
#include "app/ServicesSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/combat/AutoplayPlayer.h"
#include "game/combat/RunReport.h"
#include "game/run/GameBootstrap.h"
#include "engine/render/Renderer.h"
#include "game/skills/SkillIcons.h"
#include "game/skills/SkillKinds.h"
#include "game/skills/SkillPrefabs.h"

namespace chef {

namespace {

// A non-empty environment variable overrides the folder fixed at build time.
std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("CHEF_ASSETS_DIR"); env && *env) return env;
    return CHEF_SOURCE_ASSETS_DIR;
}

// Ties the game to the program's main loop. The recorder, a component on an object kept across
// scene loads, gathers the runs into _report; this class asks it for the count and adds the seed
// and start-up time.
class GameAppScene final : public AppScene {
public:
    GameAppScene(const AppOptions& options, GameScene scene) : _options(options), _scene(std::move(scene)) {
        auto* holder = engine::GameObject::Create("RunReport");
        holder->DontDestroyOnLoad();
        // The recorder gets the address of _report, so this object must stay in place while the
        // recorder is in use; it is handed around by unique_ptr and not moved.
        _recorder = holder->AddComponent<RunReportRecorder>(&_report);
        _report.SetSkillNamer([](SkillType type) { return std::string(ToString(type)); });
        if (options.autoplay) {
            auto* autoplay = engine::GameObject::Create("Autoplay");
            autoplay->DontDestroyOnLoad();
            autoplay->AddComponent<AutoplayPlayer>();
        }
    }

    // With runs at 0 the scene never reports itself finished. With --runs 3 it does so once the
    // recorder has counted three completed runs.
    bool Finished() const override { return _options.runs > 0 && _recorder->CompletedRuns() >= _options.runs; }
    void SetStartupMs(double ms) override {
        // The JSON is produced from _report and not from the base class, so the report needs its
        // own copy of the figure.
        AppScene::SetStartupMs(ms);
        _report.SetStartupMs(ms);
    }
    void RecordFrame(double ms) override { _recorder->RecordFrame(ms); }
    bool WriteReport(const std::string& path, unsigned long long seed) override {
        _report.SetSeed(seed);
        std::ofstream out(path);
        if (!out) return false;
        out << _report.ToJson().dump(2) << "\n";
        return static_cast<bool>(out);
    }

private:
    // A reference to the options held by Application, which must outlive the scene.
    const AppOptions& _options;
    GameScene _scene;
    RunReport _report;
    RunReportRecorder* _recorder = nullptr;
};

}  // namespace

std::unique_ptr<AppScene> BuildGameAppScene(SceneContext& context) {
    // SetUpServices prints its own reason for failing, so null is returned without a second
    // message.
    if (!SetUpServices(context)) return nullptr;
    try {
        GameSceneOptions options;
        options.assetsDir = AssetsDir();
        options.autoplay = context.options.autoplay;
        options.resultsUi = true;
        // Skills first: the pool and the hero's builder look for their prefabs.
        RegisterSkillPrefabs();
        // Shared and const: the same skill data serves the hooks and the icon drawing, and neither
        // can alter it through this pointer.
        auto skills = std::make_shared<const SkillSetData>(LoadSkillSet(options.assetsDir));
        InstallSkillHooks(skills);
        // The skill icons are drawn by code into textures once there is a renderer.
        if (engine::Renderer* renderer = context.renderer)
            SkillIcons::Upload(AllSkillIcons(*skills), [renderer](int w, int h, const std::uint8_t* rgba) {
                return static_cast<std::uint32_t>(renderer->CreateTexture(w, h, rgba));
            });
        GameScene scene = BuildGameScene(options);
        return std::make_unique<GameAppScene>(context.options, std::move(scene));
    } catch (const std::exception& e) {
        // A standard exception thrown while building becomes a printed message and a null scene,
        // on which Application::Run leaves with 1.
        std::cerr << "chef-arena: " << e.what() << "\n";
        return nullptr;
    }
}

}  // namespace chef
