#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/LogSink.h"

namespace engine {

World::World(Clock* clock) {
    assert(_current == nullptr && "only one World may exist at a time");
    if (!clock) {
        _virtualClock = std::make_unique<VirtualClock>();
        clock = _virtualClock.get();
    }
    _clock = clock;
    _startClock = _lastClock = _clock->Now();
    Time::Reset();
    _current = this;
    for (auto& l : _hookLists) l.reserve(1024);
    // Whatever an earlier world left free is handed out in address order.
    TidyObjectSlabs();
    _spareComponentLists.reserve(kSpareLists);
    _spareChildLists.reserve(kSpareLists);
}

World::~World() {
    // Systems may already be gone (they usually live beside the World): tear-down does
    // not call them. The scene goes with its callbacks, children before parents.
    _systems.clear();
    std::vector<Transform*> roots = _roots;
    for (Transform* r : roots) DestroyNow(&r->GetGameObject());
    _routines.StopAll();
    for (GameObject* o : _objects) delete o;
    _objects.clear();
    if (_current == this) _current = nullptr;
}

template <class List>
void World::KeepList(std::vector<List>& spares, List& list) {
    // Bounded by the capacity reserved up front: a wave of destruction beyond it lets
    // the rest go.
    if (list.capacity() == 0 || spares.size() == spares.capacity()) return;
    list.clear();
    spares.push_back(std::move(list));
}

template <class List>
void World::TakeList(std::vector<List>& spares, List& list, std::size_t minimum) {
    if (!spares.empty()) {
        list = std::move(spares.back());
        spares.pop_back();
    }
    if (list.capacity() < minimum) list.reserve(minimum);
}

void World::ReserveChildren(Transform& parent) {
    TakeList(_spareChildLists, parent._children, kListReserve);
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto* o = new GameObject(*this, std::move(name));
    TakeList(_spareComponentLists, o->_components, kListReserve);
    o->_worldIndex = _objects.size();
    _objects.push_back(o);
    _roots.push_back(&o->_transform);
    if (parent) o->_transform.SetParent(parent, Space::Self);
    return o;
}

void World::AddSystem(WorldSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) != _systems.end()) return;
    _systems.push_back(system);
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

void World::RemoveSystem(WorldSystem* system) { std::erase(_systems, system); }

void World::Register(Component& c) {
    c._registered = true;
    for (int list = 0; list < 3; ++list) {
        if (c._hooks & (1u << list)) {
            c._hookIndex[list] = static_cast<int>(_hookLists[list].size());
            _hookLists[list].push_back({&c, &c._gameObject->_transform});
        }
    }
    if (c._hooks & Component::kOnEnable) c.OnEnable();
    if (c._started || !c._registered) return;
    // Without Start and per-frame hooks, being started changes nothing that can be seen:
    // such a component (a renderer, a collider) skips the queue.
    if (c._hooks & (Component::kStart | Component::kFrameHooks))
        QueueStart(c);
    else
        c._started = true;
}

void World::Unregister(Component& c) {
    c._registered = false;
    for (int list = 0; list < 3; ++list) {
        int idx = c._hookIndex[list];
        if (idx >= 0) {
            _hookLists[list][idx].component = nullptr;
            _hookListDirty[list] = true;
            ++_hookHoles[list];
            c._hookIndex[list] = -1;
        }
    }
    if (c._hooks & Component::kOnDisable) c.OnDisable();
    _routines.StopAllHostedBy(&c);
    for (int list = 0; list < 3; ++list)
        if (_iterating[list] == 0 && _hookHoles[list] * 2 > _hookLists[list].size()) Compact(list);
}

void World::Compact(int list) {
    auto& v = _hookLists[list];
    std::size_t w = 0;
    for (std::size_t r = 0; r < v.size(); ++r) {
        if (!v[r].component) continue;
        v[r].component->_hookIndex[list] = static_cast<int>(w);
        v[w++] = v[r];
    }
    v.resize(w);
    _hookListDirty[list] = false;
    _hookHoles[list] = 0;
}

void World::RunStarts() {
    while (!_pendingStart.empty()) {
        // The batch runs from the spare buffer, so that the queue and the batch swap
        // capacities instead of allocating (a nested pass finds no spare and makes one).
        std::vector<Ref<Component>> batch = std::move(_startBatch);
        batch.swap(_pendingStart);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->_started || !c->_registered) continue;
            c->_started = true;
            c->Start();
        }
        batch.clear();
        _startBatch = std::move(batch);
    }
}

void World::RunHooks(int list) {
    ++_iterating[list];
    auto& v = _hookLists[list];
    std::size_t n = v.size();
    // The list's order is that of (re)activation, not of memory: ask for the components
    // ahead (their first two lines) while this one runs, and for the transform lines that
    // hooks mostly read or move: the world values and the local ones, not the matrix.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && v[i + kAhead].component) {
            const char* component = reinterpret_cast<const char*>(v[i + kAhead].component);
            __builtin_prefetch(component);
            __builtin_prefetch(component + 64);
            v[i + kAhead].transform->PrefetchPlacement();
        }
        Component* c = v[i].component;
        if (!c || !c->_started) continue;
        switch (list) {
            case 0: c->FixedUpdate(); break;
            case 1: c->Update(); break;
            default: c->LateUpdate(); break;
        }
    }
    // Compacting rewrites the index of every component after the first hole: worth it
    // once holes are a good share of the list, not for the few a frame leaves.
    if (--_iterating[list] == 0 && _hookListDirty[list] && _hookHoles[list] * 8 > v.size()) Compact(list);
}

std::size_t World::UpdatingCount() const {
    std::size_t n = 0;
    for (const HookEntry& e : _hookLists[1]) n += e.component ? 1 : 0;
    return n;
}

void World::Frame() {
    double now = _clock->Now();
    double realDt = std::max(0.0, now - _lastClock);
    _lastClock = now;

    Time::_frameCount++;
    Time::_unscaledDeltaTime = static_cast<float>(realDt);
    Time::_unscaledTime += realDt;
    Time::_realtime = now - _startClock;
    float scaledDt = std::min(static_cast<float>(realDt), Time::_maximumDeltaTime) * Time::_timeScale;
    Time::_deltaTime = scaledDt;

    for (WorldSystem* s : _systems) s->BeginFrame();
    RunStarts();

    _fixedAccumulator += scaledDt;
    const float fixedDt = Time::_fixedDeltaTime;
    while (fixedDt > 0 && _fixedAccumulator + 1e-7 >= fixedDt) {
        _fixedAccumulator -= fixedDt;
        Time::_fixedTime += fixedDt;
        Time::_inFixedStep = true;
        RunStarts();
        RunHooks(0);
        for (WorldSystem* s : _systems) s->FixedStep(fixedDt);
        _routines.RunPhase(RoutineScheduler::Phase::FixedStep);
        Time::_inFixedStep = false;
    }
    Time::_time += scaledDt;

    RunStarts();
    RunHooks(1);
    _routines.RunPhase(RoutineScheduler::Phase::Frame);
    RunHooks(2);
    for (WorldSystem* s : _systems) s->LateFrame();
    for (WorldSystem* s : _systems) s->Render();
    _routines.RunPhase(RoutineScheduler::Phase::EndOfFrame);
    for (WorldSystem* s : _systems) s->EndFrame();
    ProcessDestroyQueue();
}

void World::StepFrame(double seconds) {
    assert(_virtualClock && "StepFrame needs the virtual clock");
    if (_virtualClock) _virtualClock->Advance(seconds);
    Frame();
}

void World::StepFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i) StepFrame(seconds);
}

void World::AdvanceRealtime(double seconds, double frameSeconds) {
    double end = _clock->Now() + seconds - 1e-9;
    while (_clock->Now() < end) StepFrame(std::min(frameSeconds, std::max(1e-6, end + 1e-9 - _clock->Now())));
}

void World::QueueDestroy(GameObject* object) {
    if (object->_pendingDestroy || object->IsDestroyed()) return;
    object->_pendingDestroy = true;
    _destroyQueue.push_back(Ref<GameObject>(object));
}

void World::QueueDestroy(Component* component) {
    if (component->_pendingDestroy || component->IsDestroyed()) return;
    component->_pendingDestroy = true;
    _componentDestroyQueue.push_back(Ref<Component>(component));
}

void World::ProcessDestroyQueue() {
    const std::size_t holesBefore = _objectHoles;
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Batches taken from spare buffers, as in RunStarts.
        std::vector<Ref<Component>> comps = std::move(_componentDestroyBatch);
        comps.swap(_componentDestroyQueue);
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        comps.clear();
        _componentDestroyBatch = std::move(comps);
        std::vector<Ref<GameObject>> objs = std::move(_destroyBatch);
        objs.swap(_destroyQueue);
        for (auto& r : objs)
            if (GameObject* o = r.Get()) DestroyNow(o);
        objs.clear();
        _destroyBatch = std::move(objs);
    }
    // A level's end: the slots of thousands of objects went back in the scattered order
    // they went in; in address order, the next level's objects lie together again.
    if (_objectHoles >= holesBefore + kTidyAfterDestroyed) TidyObjectSlabs();
    // Drop the slots of destroyed objects, keeping creation order. The walk rewrites the
    // index of every object after the first hole, so it waits until holes are an eighth
    // of the list: the few effects a frame destroys would otherwise cost a pass over the
    // whole scene each frame. Walks of the list skip the null slots meanwhile.
    if (_objectHoles == 0 || _objectHoles * 8 < _objects.size()) return;
    _objectHoles = 0;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _objects.size(); ++r) {
        if (!_objects[r]) continue;
        _objects[r]->_worldIndex = w;
        _objects[w++] = _objects[r];
    }
    _objects.resize(w);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    DestroyNow(object);
    ProcessDestroyQueue();
}

void World::DestroyComponentNow(Component* c) {
    GameObject& o = c->GetGameObject();
    if (c->_registered) Unregister(*c);
    if (c->_awoken) c->OnDestroy();
    for (WorldSystem* s : _systems) s->OnComponentDestroyed(*c);
    _routines.StopAllHostedBy(c);
    c->MarkDestroyed();
    auto it = std::find_if(o._components.begin(), o._components.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != o._components.end()) o._components.erase(it);
}

void World::DestroyNow(GameObject* o) {
    if (o->IsDestroyed()) return;
    o->_pendingDestroy = true;
    // Disable first (the object and everything below it), then destroy bottom-up.
    if (o->_activeInHierarchy) {
        o->_activeSelf = false;
        o->RefreshActiveInHierarchy();
    }
    // Children are destroyed from a copy (they leave the list as they go); the copies of
    // every level share one stack that keeps its capacity.
    static std::vector<Transform*> copies;
    const std::size_t base = copies.size();
    copies.insert(copies.end(), o->_transform.Children().begin(), o->_transform.Children().end());
    const std::size_t end = copies.size();
    for (std::size_t i = base; i < end; ++i) DestroyNow(&copies[i]->GetGameObject());
    copies.resize(base);
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
        Component* c = o->_components[i].get();
        if (c->IsDestroyed()) continue;
        c->_pendingDestroy = true;
        if (c->_registered) Unregister(*c);
        if (c->_awoken) c->OnDestroy();
        for (WorldSystem* s : _systems) s->OnComponentDestroyed(*c);
        _routines.StopAllHostedBy(c);
        c->MarkDestroyed();
    }
    o->_transform.DetachFromParent();
    o->MarkDestroyed();
    // The emptied lists go to the next objects made, with their capacity.
    o->_components.clear();
    KeepList(_spareComponentLists, o->_components);
    KeepList(_spareChildLists, o->_transform._children);
    if (o->_worldIndex < _objects.size() && _objects[o->_worldIndex] == o) {
        _objects[o->_worldIndex] = nullptr;
        ++_objectHoles;
    }
    delete o;
}

void World::LoadScene() {
    std::vector<Transform*> roots = _roots;
    for (Transform* r : roots) {
        GameObject& o = r->GetGameObject();
        if (!o.IsPersistent() && !o.IsDestroyed()) DestroyNow(&o);
    }
    ProcessDestroyQueue();
}

GameObject* World::Find(std::string_view name) const {
    for (GameObject* o : _objects)
        if (o && !o->IsPendingDestroy() && o->ActiveInHierarchy() && o->Name() == name) return o;
    return nullptr;
}

void World::CallOnAll(void (*fn)(Component&, bool), bool value) {
    std::vector<Ref<Component>> targets;
    for (GameObject* o : _objects) {
        if (!o || !o->ActiveInHierarchy()) continue;
        for (auto& c : o->_components)
            if (c->_registered) targets.emplace_back(c.get());
    }
    for (auto& r : targets)
        if (Component* c = r.Get()) fn(*c, value);
}

void World::SendApplicationPause(bool paused) {
    CallOnAll([](Component& c, bool v) { c.OnApplicationPause(v); }, paused);
}

void World::SendApplicationFocus(bool focused) {
    CallOnAll([](Component& c, bool v) { c.OnApplicationFocus(v); }, focused);
}

void World::SendApplicationQuit() {
    CallOnAll([](Component& c, bool) { c.OnApplicationQuit(); }, false);
}

}  // namespace engine
