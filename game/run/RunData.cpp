/*
 * Reads the run cycle's settings into a RunData that starts from the defaults of its struct, so an
 * absent optional field keeps its default. The crossfade, confetti and camera sections may each be
 * left out. Numbers are read together with their allowed limits. When level checking is on, the
 * level assets must be registered before parsing, because each name is looked up among the
 * resources.
 */
#include "game/run/RunData.h"

#include "engine/core/Resources.h"
#include "game/data/AssetLoader.h"
#include "game/run/InGameController.h"

namespace chef {

RunData ParseRunData(const AssetDocument& document, bool checkLevels) {
    RunData data;
    AssetNode root = document.Root();
    // Read without a fallback, unlike the sections below, which go through Find and may be
    // missing.
    AssetNode levels = root["levels"];
    data.Levels = levels.StringList();
    if (checkLevels) {
        for (std::size_t i = 0; i < data.Levels.size(); ++i) {
            const std::string path = InGameController::kLevelPathPrefix + data.Levels[i];
            // Failing on the list element rather than the list lets the error point at the exact
            // entry. A name "01" is looked up as "Levels/Level_01".
            if (!engine::Resources::Exists(path)) levels[i].Fail("no level asset \"" + path + "\"");
        }
    }
    if (auto crossfade = root.Find("crossfade")) {
        // The current value serves as the default and the last argument is the lower limit:
        // without "in" the fade stays at 0.35, and negative times are not accepted.
        data.CrossfadeIn = crossfade->FloatOr("in", data.CrossfadeIn, 0.0f);
        data.CrossfadeOut = crossfade->FloatOr("out", data.CrossfadeOut, 0.0f);
        if (auto color = crossfade->Find("color")) data.CoverColor = color->ColorValue();
    }
    if (auto confetti = root.Find("confetti")) {
        data.ConfettiDelayAfterSequence =
            confetti->FloatOr("delayAfterSequence", data.ConfettiDelayAfterSequence, 0.0f);
        if (auto batches = confetti->Find("batches")) {
            for (AssetNode batch : batches->Elements()) {
                ConfettiBatchData b;
                b.Delay = batch.FloatOr("delay", 0.0f, 0.0f);
                // A listed batch needs its "bursts", while the fields of a burst are optional: an
                // empty burst gives 60 white pieces at the hero's position.
                for (AssetNode burst : batch["bursts"].Elements()) {
                    ConfettiBurstData d;
                    if (auto offset = burst.Find("offset")) d.Offset = offset->Vec3();
                    if (auto color = burst.Find("color")) d.Color = color->ColorValue();
                    d.Count = burst.IntOr("count", d.Count, 1, 1000);
                    b.Bursts.push_back(d);
                }
                data.ConfettiBatches.push_back(std::move(b));
            }
        }
    }
    if (auto camera = root.Find("camera")) {
        if (auto offset = camera->Find("offset")) data.CameraOffset = offset->Vec3();
        // The limits keep the camera looking downward, from 5 degrees below the horizon to 90,
        // which is straight down.
        data.CameraPitch = camera->FloatOr("pitch", data.CameraPitch, 5.0f, 90.0f);
        data.CameraFieldOfView = camera->FloatOr("fov", data.CameraFieldOfView, 10.0f, 120.0f);
        data.CameraFollowSharpness = camera->FloatOr("followSharpness", data.CameraFollowSharpness, 0.0f);
    }
    return data;
}

RunData LoadRunData(const std::filesystem::path& file, const std::string& displayName, bool checkLevels) {
    return ParseRunData(AssetDocument::Load(file, displayName), checkLevels);
}

}  // namespace chef
