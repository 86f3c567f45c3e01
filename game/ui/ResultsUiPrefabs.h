#pragma once
// The results and meta UI's object structure, built by code from its editor data: the
// results panel, the settings popup and the tutorial hints.
#include "game/ui/ResultsUiData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace chef {

class TutorialController;

constexpr const char* kGameOverPanelPrefab = "UI/Panels/GameOverPanel";
constexpr const char* kSettingsPopupPrefab = "UI/Popups/SettingsPopup";
// Above the panels (0), below the popups (10): hints show over the in-game panel.
constexpr int kTutorialSortingOrder = 5;

// The results panel (GameOverPanel), shown and hidden by the panel manager.
engine::GameObject* BuildGameOverPanel(engine::Transform* parent, const ResultsPanelData& panel,
                                       const LeaderboardData& leaderboard);
// The settings popup (SettingsPopup), grown in by the popup manager.
engine::GameObject* BuildSettingsPopup(engine::Transform* parent);
// A canvas of its own with one hidden hint per kind the data names and the controller
// that plays them; it survives scene loads.
TutorialController* BuildTutorials(const TutorialsData& tutorials);

}  // namespace chef
