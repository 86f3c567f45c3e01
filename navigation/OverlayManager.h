#pragma once
// Shows one overlay at a time above everything else.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "navigation/ContentManagerBase.h"
#include "navigation/OverlayView.h"

namespace tavlo {

class OverlayManager : public ContentManagerBase {
public:
    // The last overlay that closed.
    engine::Ref<OverlayView> PreviousOverlayView;

    OverlayView* ActiveOverlayView() const { return dynamic_cast<OverlayView*>(ActiveView()); }

    // Refused (null, with an Error line) while an overlay is active. Animation on,
    // close button not ignored, background image shown.
    OverlayView* Open(const std::string& contentType);
    // Opens without asking whether another overlay is active.
    virtual OverlayView* Open(std::shared_ptr<OverlayParams> params);
    // The definition as an OverlayView; null for another kind or an undefined type.
    OverlayView* GetOverlayView(const std::string& contentType);
    void CloseButtonClicked();
    void Close() override;

protected:
    void ContentClosed(bool isSuccess) override;
    // The overlay manager writes under the base's component name.
    TavLog Log{"ContentManagerBase", DebugLevels::Info};
};

}  // namespace tavlo
