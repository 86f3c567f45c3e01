#pragma once
// A full-screen page. The panel manager shows one at a time; a panel closes
// without animation. The base does not report "opened": a concrete panel calls
// OnOpened() itself when it wants the manager's Opened event.

#include <functional>
#include <memory>

#include "foundation/TavLog.h"
#include "navigation/ContentBase.h"
#include "navigation/ContentParams.h"

namespace tavlo {

class PanelView : public ContentBase {
public:
    using ContentBase::Open;
    // Initialize and show (raises Opening).
    virtual void Open(std::shared_ptr<PanelParams> params);

    void OpenPanel(std::shared_ptr<PanelParams> params);
    void ClosePanel();
    // A shallow copy of the stored parameters (null before the first opening).
    std::shared_ptr<PanelParams> GetParameters() const;

protected:
    PanelView() = default;
    const std::shared_ptr<PanelParams>& Parameters() const { return _panelParams; }

    TavLog Log{"PanelView", DebugLevels::Info};

private:
    friend class PanelManager;
    std::shared_ptr<PanelParams> _panelParams;
    // Transition hooks for concrete panels; the framework does not call them.
    std::function<void()> _openingTransition;
    std::function<void()> _closingTransition;
};

}  // namespace tavlo
