#pragma once
// The panel shown during a run: the level label, the top bar and the skill bar.
#include <memory>

#include "engine/core/Object.h"
#include "navigation/PanelView.h"

namespace engine {
class Text;
class Component;
}  // namespace engine

namespace chef {

class TopBarController;

class InGamePanel : public tavlo::PanelView {
public:
    // The panel registered for "InGamePanel" with the panel manager, or null.
    static InGamePanel* Find();

    engine::Ref<engine::Text> _levelText;
    engine::Ref<TopBarController> TopBars;
    // The skill bar; whoever builds it sets it.
    engine::Ref<engine::Component> SkillUIController;

    using tavlo::PanelView::Open;
    void Open(std::shared_ptr<tavlo::PanelParams> params) override;
    void Close() override;
};

}  // namespace chef
