/*
 * Measures how long the panel has taken input without a break, then collects; a frame without
 * input restarts the wait, and only a successful Collect is counted.
 */
#include "game/ui/ResultsAutoplay.h"

#include "engine/core/Time.h"
#include "game/ui/GameOverPanel.h"

namespace chef {

void ResultsAutoplay::Update() {
    if (!_panel) _panel.Reset(GameOverPanel::Find());
    GameOverPanel* panel = _panel.Get();
    if (!panel || !panel->IsActiveAndEnabled() || !panel->IsInteractive()) {
        _readySince = -1;
        return;
    }
    const double now = engine::Time::UnscaledTime();
    if (_readySince < 0) _readySince = now;
    if (now - _readySince < _delay) return;
    if (panel->Collect()) ++_collected;
    _readySince = -1;
}

}  // namespace chef
