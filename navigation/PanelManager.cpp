/*
 * Opens a panel only when none is active, and closes it without waiting for an animation. Changing
 * panels is a close followed by a deferred Open, so the same refusal check runs again at that
 * later moment.
 */
#include "navigation/PanelManager.h"

#include <stdexcept>

namespace tavlo {

PanelView* PanelManager::Open(const std::string& contentType) {
    return Open(std::make_shared<PanelParams>(contentType));
}

PanelView* PanelManager::Open(std::shared_ptr<PanelParams> params) {
    if (ContentBase* active = ActiveView()) {
        Log.Error(active->ContentType + " is ALREADY opened. Close it or use ChangePanel");
        return nullptr;
    }
    if (!params) return dynamic_cast<PanelView*>(Initialize(nullptr));
    Log.Debug("Opening Panel: " + params->ContentType);
    auto* view = dynamic_cast<PanelView*>(Initialize(params));
    if (!view) return nullptr;
    // Set before Open runs, so that a panel overriding Open can already read Parameters().
    view->_panelParams = params;
    view->Open(std::move(params));
    return view;
}

void PanelManager::ChangePanel(const std::string& contentType) {
    ChangePanel(std::make_shared<PanelParams>(contentType));
}

void PanelManager::ChangePanel(std::shared_ptr<PanelParams> params) {
    if (!params) return;
    if (CompareActiveContentType(params->ContentType)) return;
    Log.Debug("Changing Panel To: " + params->ContentType);
    // The lambda holds its own share of the parameters, which keeps them alive until the delayed
    // open.
    CloseAndDo([this, params] { Open(params); });
}

PanelView* PanelManager::GetPanelView(const std::string& contentType) {
    auto& definitions = Definitions();
    auto it = definitions.find(contentType);
    if (it == definitions.end())
        throw std::invalid_argument("Content type " + contentType + " is not defined as a panel!");
    return dynamic_cast<PanelView*>(it->second.Get());
}

void PanelManager::Close() {
    ContentManagerBase::Close();
    ContentBase* view = ActiveView();
    if (!view) return;
    Log.Debug("Closing Panel: " + view->ContentType);
    view->Close();
    // PanelView adds no closing report of its own to Close(), so the manager makes the call, as
    // ClosePanel does.
    view->OnClosed();
}

void PanelManager::ContentClosed(bool isSuccess) {
    if (ContentBase* view = ActiveView()) {
        PreviousPanelView.Reset(dynamic_cast<PanelView*>(view));
        Log.Debug("Panel Closed: " + view->ContentType);
    }
    ContentManagerBase::ContentClosed(isSuccess);
}

}  // namespace tavlo
