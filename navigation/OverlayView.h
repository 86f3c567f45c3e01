#pragma once
// A cover shown above everything (loading, consent, no connection), one at a
// time; opens and closes with a scale animation unless its parameters turn it off.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "navigation/ContentBase.h"
#include "navigation/ContentParams.h"

namespace tavlo {

class OverlayView : public ContentBase {
public:
    // Set by the prefab builder; may be none.
    engine::Ref<engine::Button> CloseButton;
    void SetCloseButton(engine::Button* button, std::vector<engine::GameObject*> elements = {});

    // The parameters of the last opening.
    std::shared_ptr<tavlo::OverlayParams> OverlayParams;

    void OpenOverlay(std::shared_ptr<tavlo::OverlayParams> params);
    void CloseOverlay() { Close(); }
    // Hide the close button, then (animated or not) hide the object and OnClosed().
    void Close() override;

    using ContentBase::Open;
    virtual void Open(std::shared_ptr<tavlo::OverlayParams> params);
    // Closes through Nav::Overlay() while the close button is shown.
    virtual void CloseButtonClicked();
    virtual void SetCloseButtonVisibility(bool willBeOpened);

protected:
    OverlayView() = default;

private:
    bool AnimationEnabled() const { return OverlayParams && OverlayParams->AnimationEnabled; }

    std::vector<engine::Ref<engine::GameObject>> _closeButtonElements;
    engine::EventHandle _closeButtonListener;
};

}  // namespace tavlo
