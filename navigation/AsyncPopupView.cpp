/*
 * Opens a popup in two stages: OpenPopup applies the parameters and starts a timer routine and a
 * content routine, while the view itself is shown later, from OnLoadingOverlayClosed. When the
 * content routine ends without being stopped, the timer is stopped and the loading overlay is
 * asked to close; its Closed event then shows the popup, or the popup shows at once when there is
 * no overlay to wait for. If the deadline passes first, the timer closes the popup instead.
 * _contentInitialized tells the two stages apart and decides whether closing must also abandon the
 * loading.
 */
#include "navigation/AsyncPopupView.h"

#include <chrono>

#include "foundation/CoroutineController.h"
#include "navigation/Nav.h"

namespace tavlo {

namespace {
constexpr const char* kDeclaringClass = "AsyncPopupView";
}  // namespace

bool AsyncPopupView::OpenPopup(std::shared_ptr<tavlo::PopupParams> params) {
    _contentInitialized = false;
    _popupOpened = false;
    auto asyncParams = std::dynamic_pointer_cast<AsyncPopupParams>(params);
    PopupParams = asyncParams ? asyncParams : std::make_shared<AsyncPopupParams>(*params, -1);
    Initialize(PopupParams);
    if (!CheckRequiredConditions(asyncParams)) {
        Close();
        return false;
    }
    if (PopupParams->ShowLoadingOverlay) {
        if (OverlayManager* overlays = Nav::Overlay())
            overlays->Open(std::make_shared<OverlayParams>(PopupParams->LoadingOverlayContentType, false, false, false));
    }
    // A wait time of -1 becomes the largest time point, which the timer's comparison never passes;
    // 30 gives a deadline 30 seconds from now.
    _toBeClosedAt = PopupParams->WaitTimeInSeconds == -1
                        ? UtcTime::max()
                        : NavUtcNow() + std::chrono::seconds(PopupParams->WaitTimeInSeconds);

    engine::Routine timer = WaitTimer().Named(kDeclaringClass, "WaitTimer");
    // The key is taken before the routine is moved into the controller, because the local is not
    // usable for that afterwards.
    _waitTimerCoroutine = CoroutineController::GenerateKey(timer);
    CoroutineController::StartCoroutine(std::move(timer), false);

    engine::Routine content = InitializeContent();
    // An override whose routine already carries a class name keeps it; otherwise the routine is
    // named here, before its key is generated.
    if (content.DeclaringClass().empty()) content = std::move(content).Named(kDeclaringClass, "InitializeContent");
    _contentInitializationCoroutine = CoroutineController::GenerateKey(content);
    CoroutineController::StartCoroutine(std::move(content), false, [self = engine::Ref<AsyncPopupView>(this)](bool isStopped) {
        if (AsyncPopupView* view = self.Get()) view->OnContentInitialized(isStopped);
    });
    return true;
}

engine::Routine AsyncPopupView::InitializeContent() { co_await engine::NextFrame{}; }

engine::Routine AsyncPopupView::WaitTimer() {
    for (;;) {
        // Polled about every 0.1 s of real time, so a 30 s limit closes the popup at the first
        // poll after 30 s, not exactly on it.
        if (NavUtcNow() > _toBeClosedAt) {
            _log.Info("Waiting timer has finished. Closing popup!");
            ClosePopup();
            co_return;
        }
        co_await engine::WaitForSecondsRealtime{0.1};
    }
}

void AsyncPopupView::OnContentInitialized(bool isStopped) {
    if (isStopped) return;
    if (CoroutineController::IsCoroutineRunning(_waitTimerCoroutine))
        CoroutineController::StopCoroutine(_waitTimerCoroutine);
    // Set before the overlay is closed, since OnLoadingOverlayClosed shows nothing while this is
    // false.
    _contentInitialized = true;
    OverlayManager* overlays = Nav::Overlay();
    if (!PopupParams->ShowLoadingOverlay || !overlays || !overlays->ActiveView()) {
        OnLoadingOverlayClosed(PopupParams->LoadingOverlayContentType);
        return;
    }
    UnsubscribeOverlay();
    _overlaySource.Reset(overlays);
    // Subscribed before Close is called, so that a Closed raised during that call is not missed.
    _overlayClosedHandle =
        overlays->Closed.Subscribe([this](const std::string& contentType) { OnLoadingOverlayClosed(contentType); });
    overlays->Close();
}

void AsyncPopupView::OnLoadingOverlayClosed(const std::string& contentType) {
    // The Closed event reports every overlay type; other types return here and leave the
    // subscription in place.
    if (!PopupParams || contentType != PopupParams->LoadingOverlayContentType) return;
    UnsubscribeOverlay();
    if (!_contentInitialized) return;
    Open(std::static_pointer_cast<tavlo::PopupParams>(PopupParams));
    SetCloseButtonVisibility(false);
    OpeningAnimation();
}

void AsyncPopupView::OnOpened() {
    PopupView::OnOpened();
    _popupOpened = true;
}

void AsyncPopupView::CloseButtonClicked() {
    if (_popupOpened) PopupView::CloseButtonClicked();
}

void AsyncPopupView::ClosePopup() {
    if (!_contentInitialized) AbandonLoading();
    Close();
    _contentInitialized = false;
}

void AsyncPopupView::ClosePopupNow() {
    if (!_contentInitialized) AbandonLoading();
    PopupView::ClosePopupNow();
    _contentInitialized = false;
}

void AsyncPopupView::AbandonLoading() {
    StopRoutines();
    UnsubscribeOverlay();
    // Only the cover this popup put up: an unrelated overlay stays.
    OverlayManager* overlays = Nav::Overlay();
    if (overlays && PopupParams && PopupParams->ShowLoadingOverlay &&
        overlays->CompareActiveContentType(PopupParams->LoadingOverlayContentType))
        overlays->Close();
}

void AsyncPopupView::StopRoutines() {
    for (const std::string* key : {&_waitTimerCoroutine, &_contentInitializationCoroutine})
        if (!key->empty() && CoroutineController::IsCoroutineRunning(*key)) CoroutineController::StopCoroutine(*key);
}

void AsyncPopupView::UnsubscribeOverlay() {
    // The subscription captures a raw this, so it has to be gone before the view is, which is why
    // OnDestroy calls this too.
    if (OverlayManager* overlays = _overlaySource.Get()) overlays->Closed.Unsubscribe(_overlayClosedHandle);
    _overlayClosedHandle = {};
    _overlaySource.Reset();
}

void AsyncPopupView::OnDestroy() {
    UnsubscribeOverlay();
    StopRoutines();
}

}  // namespace tavlo
