/*
 * Looks up the in-run panel through the panel manager, refreshes its level label on opening and
 * completes closing within the same call.
 */
#include "game/run/InGamePanel.h"

#include <stdexcept>

#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/run/GameContentTypes.h"
#include "game/run/TopBarController.h"
#include "navigation/Nav.h"

namespace chef {

InGamePanel* InGamePanel::Find() {
    tavlo::PanelManager* panels = tavlo::Nav::Panel();
    if (!panels) return nullptr;
    try {
        // The cast gives null when the registered view is of another type, so callers check for
        // null alone.
        return dynamic_cast<InGamePanel*>(panels->GetPanelView(GameContentTypes::InGamePanel));
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

void InGamePanel::Open(std::shared_ptr<tavlo::PanelParams> params) {
    // The label is written before the base class opens the panel, so it appears with the current
    // number.
    if (engine::Text* text = _levelText.Get())
        text->SetText("LEVEL " + std::to_string(PlayerData::Instance().PlayerLevel()));
    tavlo::PanelView::Open(std::move(params));
}

void InGamePanel::Close() {
    tavlo::ContentBase::Close();
    OnClosed();
}

}  // namespace chef
