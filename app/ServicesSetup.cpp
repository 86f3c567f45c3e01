/*
 * Opens the preferences, sets the device's data, resolves the settings and then creates the
 * services controller, stopping at the first step that fails.
 */
#include "app/ServicesSetup.h"

#include <filesystem>
#include <iostream>

#include "engine/core/LogSink.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Window.h"
#include "gm/GmBootstrap.h"
#include "gm/GmSettings.h"
#include "gm/TavGmControllerBase.h"

namespace chef {

bool SetUpServices(SceneContext& context) {
    namespace fs = std::filesystem;
    const AppOptions& o = context.options;
    const std::string db = (fs::path(o.dataDir) / "prefs.sqlite").string();
    // The data folder has to exist by now; Application::Run creates it before any scene is built.
    if (!engine::Prefs::Open(db)) {
        std::cerr << "chef-arena: cannot open the preferences database " << db << "\n";
        return false;
    }
    engine::Device::SetDataDirectory(o.dataDir);
    engine::Device::SetApplicationVersion(CHEF_VERSION);

    // The settings file: --settings, else settings.json in the config folder.
    std::string settingsFile = o.settingsFile;
    if (settingsFile.empty()) settingsFile = (fs::path(o.configDir) / "settings.json").string();
    tavlo::GmSettings gm;
    std::string error;
    // The command-line values are passed along with the file path; gm receives the result, and
    // error the text to print on failure.
    if (!tavlo::ResolveGmSettings(settingsFile, {.gmUrl = o.gmUrl, .offline = o.offline, .caFile = o.gmCaFile}, gm,
                                  error)) {
        std::cerr << "chef-arena: " << error << "\n";
        return false;
    }
    // Subscribed before the controller is created, so a scale announced during its creation
    // reaches the window too. The lambda holds a raw pointer, so the window must outlive any such
    // announcement. Headless runs without a window skip this.
    if (engine::Window* window = context.window)
        tavlo::TavGmControllerBase::ResolutionScaleChanged.Subscribe(
            [window](float scale) { window->SetRenderScale(scale); });
    tavlo::CreateServicesController(gm);
    return true;
}

}  // namespace chef
