#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform, children
// and components. Objects are created through the World (or GameObject::Create)
// and owned by it; Destroy() is deferred to the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;

class alignas(64) GameObject final : public Object {
public:
    // Creates an active object in the current World, optionally under a parent
    // (local placement zero). Never returns null while a World exists.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    World& GetWorld() const { return _world; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Keeps the object (moved to the root) alive when the World loads a new scene.
    void DontDestroyOnLoad();
    bool IsPersistent() const { return _persistent; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    static void Destroy(GameObject* object);
    bool IsPendingDestroy() const { return _pendingDestroy; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name);

    Component* AttachComponent(std::unique_ptr<Component> component, std::uint32_t hooks);
    void OnParentChanged(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();
    void PrefetchForRefresh() const;
    void ActivateComponents();
    void DeactivateComponents();

    // The first cache line (with the Object's) holds what activation and the World's
    // walks read; the transform starts on a line of its own.
    World& _world;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _persistent = false;
    bool _pendingDestroy = false;
    std::size_t _worldIndex = 0;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _name;
    Transform _transform{*this};
    std::string _tag = "Untagged";
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component), Component::HooksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_pendingDestroy) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_pendingDestroy) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : _transform.Children())
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
