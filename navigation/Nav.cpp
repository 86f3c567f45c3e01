/*
 * Looks up the three managers through one cached search and turns an escape press into a step of
 * navigation. A press first closes a popup that has a close button, then goes to the home panel,
 * and on the home panel starts or completes the quit timing.
 */
#include "navigation/Nav.h"

#include "engine/core/World.h"
#include "navigation/ContentTypes.h"

namespace tavlo {

namespace {
template <class T>
T* Lookup(engine::Ref<T>& cache) {
    if (T* cached = cache.Get()) return cached;
    auto* world = engine::World::Current();
    // Without a running World the cache is emptied, so callers must accept null.
    cache.Reset(world ? world->FindObjectOfType<T>() : nullptr);
    return cache.Get();
}
}  // namespace

tavlo::PopupManager* Nav::Popup() { return Lookup(_popup); }
tavlo::PanelManager* Nav::Panel() { return Lookup(_panel); }
tavlo::OverlayManager* Nav::Overlay() { return Lookup(_overlay); }

void Nav::HandleEscapeButton() {
    if (tavlo::PopupManager* popups = Popup()) {
        PopupView* popup = popups->ActivePopupView();
        // A close button counts whether it is shown or not; the panel rule below runs on the same press.
        if (popup && popup->CloseButton) popups->Close();
    }
    tavlo::PanelManager* panels = Panel();
    ContentBase* panel = panels ? panels->ActiveView() : nullptr;
    if (!panel) return;
    if (panel->ContentType != CommonContentTypes::MainMenuPanel) {
        panels->ChangePanel(CommonContentTypes::MainMenuPanel);
        return;
    }
    const UtcTime now = NavUtcNow();
    // The min() test comes first because subtracting UtcTime::min() would overflow. Presses 400 ms
    // apart quit; at exactly 1000 ms the second press only restarts the timing.
    if (_lastQuitRequested != UtcTime::min() && now - _lastQuitRequested < std::chrono::milliseconds(1000)) {
        if (auto* world = engine::World::Current()) world->RequestQuit();
        return;
    }
    _lastQuitRequested = now;
}

}  // namespace tavlo
