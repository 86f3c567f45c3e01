/*
 * Tracks one active content and turns its view's events into manager events. Initialize looks up
 * the view, announces it and subscribes to its Opened and Closed; ContentOpened and ContentClosed
 * drop those subscriptions again and raise the manager's own events. Close only announces the wish
 * to close, and the active state lasts until the view reports Closed. CloseAndDo builds on this by
 * keeping a single follow-up action that runs after the manager's Closed event.
 */
#include "navigation/ContentManagerBase.h"

#include <typeinfo>

#include "foundation/CoroutineController.h"

namespace tavlo {

ContentManagerBase::ContentManagerBase() { Variations[DefaultVariation]; }

ContentManagerBase::DefinitionMap& ContentManagerBase::Definitions() {
    const std::string& selected = SelectedVariation();
    if (selected.empty())
        Log.Error("Selected variation string is null or empty. Fallback to Default.");
    else if (!Variations.count(selected))
        Log.Error("Variation " + selected + " definitions does not exist. Fallback to Default.");
    // The checks above only log; the index operator also recreates the map if the entry was
    // removed.
    return Variations[DefaultVariation];
}

void ContentManagerBase::AddDefinition(const std::string& contentType, ContentBase* content,
                                       const std::string& variation) {
    if (!Variations.count(variation)) {
        Log.Warning("Variation " + variation + " does not exist. Adding new.");
        Variations[variation];
    }
    auto& map = Variations[variation];
    if (!map.count(contentType))
        map.emplace(contentType, engine::Ref<ContentBase>(content));
    else
        Log.Error(contentType + " alreadys EXISTS in definitions!");
}

void ContentManagerBase::Start() {
    // The key is the view's dynamic class, so GetDefinition finds exact classes and not their
    // bases. If two content types use the same class, the later one in map order wins: of "A" and
    // "B", "B" is recorded.
    for (auto& [contentType, content] : Definitions())
        if (ContentBase* view = content.Get()) _typeDictionary[std::type_index(typeid(*view))] = contentType;
}

void ContentManagerBase::OnDestroy() {
    for (auto& s : _viewSubscriptions) {
        ContentBase* view = s.view.Get();
        // Views already destroyed are skipped. The others must let go of the handlers, which
        // capture this manager as a raw pointer.
        if (!view) continue;
        if (s.event == ViewEvent::Opened)
            view->Opened.Unsubscribe(s.handle);
        else
            view->Closed.Unsubscribe(s.handle);
    }
    _viewSubscriptions.clear();
}

ContentBase* ContentManagerBase::Initialize(std::shared_ptr<ContentParams> params) {
    if (!params) {
        Log.Error("Content Params could NOT be found!");
        return nullptr;
    }
    auto& definitions = Definitions();
    auto it = definitions.find(params->ContentType);
    if (it == definitions.end()) {
        Log.Error("Content Definition could NOT be found!");
        return nullptr;
    }
    // Copied because params is moved into _activeParams before the type is used for the last time.
    const std::string contentType = params->ContentType;
    // Listeners of Opening still see the previous active view and parameters; listeners of
    // ActiveViewChanged see the new ones.
    Opening.Raise(contentType);
    _activeParams = std::move(params);
    _activeView = it->second;
    ActiveViewChanged.Raise(contentType);

    ContentBase* view = _activeView.Get();
    if (!view) return nullptr;
    _viewSubscriptions.push_back(
        {engine::Ref<ContentBase>(view), ViewEvent::Opened, view->Opened.Subscribe([this] { ContentOpened(); })});
    _viewSubscriptions.push_back({engine::Ref<ContentBase>(view), ViewEvent::Closed,
                                  view->Closed.Subscribe([this](bool isSuccess) { ContentClosed(isSuccess); })});
    return view;
}

// Removes only the oldest matching entry, one per call, and returns right after the erase because
// the iterator is no longer valid.
void ContentManagerBase::UnsubscribeFromView(ContentBase* view, ViewEvent event) {
    for (auto it = _viewSubscriptions.begin(); it != _viewSubscriptions.end(); ++it) {
        if (it->event != event || it->view.Get() != view) continue;
        if (event == ViewEvent::Opened)
            view->Opened.Unsubscribe(it->handle);
        else
            view->Closed.Unsubscribe(it->handle);
        _viewSubscriptions.erase(it);
        return;
    }
}

void ContentManagerBase::ContentOpened() {
    ContentBase* view = ActiveView();
    if (!view) {
        Log.Error("ActiveView is NULL!");
        return;
    }
    UnsubscribeFromView(view, ViewEvent::Opened);
    const std::string contentType = _activeParams ? _activeParams->ContentType : view->ContentType;
    Opened.Raise(contentType);
    Log.Info("Content Opened: " + contentType);
}

void ContentManagerBase::Close() {
    if (ContentBase* view = ActiveView(); view && Closing.HasSubscribers()) Closing.Raise(view->ContentType);
}

void ContentManagerBase::ContentClosed(bool /*isSuccess*/) {
    ContentBase* view = ActiveView();
    if (!view) {
        Log.Error("ActiveView is NULL!");
        return;
    }
    // Taken before the parameters are released below, as the event still needs the type.
    const std::string contentType = _activeParams ? _activeParams->ContentType : view->ContentType;
    UnsubscribeFromView(view, ViewEvent::Closed);
    // The active state is cleared before Closed is raised, so listeners find nothing active and
    // can open the next content from their handler.
    _activeView.Reset();
    _activeParams.reset();
    Closed.Raise(contentType);
}

void ContentManagerBase::CloseAndDo(std::function<void()> onClosed) {
    if (!ActiveView()) {
        if (onClosed) onClosed();
        return;
    }
    // There is one slot: a second call before the close replaces the first action, while a call
    // with an empty function leaves a stored action alone.
    if (onClosed) _doAfterCloseAction = std::move(onClosed);
    _previousClosedHandles.push_back(Closed.Subscribe([this](const std::string&) { OnPreviousContentClosed(); }));
    Close();
}

void ContentManagerBase::OnPreviousContentClosed() {
    if (!_previousClosedHandles.empty()) {
        // Each CloseAndDo adds one subscription, and each run of this handler removes the oldest,
        // so a subscription serves one close.
        Closed.Unsubscribe(_previousClosedHandles.front());
        _previousClosedHandles.erase(_previousClosedHandles.begin());
    }
    // The weak check on self covers a manager destroyed during the delay. If two handlers ran for
    // one close, the first takes the action and the second finds the slot empty.
    CoroutineController::DoAfterFixedUpdate([self = engine::Ref<ContentManagerBase>(this)] {
        ContentManagerBase* manager = self.Get();
        if (!manager || !manager->_doAfterCloseAction) return;
        // Cleared before the call, so an action that closes again can store its own follow-up.
        auto action = std::move(manager->_doAfterCloseAction);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep
        // the test above reliable.
        manager->_doAfterCloseAction = nullptr;
        action();
    });
}

bool ContentManagerBase::CompareActiveContentType(const std::string& contentType) const {
    ContentBase* view = ActiveView();
    return view && view->ContentType == contentType;
}

}  // namespace tavlo
