#pragma once
// UI navigation: named contents (panels, popups, overlays), their three managers,
// the popup wait list, popup views and background dimming. Depends on engine/ and
// foundation/ only; the game registers its own contents as prefab builders.
//
// Nav is the static access point to the three managers and holds the escape-button rule.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "navigation/NavTime.h"
#include "navigation/OverlayManager.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"

namespace tavlo {

// Editor references to the managers; nothing reads them, Nav finds the managers itself.
class KelNavigation : public engine::Component {
public:
    engine::Ref<tavlo::PanelManager> PanelManager;
    engine::Ref<tavlo::PopupManager> PopupManager;
    engine::Ref<tavlo::OverlayManager> OverlayManager;
};

class Nav : public KelNavigation {
public:
    // The managers of the running World: cached, and searched for again (first one
    // found, active objects only) when the cache is empty or the manager was destroyed.
    static tavlo::PopupManager* Popup();
    static tavlo::PanelManager* Panel();
    static tavlo::OverlayManager* Overlay();

    // Closes a closable popup, then goes home to "MainMenuPanel"; on the home panel a
    // second press within one second quits the application.
    static void HandleEscapeButton();

    // A new navigation scene is a new start: the first escape press never quits.
    void Awake() override { _lastQuitRequested = UtcTime::min(); }

private:
    static inline UtcTime _lastQuitRequested = UtcTime::min();
    static inline engine::Ref<tavlo::PopupManager> _popup;
    static inline engine::Ref<tavlo::PanelManager> _panel;
    static inline engine::Ref<tavlo::OverlayManager> _overlay;
};

}  // namespace tavlo
