/*
 * Keeps a component's enabled flag in step with its World's hook lists, and hands coroutine and
 * destruction requests on to that World.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !_pendingDestroy;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake only the flag is stored; GameObject registers the component once Awake has run.
    // Awake itself runs with _awoken set, so enabling there registers at once, and _registered
    // stops a second registration.
    if (!_gameObject || !_awoken) return;
    World& world = _gameObject->GetWorld();
    if (enabled && _gameObject->ActiveInHierarchy() && !_registered && !_pendingDestroy)
        world.Register(*this);
    else if (!enabled && _registered)
        world.Unregister(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // This also rejects a component without an object, so the World can be reached below without
    // another null check.
    if (!IsActiveAndEnabled()) {
        LogSink::Warning("Coroutine couldn't be started because the component or its object '" +
                         (_gameObject ? _gameObject->Name() : std::string()) + "' is not active");
        return {};
    }
    return _gameObject->GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (_gameObject) _gameObject->GetWorld().Routines().Stop(handle);
    // Cleared even without an object, so the caller never keeps a stale handle.
    handle = {};
}

void Component::StopAllCoroutines() {
    if (_gameObject) _gameObject->GetWorld().Routines().StopAllHostedBy(this);
}

void Component::Destroy(Component* component) {
    if (!component || !component->_gameObject) return;
    component->_gameObject->GetWorld().QueueDestroy(component);
}

}  // namespace engine
