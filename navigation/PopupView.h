#pragma once
// A dialog opened by the popup manager: grows in with a scale animation, shows its
// close button only once fully open, shrinks away with a shorter animation.

#include <any>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "navigation/ContentBase.h"
#include "navigation/ContentParams.h"

namespace tavlo {

class PopupView : public ContentBase {
public:
    // Set by the prefab builder; either may be none.
    engine::Ref<engine::Button> CloseButton;
    void SetCloseButton(engine::Button* button, std::vector<engine::GameObject*> elements = {});

    // Initialize, show, hide the close button, play the opening animation. False when
    // the popup refused to open.
    virtual bool OpenPopup(std::shared_ptr<PopupParams> params);
    // Show again with the parameters of the earlier opening.
    virtual bool RestorePopup(std::any info);
    // Animated close.
    virtual void ClosePopup();
    // Close without animation.
    virtual void ClosePopupNow();
    void Close() override;
    // Closes through the popup manager while the close button is shown.
    virtual void CloseButtonClicked();

    void CleanCloseCallback() { CloseCallback = nullptr; }

protected:
    PopupView() = default;

    virtual void Restore(std::any info);
    using ContentBase::Open;
    virtual void Open(std::shared_ptr<PopupParams> params);
    // Scale to 1 in 0.3 s, out-back, scaled time; then OnOpened() and show the close button.
    virtual void OpeningAnimation();
    // Scale to 0.3 in 0.2 s, in-back, scaled time; then hide and OnClosed().
    virtual void ClosingAnimation();
    void SetCloseButtonVisibility(bool willBeOpened);

private:
    std::vector<engine::Ref<engine::GameObject>> _closeButtonElements;
    engine::EventHandle _closeButtonListener;
};

}  // namespace tavlo
