#pragma once
// The shared open/close protocol of the panel, popup and overlay managers. Each
// manager owns a table from content type to the content component that shows it
// (per UI variation; the selected variation is always "Default"), opens one content
// at a time and announces every step through events.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "foundation/TavLog.h"
#include "navigation/ContentBase.h"
#include "navigation/ContentParams.h"

namespace tavlo {

class ContentManagerBase : public engine::Component {
public:
    using DefinitionMap = std::map<std::string, engine::Ref<ContentBase>>;
    static constexpr const char* DefaultVariation = "Default";

    // Definitions by UI variation; created with an empty "Default" variation.
    std::map<std::string, DefinitionMap> Variations;

    // The definitions of the selected variation. When editor data removed "Default",
    // an empty "Default" is created again so that the manager keeps working.
    DefinitionMap& Definitions();

    // The definition recorded for content class T when the manager started, as a T;
    // null when no definition uses T or it is not a T.
    template <class T>
    T* GetDefinition();

    // Adds under `variation`; an existing content type keeps its first definition.
    // The class index built at start is not updated.
    void AddDefinition(const std::string& contentType, ContentBase* content,
                       const std::string& variation = DefaultVariation);

    // Builds views by code: forwards to the engine's prefab registry, under the
    // resource path that the content definitions name.
    static void RegisterPrefab(const std::string& path, engine::Resources::Builder builder) {
        engine::Resources::Register(path, std::move(builder));
    }

    ContentBase* ActiveView() const { return _activeView.Get(); }
    const std::shared_ptr<ContentParams>& ActiveParams() const { return _activeParams; }

    // Protocol events, each with the content type concerned.
    engine::Event<std::string> Opening;
    engine::Event<std::string> Opened;
    engine::Event<std::string> Closing;
    engine::Event<std::string> Closed;
    engine::Event<std::string> ActiveViewChanged;

    // Raises Closing for the active content; the concrete managers then close its view.
    virtual void Close();
    // Runs onClosed at once when nothing is active; otherwise closes the active content
    // and runs onClosed one fixed-step interval (real time) after the manager's Closed.
    void CloseAndDo(std::function<void()> onClosed);
    bool CompareActiveContentType(const std::string& contentType) const;

    void Start() override;
    void OnDestroy() override;

protected:
    ContentManagerBase();

    // Makes the content of params' type the active one and subscribes to its Opened
    // and Closed; null when params are missing or the type has no definition.
    virtual ContentBase* Initialize(std::shared_ptr<ContentParams> params);
    virtual void ContentOpened();
    virtual void ContentClosed(bool isSuccess);

    TavLog Log{"ContentManagerBase", DebugLevels::Info};

private:
    enum class ViewEvent { Opened, Closed };
    struct ViewSubscription {
        engine::Ref<ContentBase> view;
        ViewEvent event;
        engine::EventHandle handle;
    };

    const std::string& SelectedVariation() const { return _selectedVariation; }
    void UnsubscribeFromView(ContentBase* view, ViewEvent event);
    void OnPreviousContentClosed();

    std::map<std::type_index, std::string> _typeDictionary;
    engine::Ref<ContentBase> _activeView;
    std::shared_ptr<ContentParams> _activeParams;
    std::function<void()> _doAfterCloseAction;
    std::string _selectedVariation = DefaultVariation;
    // One entry per subscription, as a multicast delegate would hold them.
    std::vector<ViewSubscription> _viewSubscriptions;
    std::vector<engine::EventHandle> _previousClosedHandles;
};

template <class T>
T* ContentManagerBase::GetDefinition() {
    auto type = _typeDictionary.find(std::type_index(typeid(T)));
    if (type == _typeDictionary.end()) return nullptr;
    auto& definitions = Definitions();
    auto it = definitions.find(type->second);
    if (it == definitions.end()) return nullptr;
    return dynamic_cast<T*>(it->second.Get());
}

}  // namespace tavlo
