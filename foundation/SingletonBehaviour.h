#pragma once
// The base of single scene components: `T::Instance()` finds the one active component
// of class T, wakes it once through OnAwake(), and a second copy destroys its object
// when it is created.
//
//   class GameController final : public tavlo::SingletonBehaviour<GameController> {
//   protected:
//       void OnAwake() override { ... }   // runs once, on the component that became Instance
//   };
//
// A subclass that overrides Awake() must call SingletonBehaviour<T>::Awake() first.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "foundation/TypeName.h"

namespace tavlo {

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    // The live instance, searched for (and woken) when there is none. Null, with an error
    // on the engine console, when the scene holds no active T.
    static T* Instance() {
        if (!_instance) {
            _instance = FindActive();
            if (T* found = _instance.Get())
                static_cast<SingletonBehaviour*>(found)->OnAwake();
            else
                ReportMissing();
        }
        return _instance.Get();
    }
    static void SetInstance(T* instance) { _instance = instance; }

    void Awake() override {
        T* instance = Instance();
        if (!instance) {
            // Only reachable when this very component is not found (an inactive search
            // target); search once more, as the first access did.
            _instance = FindActive();
            if (T* found = _instance.Get())
                static_cast<SingletonBehaviour*>(found)->OnAwake();
            else
                ReportMissing();
            instance = _instance.Get();
        }
        if (instance && instance != static_cast<T*>(this)) engine::GameObject::Destroy(&GetGameObject());
    }

protected:
    // Called once on the component that becomes the instance.
    virtual void OnAwake() = 0;

    // Editor flags; the base does not use them.
    bool DrawDebugLabel = false;
    bool DrawTimeLabel = false;
    bool DrawFPSLabel = false;

private:
    static T* FindActive() {
        engine::World* world = engine::World::Current();
        return world ? world->FindObjectOfType<T>() : nullptr;
    }
    static void ReportMissing() {
        engine::LogSink::Error("An instance of " + TypeName<T>() + " is needed in the scene, but there is none.");
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace tavlo
