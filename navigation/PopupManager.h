#pragma once
// Popups must not pile up: at most one is active, and requests that arrive
// meanwhile wait in one list, served from the front. A queue request waits its
// turn, a stack request jumps ahead of everything waiting. Popups are also held
// back while the active panel blacklists them, until the next panel starts opening.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "navigation/ContentManagerBase.h"
#include "navigation/PopupTypes.h"
#include "navigation/PopupView.h"
#include "navigation/StackQueue.h"

namespace tavlo {

class PanelManager;

class PopupManager : public ContentManagerBase {
public:
    engine::Event<> IncomingPopupScreen;  // a request was accepted into the wait list
    engine::Event<> AllPopupsClosed;      // the wait list ran empty with no popup active

    // Master switch for showing waiting popups.
    bool ShouldOpenPopup = true;

    // Editor data.
    void SetPopupsWithTransparentBackground(std::vector<std::string> contentTypes) {
        _popupsWithTransparentBackground = std::move(contentTypes);
    }
    // Panel content type -> popup content types held back while that panel is active.
    void SetPanelBlackList(std::map<std::string, ListContainer> blackList) {
        _panelBlackListDictionary = std::move(blackList);
    }
    // Popup types that may not be requested while one of them is active or waiting.
    void SetNoDuplicateList(ListContainer list) { _noDuplicateList = std::move(list); }

    // Requests a popup: it opens now or after the ones already waiting.
    void Register(const std::string& contentType, NavigationType navigationType = NavigationType::Stack);
    void Register(std::shared_ptr<PopupParams> params);
    // Re-requests a popup with the parameters of its earlier opening; false when it never opened.
    bool Restore(const std::string& contentType, std::any restoreArgs = {});
    // Opens at once, outside the wait list: no blacklist, no check for an active popup.
    ContentBase* Open(const std::string& contentType, NavigationType navigationType = NavigationType::Stack);

    // Close the active popup (when it has that type, or when none is active) with or
    // without its animation.
    void Close(const std::string& contentType);
    void Close() override;
    void CloseNow(const std::string& contentType);
    void CloseNow();
    void CloseButtonClicked();

    bool ShouldOpen(bool shouldRegisterForPanelOpen = false);
    PopupView* GetPopupView(const std::string& contentType);
    // Clears the wait list; the active popup stays.
    void EmptyQueue() { _waitStackQueue.Clear(); }
    bool ExistsInQueue(const std::string& contentType) const;

    PopupView* ActivePopupView() const { return dynamic_cast<PopupView*>(ActiveView()); }
    const std::vector<std::string>& PopupsWithTransparentBackground() const { return _popupsWithTransparentBackground; }
    // The sorting order given to opened popups: the manager canvas' order + 5.
    int CurrentOrder() const { return _parentOrder + 5; }
    bool IsQueueStackEmpty() const { return _waitStackQueue.Count() == 0; }
    // The waiting requests, front first.
    const StackQueue<ViewInfo>& WaitList() const { return _waitStackQueue; }

    void Start() override;
    void OnDestroy() override;

protected:
    void ContentClosed(bool isSuccess) override;

    TavLog Log{"PopupManager", DebugLevels::Info};

private:
    bool IsBlacklisted(const PopupParams* params) const;
    bool IsBlacklistedType(const std::string& contentType) const;
    void StartOpenFromQueue(bool skipAnimations);
    engine::Routine OpenFromQueue(bool skipAnimations = false);
    ContentBase* Open(std::shared_ptr<PopupParams> params);
    ContentBase* Restore(const ViewInfo& info);
    void PanelOnOpened(const std::string& contentType);
    void OnAllPanelAnimationsFinished(bool isSkipped);
    void UnsubscribePanelOpening();
    void UnsubscribePanelAnimations();

    std::vector<std::string> _popupsWithTransparentBackground;
    std::map<std::string, ListContainer> _panelBlackListDictionary;
    ListContainer _noDuplicateList;
    StackQueue<ViewInfo> _waitStackQueue;
    // Key of the open-from-queue routine: every start shares it, a new start replaces a running one.
    std::string _openFromQueueCoroutine;
    int _parentOrder = 0;

    engine::Ref<PanelManager> _panelOpeningSource;
    engine::EventHandle _panelOpeningHandle;
    engine::Ref<engine::Component> _panelAnimationsSource;
    IPanelAnimationsHandler* _panelAnimationsHandler = nullptr;
    engine::EventHandle _panelAnimationsHandle;
};

}  // namespace tavlo
