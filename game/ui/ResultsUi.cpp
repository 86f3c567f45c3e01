/*
 * Wires the results UI together in one pass: load the data, register the prefab builders, set the
 * static hooks, then create the objects that live on. Loading comes first, so a bad asset file
 * throws before anything has been registered.
 */
#include "game/ui/ResultsUi.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/ui/CurrencyElement.h"
#include "game/ui/PauseController.h"
#include "game/ui/ResultsAutoplay.h"
#include "game/ui/ResultsUiPrefabs.h"
#include "game/ui/TutorialBase.h"
#include "game/ui/TutorialController.h"
#include "navigation/ContentManagerBase.h"

namespace chef {

using namespace engine;

ResultsUi RegisterResultsUi(const ResultsUiOptions& options) {
    ResultsUi ui;
    ui.Data = LoadResultsUiData(options.assetsDir, options.assetsDisplayName);
    // The registered builder runs after this function has returned, so it shares ownership of its
    // own copy of the data.
    auto data = std::make_shared<const ResultsUiData>(ui.Data);

    tavlo::ContentManagerBase::RegisterPrefab(kGameOverPanelPrefab, [data](Transform* parent) {
        return BuildGameOverPanel(parent, data->Panel, data->Leaderboard);
    });
    tavlo::ContentManagerBase::RegisterPrefab(kSettingsPopupPrefab, BuildSettingsPopup);

    // The options carry plain pointers, so the events behind them must outlive the elements that
    // use them.
    CurrencyElement::InsufficientFundSource = options.insufficientFunds;
    TutorialGestures::PointerDown = options.pointerDown;
    TutorialGestures::DragBegin = options.dragBegin;
    TutorialGestures::Exists = options.gestureControllerExists;

    ui.Tutorials = BuildTutorials(ui.Data.Tutorials);
    GameObject* pause = GameObject::Create("PauseController");
    // Autoplay sits on the same object, so both persist together.
    pause->DontDestroyOnLoad();
    ui.Pause = pause->AddComponent<PauseController>();
    if (options.autoplay) ui.Autoplay = pause->AddComponent<ResultsAutoplay>(options.autoplayDelay);
    return ui;
}

}  // namespace chef
