#pragma once
// The run cycle's editor data (assets/run.json): the level list, the crossfade, the
// confetti of a won run and the camera that follows the hero.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace chef {

class AssetDocument;

struct ConfettiBurstData {
    engine::Vector3 Offset{0, 0, 0};  // from the hero, world units
    engine::Color Color = engine::Color::White();
    int Count = 60;
};

struct ConfettiBatchData {
    float Delay = 0;  // seconds of game time before the batch
    std::vector<ConfettiBurstData> Bursts;
};

struct RunData {
    // Level name suffixes in play order: "Levels/Level_" + name.
    std::vector<std::string> Levels;
    float CrossfadeIn = 0.35f;
    float CrossfadeOut = 0.45f;
    engine::Color CoverColor = engine::Color::Black();
    std::vector<ConfettiBatchData> ConfettiBatches;
    float ConfettiDelayAfterSequence = 1.0f;
    // Camera placement relative to the hero and its fixed downward angle.
    engine::Vector3 CameraOffset{0, 14, -10};
    float CameraPitch = 54;        // degrees below the horizon
    float CameraFieldOfView = 55;  // vertical, degrees
    float CameraFollowSharpness = 8;  // 1/s: how fast the camera catches up with the hero
};

// Throws AssetError naming the file and the field. With `checkLevels` every level must
// name a registered level asset.
RunData ParseRunData(const AssetDocument& document, bool checkLevels = true);
RunData LoadRunData(const std::filesystem::path& file, const std::string& displayName, bool checkLevels = true);

}  // namespace chef
