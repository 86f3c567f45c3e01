#pragma once
// The panel shown from start-up until the first level is on screen.
#include <memory>

#include "navigation/PanelView.h"

namespace chef {

class LoadingPanel : public tavlo::PanelView {
public:
    using tavlo::PanelView::Open;
    void Open(std::shared_ptr<tavlo::PanelParams> params) override;
    void Close() override;
};

}  // namespace chef
