/*
 * Chooses which scene to build from the options, and supplies the default report for scenes that
 * record no runs.
 */
#include "app/SceneBuilders.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace chef {

// The "runs" array is empty here; GameAppScene overrides this to write real ones.
bool AppScene::WriteReport(const std::string& path, unsigned long long seed) {
    nlohmann::json report{{"startupMs", _startupMs}, {"seed", seed}, {"runs", nlohmann::json::array()}};
    std::ofstream out(path);
    if (!out) return false;
    out << report.dump(2) << "\n";
    return static_cast<bool>(out);
}

std::unique_ptr<AppScene> BuildScene(SceneContext& context) {
    // Any name but "showcase" means the game; the command line admits just those two.
    if (context.options.scene == "showcase") return BuildShowcaseScene(context);
    return BuildGameAppScene(context);
}

}  // namespace chef
