#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    assert(World::Current());
    if (!World::Current()) return nullptr;
    return World::Current()->CreateGameObject(std::move(name), parent);
}

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

// Components go before the transform and the name they may still read.
GameObject::~GameObject() { _components.clear(); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint32_t hooks) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_hooks = hooks;
    _components.push_back(std::move(component));
    if (_activeInHierarchy && !_pendingDestroy) {
        c->_awoken = true;
        c->Awake();
        if (c->_enabled && !c->_registered && !c->_pendingDestroy && _activeInHierarchy) _world.Register(*c);
    }
    return c;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

namespace {

void Prefetch(const void* p, std::ptrdiff_t offset = 0) {
    __builtin_prefetch(static_cast<const char*>(p) + offset);
}

}  // namespace

void GameObject::PrefetchForRefresh() const {
    // A character's parts were made one after another but are switched in a walk that
    // waits on each part's lines in turn: ask for the lines the walk reads of the
    // components and of the children (their object's two lines, the transform's lines
    // with the parent and the children) before any is read, so that they arrive together.
    for (const auto& c : _components) {
        Prefetch(c.get());
        Prefetch(c.get(), 64);
    }
    const std::ptrdiff_t transformOffset =
        reinterpret_cast<const char*>(&_transform) - reinterpret_cast<const char*>(this);
    for (const Transform* child : _transform.Children()) {
        // The child's object from the transform's address: reading its owner would wait.
        Prefetch(child, -transformOffset);
        Prefetch(child, 64 - transformOffset);
        child->PrefetchPlacement();
    }
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = _transform.Parent();
    bool now = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    PrefetchForRefresh();
    if (now)
        ActivateComponents();
    else
        DeactivateComponents();
    // Callbacks may re-parent children: walk a copy. The copies of every level of the
    // walk share one stack that keeps its capacity, so that (de)activating a character
    // of a few dozen parts does not allocate.
    static std::vector<Transform*> copies;
    const std::size_t base = copies.size();
    const auto& children = _transform.Children();
    copies.insert(copies.end(), children.begin(), children.end());
    const std::size_t end = copies.size();
    struct Unwind {
        std::size_t base;
        ~Unwind() { copies.resize(base); }
    } unwind{base};
    for (std::size_t i = base; i < end; ++i) {
        Transform* child = copies[i];
        if (child->Parent() == &_transform) child->GetGameObject().RefreshActiveInHierarchy();
    }
}

void GameObject::ActivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!_activeInHierarchy) return;
        if (c->_pendingDestroy) continue;
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        if (c->_enabled && !c->_registered && !c->_pendingDestroy && _activeInHierarchy) _world.Register(*c);
    }
}

void GameObject::DeactivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_registered) _world.Unregister(*c);
    }
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    // Keep _activeInHierarchy consistent with the new parent, running enable/disable hooks.
    RefreshActiveInHierarchy();
}

void GameObject::DontDestroyOnLoad() {
    if (_transform.Parent()) _transform.SetParent(nullptr);
    _persistent = true;
}

void GameObject::Destroy(GameObject* object) {
    if (!object) return;
    object->_world.QueueDestroy(object);
}

}  // namespace engine
