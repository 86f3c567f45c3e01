/*
 * Opens and closes overlays on top of the shared content manager. Opening initializes the content
 * for the given parameters and hands them to the resulting view; closing asks the active view to
 * close, and ContentClosed records it as the previous overlay.
 */
#include "navigation/OverlayManager.h"

namespace tavlo {

OverlayView* OverlayManager::Open(const std::string& contentType) {
    // Only opening by name is refused while an overlay is active; the params overload makes no
    // such check itself.
    if (ContentBase* active = ActiveView()) {
        Log.Error("Can NOT open " + contentType + " overlay because " + active->ContentType + " is ALREADY active!");
        return nullptr;
    }
    return Open(std::make_shared<OverlayParams>(contentType, false, true, true));
}

OverlayView* OverlayManager::Open(std::shared_ptr<OverlayParams> params) {
    if (params) Log.Debug("Opening Overlay: " + params->ContentType);
    // Passed by copy here, because the view still needs the parameters below.
    auto* view = dynamic_cast<OverlayView*>(Initialize(params));
    if (!view) return nullptr;
    view->OpenOverlay(std::move(params));
    return view;
}

OverlayView* OverlayManager::GetOverlayView(const std::string& contentType) {
    auto& definitions = Definitions();
    auto it = definitions.find(contentType);
    // Null means either an unknown type or a definition that is not an OverlayView.
    return it == definitions.end() ? nullptr : dynamic_cast<OverlayView*>(it->second.Get());
}

void OverlayManager::CloseButtonClicked() {
    OverlayView* view = ActiveOverlayView();
    if (!view) {
        // The text is shared with the popup manager's forward.
        Log.Error("ActivePopupView is NULL!");
        return;
    }
    view->CloseButtonClicked();
}

void OverlayManager::Close() {
    ContentManagerBase::Close();
    ContentBase* view = ActiveView();
    if (!view) return;
    Log.Debug("Closing Overlay: " + view->ContentType);
    view->Close();
}

void OverlayManager::ContentClosed(bool isSuccess) {
    if (ContentBase* view = ActiveView()) {
        // Recorded before the base class handles the close, while the closing view is still the
        // active one.
        PreviousOverlayView.Reset(dynamic_cast<OverlayView*>(view));
        Log.Debug("Overlay Closed: " + view->ContentType);
    }
    ContentManagerBase::ContentClosed(isSuccess);
}

}  // namespace tavlo
