#pragma once
// The run cycle's own prefabs and persistent UI: the loading and in-game panels (built
// by the navigation from their resource paths), the crossfade cover and the banner.
#include <functional>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace chef {

class CrossfadeBehaviour;
class NotificationBehaviour;
class InGamePanel;

// Parts that sit above the run flow add to its prefabs here: the skills library builds
// its skill bar under the in-game panel and sets InGamePanel::SkillUIController.
struct RunPrefabHooks {
    static inline std::function<void(InGamePanel& panel)> BuildInGamePanelParts;
};

constexpr const char* kLoadingPanelPrefab = "UI/Panels/LoadingPanel";
constexpr const char* kInGamePanelPrefab = "UI/Panels/InGamePanel";

// Registers the two panels and the pooled damage number with engine::Resources.
void RegisterRunPrefabs();

engine::GameObject* BuildLoadingPanel(engine::Transform* parent);
engine::GameObject* BuildInGamePanel(engine::Transform* parent);

// A canvas above everything with the full-screen cover; hidden until the first fade.
CrossfadeBehaviour* BuildCrossfade(const engine::Color& coverColor, float fadeIn, float fadeOut);
// A canvas above the panels with the banner text, hidden until a message comes.
NotificationBehaviour* BuildNotificationBanner();

// Sorting orders of the run's own canvases (the navigation's are 0, 10 and 20).
constexpr int kBannerSortingOrder = 30;
constexpr int kCrossfadeSortingOrder = 1000;

}  // namespace chef
