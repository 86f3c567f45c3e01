#pragma once
// The World owns every scene object and runs the frame loop:
//   input (systems' BeginFrame)
//   zero or more fixed steps of Time::FixedDeltaTime(): FixedUpdate hooks, then the
//     systems' FixedStep (physics and its trigger callbacks), then routines waiting
//     for the fixed step
//   Update hooks -> routines waiting for the next frame, seconds or a condition
//   LateUpdate hooks -> systems' LateFrame (tweens) -> systems' Render
//   routines waiting for the end of the frame -> deferred destruction
// Exactly one World exists at a time; World::Current() reaches it.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

// An engine service that the frame loop drives (physics, tweens, input, renderer,
// HTTP polling). Lower order runs first within a phase.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}
    virtual void FixedStep(float fixedDeltaTime) {}
    virtual void LateFrame() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Called just before a component is destroyed, so systems can drop references.
    virtual void OnComponentDestroyed(Component& component) {}
};

class World {
public:
    // Without a clock the World uses its own virtual clock (headless runs, tests).
    explicit World(Clock* clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return _current; }

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);

    // Runs one frame with the time the clock moved since the last frame.
    void Frame();
    // Virtual clock only: advance by `seconds` and run one frame.
    void StepFrame(double seconds = 1.0 / 60.0);
    void StepFrames(int count, double seconds = 1.0 / 60.0);
    // Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void AdvanceRealtime(double seconds, double frameSeconds = 1.0 / 60.0);
    VirtualClock* GetVirtualClock() { return _virtualClock.get(); }
    const Clock& GetClock() const { return *_clock; }

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // Destroys every object that was not marked to survive scene loads (at once).
    void LoadScene();
    // Destroys an object and its children now, running OnDisable/OnDestroy.
    void DestroyImmediate(GameObject* object);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    GameObject* Find(std::string_view name) const;

    const std::vector<Transform*>& Roots() const { return _roots; }
    std::vector<Transform*>& MutableRoots() { return _roots; }
    std::size_t ObjectCount() const { return _objects.size() - _objectHoles; }
    RoutineScheduler& Routines() { return _routines; }

    // Components currently receiving Update, for diagnostics.
    std::size_t UpdatingCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Component and child lists of destroyed objects, kept (emptied) for the objects
    // made next, so that making an effect or a pickup in a frame does not grow fresh
    // lists. New lists start with room for a few entries.
    static constexpr std::size_t kSpareLists = 512;
    static constexpr std::size_t kListReserve = 4;
    template <class List>
    static void KeepList(std::vector<List>& spares, List& list);
    template <class List>
    static void TakeList(std::vector<List>& spares, List& list, std::size_t minimum);
    void ReserveChildren(Transform& parent);

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueStart(Component& c) { _pendingStart.push_back(Ref<Component>(&c)); }
    void RunStarts();
    void RunHooks(int list);
    void ProcessDestroyQueue();
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void Compact(int list);
    void CallOnAll(void (*fn)(Component&, bool), bool value);

    static inline World* _current = nullptr;

    std::unique_ptr<VirtualClock> _virtualClock;
    Clock* _clock;
    double _lastClock = 0;
    double _startClock = 0;
    bool _firstFrame = true;
    double _fixedAccumulator = 0;

    std::vector<GameObject*> _objects;  // owned
    std::size_t _objectHoles = 0;       // null slots of destroyed objects, until the next compaction
    // A destroy pass that removes at least this many objects puts the free slots of the
    // object slabs in order (see TidyObjectSlabs).
    static constexpr std::size_t kTidyAfterDestroyed = 1000;
    std::vector<Transform*> _roots;
    // A component receiving a per-frame hook, with its object's transform, so that a pass
    // can ask for both ahead of time without reading the component first.
    struct HookEntry {
        Component* component;
        Transform* transform;
    };
    std::vector<HookEntry> _hookLists[3];
    bool _hookListDirty[3] = {false, false, false};
    // Null slots left by components that stopped receiving a hook; a list is compacted
    // after its pass once an eighth of it is holes, or outside a pass once half of it
    // is, so that a wave of deactivations (trigger callbacks, pools) costs no walk of
    // the list apiece.
    std::size_t _hookHoles[3] = {0, 0, 0};
    int _iterating[3] = {0, 0, 0};
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    // Spare buffers that the queues above swap with when a pass takes their contents.
    std::vector<Ref<Component>> _startBatch;
    std::vector<Ref<GameObject>> _destroyBatch;
    std::vector<Ref<Component>> _componentDestroyBatch;
    std::vector<std::vector<std::unique_ptr<Component>>> _spareComponentLists;
    std::vector<std::vector<Transform*>> _spareChildLists;
    std::vector<WorldSystem*> _systems;
    RoutineScheduler _routines;
    bool _quitRequested = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (GameObject* o : _objects) {
        // Slots of objects destroyed in this pass stay null until the pass ends.
        if (!o || o->IsPendingDestroy()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components()) {
            T* t = dynamic_cast<T*>(c.get());
            if (t && (includeInactive || c->Enabled())) return t;
        }
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (GameObject* o : _objects) {
        if (!o || o->IsPendingDestroy()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components())
            if (T* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->Enabled())) out.push_back(t);
    }
}

}  // namespace engine
