#pragma once
// A behaviour attached to a GameObject. The World calls the lifecycle hooks:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the first fixed step or frame after it was first enabled
//   FixedUpdate / Update / LateUpdate   per fixed step / per frame, while active and enabled
//   OnDisable  when it stops being active and enabled (also before destruction)
//   OnDestroy  once, when destroyed (only if it was awoken)
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit   relayed from the window
//   OnTriggerEnter / OnTriggerExit   physics contacts of this object's colliders
// Override hooks as public members: the World detects which hooks a class defines
// so that it only calls those every frame.

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    // Routines hosted by this component stop when it is disabled or destroyed.
    // The routine runs to its first wait inside this call. Returns a null handle
    // (and does not run it) when the component is not active and enabled.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Deferred to the end of the frame.
    static void Destroy(Component* component);

    // The hooks a class defines. The first three name the World's per-frame lists; the
    // others spare (de)activation the calls of empty hooks: a pooled character of a few
    // dozen components is woken and put away several times a step.
    enum Hook : std::uint32_t {
        kFixedUpdate = 1u << 0,
        kUpdate = 1u << 1,
        kLateUpdate = 1u << 2,
        kOnEnable = 1u << 3,
        kOnDisable = 1u << 4,
        kStart = 1u << 5,
        kFrameHooks = kFixedUpdate | kUpdate | kLateUpdate,
    };

    template <class T>
    static constexpr std::uint32_t HooksOf() {
        std::uint32_t h = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) h |= kOnEnable;
        if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) h |= kOnDisable;
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= kStart;
        return h;
    }

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _registered = false;  // in the World's hook lists (active and enabled)
    bool _pendingDestroy = false;
    std::uint32_t _hooks = 0;
    int _hookIndex[3] = {-1, -1, -1};
    int _hostedRoutines = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
}  // namespace engine
