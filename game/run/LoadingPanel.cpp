/*
 * Clears the success flag on each opening and completes closing within the Close call itself.
 */
#include "game/run/LoadingPanel.h"

namespace chef {

void LoadingPanel::Open(std::shared_ptr<tavlo::PanelParams> params) {
    tavlo::PanelView::Open(std::move(params));
    IsSuccess = false;
}

void LoadingPanel::Close() {
    tavlo::ContentBase::Close();
    OnClosed();
}

}  // namespace chef
