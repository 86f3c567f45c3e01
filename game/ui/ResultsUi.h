#pragma once
// game/ui: the results panel, the coin bar and coin flight, the simulated league, the
// tutorial hints, the settings (pause) popup, the UI kit's buttons and the large-number
// library. Depends on engine/, foundation/, navigation/ and game/data; the run cycle
// and the combat world sit beside it, so what it needs of them comes through hooks.
//
// RegisterResultsUi is the one call the program's bootstrap makes, with a World and its
// engine services running, before it builds the navigation scene from its content
// definitions ("UI/Panels/GameOverPanel", "UI/Popups/SettingsPopup").
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/ui/ResultsUiData.h"

namespace chef {

class PauseController;
class ResultsAutoplay;
class TutorialController;

struct ResultsUiOptions {
    // Where ui/results_panel.json, ui/leagues.json and ui/tutorials.json live, and how
    // error messages name that folder.
    std::filesystem::path assetsDir = "assets";
    std::string assetsDisplayName = "assets";
    // GameController::InsufficientFundOccured: the coin bar shakes on it.
    engine::Event<>* insufficientFunds = nullptr;
    // InputController::PointerDown and DragBegin, and whether the controller exists
    // (InputController::Instance()): the tutorial hints end on these gestures.
    engine::Event<engine::Vector2>* pointerDown = nullptr;
    engine::Event<engine::Vector3>* dragBegin = nullptr;
    std::function<bool()> gestureControllerExists;
    // Headless autoplay: the results panel's reward is collected by itself, this many
    // seconds of real time after the panel takes input.
    bool autoplay = false;
    double autoplayDelay = 0.8;
};

struct ResultsUi {
    ResultsUiData Data;
    TutorialController* Tutorials = nullptr;
    PauseController* Pause = nullptr;
    ResultsAutoplay* Autoplay = nullptr;  // with options.autoplay only
};

// Loads and checks the editor data (throws AssetError naming the file and the field),
// registers the results panel's and the settings popup's prefabs, installs the hooks,
// and builds the persistent parts: the tutorial hints with their controller, and the
// pause controller (escape key, controller Start button, and the settings button it
// adds to the in-game panel once that exists).
ResultsUi RegisterResultsUi(const ResultsUiOptions& options = {});

}  // namespace chef
