#pragma once
// The one call that builds the game's persistent scene: the prefabs, the editor data
// (validated: a bad table stops the load with one message naming the file and the
// field), the main camera that follows the hero, the object pool, the navigation with
// its panels, the crossfade, the banner and the two run controllers. The game then
// waits for the services layer's ready signal and loads the first level behind the
// crossfade.
#include <filesystem>

#include "game/combat/LevelPrefabs.h"
#include "game/run/RunData.h"
#include "game/ui/ResultsUi.h"
#include "navigation/NavigationScene.h"

namespace engine {
class CameraComponent;
}

namespace chef {

class GameController;
class InGameController;
class CrossfadeBehaviour;
class ObjectPoolController;
class NotificationBehaviour;
class FakeCursor;

struct GameSceneOptions {
    // Where run.json, pool.json, navigation/contents.json and the other tables live.
    std::filesystem::path assetsDir = "assets";
    // How the tables are named in error messages ("assets/pool.json").
    std::string assetsDisplayName = "assets";
    // A content or a pool kind whose prefab no part of the program registers is left
    // out with a warning (the run settles without a results panel that is not built);
    // false makes it a load error.
    bool skipUnbuilt = true;
    // Reads the combat world's tables (enemies, pickups, levels) and registers its
    // prefabs; tests that bring their own levels turn it off.
    bool loadCombatData = true;
    // The drawn mouse cursor for desktop recordings.
    bool fakeCursor = false;
    // The results panel, coin bar, league, tutorial hints and pause screen (the program
    // turns them on; tests of the run cycle alone leave them out).
    bool resultsUi = false;
    // Headless autoplay: the results panel's reward is collected by itself.
    bool autoplay = false;
};

struct GameScene {
    CombatData Combat;
    RunData Run;
    engine::CameraComponent* Camera = nullptr;
    ObjectPoolController* Pool = nullptr;
    tavlo::NavigationScene Navigation;
    CrossfadeBehaviour* Crossfade = nullptr;
    NotificationBehaviour* Banner = nullptr;
    InGameController* RunController = nullptr;
    GameController* Game = nullptr;
    FakeCursor* Cursor = nullptr;
    ResultsUi Results;
};

// Needs a World with its engine services (tweens, UI) and the preferences store open.
// Throws AssetError (or tavlo::NavigationDataError) when editor data is bad.
GameScene BuildGameScene(const GameSceneOptions& options = {});

}  // namespace chef
