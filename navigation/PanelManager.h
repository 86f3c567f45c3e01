#pragma once
// Shows one full-screen panel at a time and changes from one panel to the next.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "navigation/ContentManagerBase.h"
#include "navigation/PanelView.h"

namespace tavlo {

class PanelManager : public ContentManagerBase {
public:
    // The last panel that closed.
    engine::Ref<PanelView> PreviousPanelView;

    PanelView* ActivePanelView() const { return dynamic_cast<PanelView*>(ActiveView()); }

    // Refused (null, with an Error line) while a panel is active: use ChangePanel.
    PanelView* Open(const std::string& contentType);
    virtual PanelView* Open(std::shared_ptr<PanelParams> params);
    // Does nothing when that type is already shown; otherwise closes the shown panel
    // and opens the new one one fixed-step interval (real time) after the close.
    void ChangePanel(const std::string& contentType);
    void ChangePanel(std::shared_ptr<PanelParams> params);
    // The definition as a PanelView (null for another kind). Throws std::invalid_argument
    // when the type has no definition.
    PanelView* GetPanelView(const std::string& contentType);
    // Closes the active panel at once (no animation).
    void Close() override;

protected:
    void ContentClosed(bool isSuccess) override;

    TavLog Log{"PanelManager", DebugLevels::Info};
};

}  // namespace tavlo
