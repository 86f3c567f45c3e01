#pragma once
// Builds the navigation's part of the scene from its editor data: a "Navigation"
// root with Nav, one canvas per manager (panels, popups, overlays, in the data's
// sorting orders) holding the views built from their prefabs, the darkening
// background and the dimming manager.

#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "navigation/BlackenManager.h"
#include "navigation/NavigationData.h"

namespace tavlo {

class Nav;
class OverlayManager;
class PanelManager;
class PopupManager;

struct NavigationSceneOptions {
    engine::Transform* Parent = nullptr;
    // The navigation lives for the whole application, across scene loads.
    bool Persistent = true;
    // Alpha of the darkening behind popups and overlays.
    float DimmingAlpha = 0.7f;
    // UI elements (for example the currency bar) lifted above the darkening while
    // the listed contents show.
    std::vector<NonBlockedObjectInfo> NonBlockedObjects;
};

struct NavigationScene {
    Nav* Navigation = nullptr;
    PanelManager* Panels = nullptr;
    PopupManager* Popups = nullptr;
    OverlayManager* Overlays = nullptr;
    BlackenManager* Dimming = nullptr;
    engine::Image* Background = nullptr;
};

// Every prefab the data names must be registered first (engine::Resources, or
// ContentManagerBase::RegisterPrefab); a missing one throws NavigationDataError.
NavigationScene BuildNavigationScene(const NavigationData& data, NavigationSceneOptions options = {});

}  // namespace tavlo
