#pragma once
// A popup that first prepares its content (a routine that may take time) behind a
// loading overlay, shows itself once the content is ready, and gives up after a
// time limit.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "foundation/TavLog.h"
#include "navigation/NavTime.h"
#include "navigation/PopupView.h"

namespace tavlo {

class OverlayManager;

class AsyncPopupView : public PopupView {
public:
    // Initializes without showing, opens the loading overlay, starts the time limit
    // and the content routine. False (and closes) when the required conditions fail.
    bool OpenPopup(std::shared_ptr<tavlo::PopupParams> params) override;
    // Before the content is ready this also stops both routines and closes the loading overlay.
    void ClosePopup() override;
    // The same clean-up without the animation, so that no routine of this opening
    // outlives it (a left-over one would hold its key and refuse the next opening).
    void ClosePopupNow() override;
    void OnOpened() override;
    // Works only once the popup has fully opened.
    void CloseButtonClicked() override;

    void OnDestroy() override;

protected:
    AsyncPopupView() = default;

    // params: null when the popup was opened with plain popup parameters.
    virtual bool CheckRequiredConditions(std::shared_ptr<AsyncPopupParams> params) { return true; }
    // Prepares the content; the popup shows when it ends. By default waits one frame.
    virtual engine::Routine InitializeContent();

    std::shared_ptr<AsyncPopupParams> PopupParams;

private:
    engine::Routine WaitTimer();
    void OnContentInitialized(bool isStopped);
    void OnLoadingOverlayClosed(const std::string& contentType);
    void StopRoutines();
    void AbandonLoading();
    void UnsubscribeOverlay();

    // Keys of the two routines, for stopping them.
    std::string _contentInitializationCoroutine;
    std::string _waitTimerCoroutine;
    bool _contentInitialized = false;
    bool _popupOpened = false;
    UtcTime _toBeClosedAt = UtcTime::max();
    TavLog _log{"AsyncPopupView", DebugLevels::Info};
    engine::Ref<OverlayManager> _overlaySource;
    engine::EventHandle _overlayClosedHandle;
};

}  // namespace tavlo
