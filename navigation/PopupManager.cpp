/*
 * Serves popup requests one at a time from a single wait list. Register and the public Restore put
 * a request in the list and start the routine OpenFromQueue, which polls ShouldOpen once per frame
 * and then opens the front request. An active popup, a blacklisting panel or a panel whose
 * animations are still running ends the routine early, and the matching event (ContentClosed,
 * PanelOnOpened or OnAllPanelAnimationsFinished) starts it again. The public Open skips the list
 * altogether.
 */
#include "navigation/PopupManager.h"

#include "foundation/CoroutineController.h"
#include "navigation/Nav.h"
#include "navigation/NavUi.h"
#include "navigation/PanelManager.h"

namespace tavlo {

namespace {
constexpr const char* kOpenFromQueueClass = "PopupManager";
constexpr const char* kOpenFromQueueName = "OpenFromQueue";
}  // namespace

// A failed step, such as no manager, no such popup or no earlier opening, ends in null Params,
// which PopupManager::Restore rejects.
ViewInfo ViewInfo::CreateRestoreInfo(const std::string& contentType, std::any restoreArgs, PopupManager* manager) {
    if (!manager) manager = Nav::Popup();
    PopupView* view = manager ? manager->GetPopupView(contentType) : nullptr;
    std::shared_ptr<PopupParams> params = view ? std::dynamic_pointer_cast<PopupParams>(view->Params()) : nullptr;
    return ViewInfo{std::move(params), true, std::move(restoreArgs)};
}

void PopupManager::Start() {
    ContentManagerBase::Start();
    // CurrentOrder() adds 5 to this value: a canvas order of 10 gives popups 15.
    _parentOrder = navui::CanvasSortingOrder(GetGameObject());
}

void PopupManager::OnDestroy() {
    // The handlers and the routine use this manager directly, so they have to be gone before it is
    // destroyed.
    UnsubscribePanelOpening();
    UnsubscribePanelAnimations();
    if (!_openFromQueueCoroutine.empty() && CoroutineController::IsCoroutineRunning(_openFromQueueCoroutine))
        CoroutineController::StopCoroutine(_openFromQueueCoroutine);
    ContentManagerBase::OnDestroy();
}

bool PopupManager::IsBlacklistedType(const std::string& contentType) const {
    PanelManager* panels = Nav::Panel();
    ContentBase* panel = panels ? panels->ActiveView() : nullptr;
    if (!panel) return false;
    auto it = _panelBlackListDictionary.find(panel->ContentType);
    return it != _panelBlackListDictionary.end() && it->second.Contains(contentType);
}

bool PopupManager::IsBlacklisted(const PopupParams* params) const {
    return params && IsBlacklistedType(params->ContentType);
}

// Judges the front request against the active panel's blacklist. With false it only answers; with
// true it may also subscribe to the next panel opening and stop the polling routine. Suppose the
// panel blacklists type A, no popup is active and ForceShow is off. With A at the front, both
// calls return false, and ShouldOpen(true) also subscribes; with an allowed B at the front, both
// return ShouldOpenPopup. An active popup does not by itself make the answer false; OpenFromQueue
// checks for that.
bool PopupManager::ShouldOpen(bool shouldRegisterForPanelOpen) {
    const ViewInfo* head = _waitStackQueue.PeekStack();
    const PopupParams* headParams = head ? head->Params.get() : nullptr;
    // ForceShow gets past the blacklist but not past the ShouldOpenPopup switch.
    if (ShouldOpenPopup && headParams && headParams->ForceShow) return true;

    ContentBase* active = ActiveView();
    const bool activeAcceptable = !active || !IsBlacklistedType(active->ContentType);
    if (activeAcceptable) {
        if (!head) return ShouldOpenPopup;
        if (!shouldRegisterForPanelOpen || !IsBlacklisted(headParams)) return ShouldOpenPopup && !IsBlacklisted(headParams);
    } else if (!shouldRegisterForPanelOpen) {
        return false;
    }

    // Held back by the active panel: look again when the next panel starts opening.
    if (PanelManager* panels = Nav::Panel(); panels && !_panelOpeningHandle) {
        _panelOpeningSource.Reset(panels);
        _panelOpeningHandle = panels->Opening.Subscribe([this](const std::string& type) { PanelOnOpened(type); });
    }
    // The panel event now takes over from polling; PanelOnOpened starts a fresh routine.
    CoroutineController::StopCoroutine(_openFromQueueCoroutine);
    return false;
}

void PopupManager::Register(const std::string& contentType, NavigationType navigationType) {
    Register(std::make_shared<PopupParams>(contentType, navigationType, false));
}

void PopupManager::Register(std::shared_ptr<PopupParams> params) {
    if (!params) {
        ContentManagerBase::Log.Error("Content Params could NOT be found!");
        return;
    }
    Log.Debug("REGISTER POPUP: " + params->ToString());
    const std::string& type = params->ContentType;
    // Only listed types are checked, and a discarded request raises no IncomingPopupScreen.
    if (_noDuplicateList.Contains(type) && (CompareActiveContentType(type) || ExistsInQueue(type))) {
        Log.Error("Same content with type " + type + " exists in queue. Discarding...");
        return;
    }
    IncomingPopupScreen.Raise();
    // A request that cannot open now waits in front of the others.
    if (IsBlacklisted(params.get()) || !ShouldOpen(false)) params->NavigationType = NavigationType::Stack;
    // With A and B waiting, a stack request C gives C, A, B and a queue request C gives A, B, C.
    if (params->NavigationType == NavigationType::Stack)
        _waitStackQueue.Push(ViewInfo::CreateOpenInfo(std::move(params)));
    else
        _waitStackQueue.Enqueue(ViewInfo::CreateOpenInfo(std::move(params)));
    StartOpenFromQueue(false);
}

bool PopupManager::Restore(const std::string& contentType, std::any restoreArgs) {
    ViewInfo info = ViewInfo::CreateRestoreInfo(contentType, std::move(restoreArgs), this);
    if (!info.Params) {
        Log.Error("ATTEMPTED TO RESTORE A POPUP NEVER OPENED BEFORE! THIS IS NOT ALLOWED!");
        return false;
    }
    Log.Debug("REGISTER POPUP FOR RESTORE: " + info.Params->ToString());
    IncomingPopupScreen.Raise();
    _waitStackQueue.Push(std::move(info));
    StartOpenFromQueue(false);
    return true;
}

ContentBase* PopupManager::Open(const std::string& contentType, NavigationType navigationType) {
    return Open(std::make_shared<PopupParams>(contentType, navigationType));
}

ContentBase* PopupManager::Open(std::shared_ptr<PopupParams> params) {
    ContentBase* view = Initialize(params);
    if (!view) return nullptr;
    params->SortingOrder = CurrentOrder();
    auto* popup = dynamic_cast<PopupView*>(view);
    return popup && popup->OpenPopup(std::move(params)) ? view : nullptr;
}

ContentBase* PopupManager::Restore(const ViewInfo& info) {
    ContentBase* view = Initialize(info.Params);
    if (!view) return nullptr;
    info.Params->SortingOrder = CurrentOrder();
    auto* popup = dynamic_cast<PopupView*>(view);
    return popup && popup->RestorePopup(info.RestoreArgs) ? view : nullptr;
}

void PopupManager::StartOpenFromQueue(bool skipAnimations) {
    engine::Routine routine = OpenFromQueue(skipAnimations).Named(kOpenFromQueueClass, kOpenFromQueueName);
    // The key is taken before the routine is moved away. Three requests in one frame leave a
    // single routine running, which opens one popup; the other two follow as popups close.
    _openFromQueueCoroutine = CoroutineController::GenerateKey(routine);
    CoroutineController::StartCoroutine(std::move(routine), true);
}

engine::Routine PopupManager::OpenFromQueue(bool skipAnimations) {
    // Looked at once per frame, deciding before the frame renders and acting after it.
    for (;;) {
        const bool shouldOpen = ShouldOpen(true);
        co_await engine::WaitForEndOfFrame{};
        if (shouldOpen) break;
    }
    // The next popup opens after this one closes.
    if (ActiveView()) co_return;

    if (!skipAnimations) {
        PanelManager* panels = Nav::Panel();
        PanelView* panel = panels ? panels->ActivePanelView() : nullptr;
        auto* handler = dynamic_cast<IPanelAnimationsHandler*>(panel);
        if (handler && !handler->IsAnimationsFinished()) {
            // An earlier subscription is dropped first, because only one handle is kept. The
            // request has not been popped yet, so it stays in the list for the next run.
            UnsubscribePanelAnimations();
            _panelAnimationsSource.Reset(panel);
            _panelAnimationsHandler = handler;
            _panelAnimationsHandle = handler->AllAnimationsFinished().Subscribe(
                [this](bool isSkipped) { OnAllPanelAnimationsFinished(isSkipped); });
            co_return;
        }
    }

    if (auto info = _waitStackQueue.Pop()) {
        if (info->Restore)
            Restore(*info);
        else
            Open(info->Params);
    } else {
        // This is reached after the last popup closes, since ContentClosed starts a run even when
        // the list is empty.
        AllPopupsClosed.Raise();
    }
}

void PopupManager::PanelOnOpened(const std::string& /*contentType*/) {
    UnsubscribePanelOpening();
    StartOpenFromQueue(false);
}

void PopupManager::OnAllPanelAnimationsFinished(bool /*isSkipped*/) {
    PanelManager* panels = Nav::Panel();
    if (!dynamic_cast<IPanelAnimationsHandler*>(panels ? panels->ActivePanelView() : nullptr)) return;
    UnsubscribePanelAnimations();
    // Passing true skips the IsAnimationsFinished() check, so the popup is not held back again if
    // the panel raises the event before its flag changes.
    StartOpenFromQueue(true);
}

void PopupManager::UnsubscribePanelOpening() {
    if (PanelManager* panels = _panelOpeningSource.Get()) panels->Opening.Unsubscribe(_panelOpeningHandle);
    // ShouldOpen subscribes only while this handle is empty, so clearing it allows the next
    // subscription.
    _panelOpeningHandle = {};
    _panelOpeningSource.Reset();
}

void PopupManager::UnsubscribePanelAnimations() {
    // The handler is a raw pointer into the panel, so it is used only while the panel reference is
    // still alive.
    if (_panelAnimationsSource && _panelAnimationsHandler)
        _panelAnimationsHandler->AllAnimationsFinished().Unsubscribe(_panelAnimationsHandle);
    _panelAnimationsHandle = {};
    _panelAnimationsHandler = nullptr;
    _panelAnimationsSource.Reset();
}

void PopupManager::Close(const std::string& contentType) {
    if (!ActiveView() || CompareActiveContentType(contentType))
        Close();
    else
        Log.Warning("Popup is NOT active: " + contentType);
}

void PopupManager::Close() {
    Log.Debug("Closing...");
    ContentManagerBase::Close();
    if (PopupView* view = ActivePopupView()) {
        Log.Warning("Closing active view...", "Close");
        view->ClosePopup();
    }
}

void PopupManager::CloseNow(const std::string& contentType) {
    if (!ActiveView() || CompareActiveContentType(contentType))
        CloseNow();
    else
        Log.Warning("Popup is NOT active: " + contentType);
}

void PopupManager::CloseNow() {
    Log.Debug("Closing Now!");
    ContentManagerBase::Close();
    if (PopupView* view = ActivePopupView()) {
        Log.Warning("Closing active view Now!", "Close");
        view->ClosePopupNow();
    }
}

void PopupManager::CloseButtonClicked() {
    PopupView* view = ActivePopupView();
    if (!view) {
        Log.Error("ActivePopupView is NULL!");
        return;
    }
    view->CloseButtonClicked();
}

PopupView* PopupManager::GetPopupView(const std::string& contentType) {
    auto& definitions = Definitions();
    auto it = definitions.find(contentType);
    return it == definitions.end() ? nullptr : dynamic_cast<PopupView*>(it->second.Get());
}

bool PopupManager::ExistsInQueue(const std::string& contentType) const {
    for (const ViewInfo& info : _waitStackQueue)
        if (info.Params && info.Params->ContentType == contentType) return true;
    return false;
}

void PopupManager::ContentClosed(bool isSuccess) {
    ContentManagerBase::ContentClosed(isSuccess);
    // Waiting requests depend on this start: closing a popup is what lets the next one open. The
    // reference covers a manager destroyed before the fixed update.
    CoroutineController::DoAfterFixedUpdate([self = engine::Ref<PopupManager>(this)] {
        if (PopupManager* manager = self.Get()) manager->StartOpenFromQueue(false);
    });
}

}  // namespace tavlo
