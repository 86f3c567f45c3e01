/*
 * Runs routines under string keys on one host component, which is created on first need. A start
 * registers an entry and launches a wrapper around the caller's routine; the entry leaves the
 * registry when the wrapper ends or the key is stopped, and its callback receives false or true
 * respectively. Entries carry a generation number, so that a wrapper can tell its own entry from a
 * later one under the same key.
 */
#include "navigation/NavScheduling.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// Stand-in over the World's scheduler until the keyed routine controller is in the
// tree; it keeps the controller's rules that the navigation relies on (one frame
// before the first step, refusal or override of a running key, finish callbacks).
namespace tavlo::navdetail {

namespace {

class NavRoutineHost final : public engine::Component {
public:
    struct Entry {
        engine::RoutineHandle handle;
        std::function<void(bool)> onFinished;
        std::uint64_t generation = 0;
    };
    std::map<std::string, Entry> registry;
    std::uint64_t nextGeneration = 0;

    static NavRoutineHost* Instance(bool create = true) {
        auto* world = engine::World::Current();
        if (!world) return nullptr;
        if (auto* host = world->FindObjectOfType<NavRoutineHost>(true)) return host;
        // Stopping and querying pass false: with no host nothing can be running, so none is
        // created.
        if (!create) return nullptr;
        auto* object = engine::GameObject::Create("_NavRoutines");
        // Keeps the host, and with it the registry, across scene loads.
        object->DontDestroyOnLoad();
        return object->AddComponent<NavRoutineHost>();
    }

    engine::Routine Wrapper(std::string key, std::uint64_t generation, engine::Routine inner) {
        // The inner routine takes its first step a frame after the start, when the entry already
        // holds its handle.
        co_await engine::NextFrame{};
        co_await std::move(inner);
        auto it = registry.find(key);
        if (it == registry.end() || it->second.generation != generation) co_return;
        // The entry goes before the callback runs, so the callback sees the key as free and may
        // start it again.
        auto callback = std::move(it->second.onFinished);
        registry.erase(it);
        if (callback) callback(false);
    }
};

engine::Routine WaitInRealtime(double seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{seconds};
    if (action) action();
}

}  // namespace

void DoAfterFixedUpdate(std::function<void()> action) {
    if (auto* host = NavRoutineHost::Instance())
        host->StartCoroutine(WaitInRealtime(engine::Time::FixedDeltaTime(), std::move(action)));
}

void StartCoroutine(engine::Routine routine, bool overrideIfExists, std::function<void(bool)> onFinished) {
    auto* host = NavRoutineHost::Instance();
    if (!host) return;
    std::string key = KeyOf(routine.DeclaringClass(), routine.Name());
    if (host->registry.count(key)) {
        // A refused start drops its onFinished without calling it.
        if (!overrideIfExists) return;
        StopCoroutine(key);
    }
    const std::uint64_t generation = ++host->nextGeneration;
    host->registry[key] = NavRoutineHost::Entry{{}, std::move(onFinished), generation};
    auto handle = host->StartCoroutine(host->Wrapper(key, generation, std::move(routine)));
    auto it = host->registry.find(key);
    // The entry is looked up again, since the start may have removed or replaced it; a handle must
    // not land in another start's entry.
    if (it != host->registry.end() && it->second.generation == generation) it->second.handle = handle;
}

void StopCoroutine(const std::string& key) {
    auto* host = NavRoutineHost::Instance(false);
    if (!host) return;
    auto it = host->registry.find(key);
    if (it == host->registry.end()) return;
    // Moved out before the erase, because the handle and callback are still needed after it.
    auto entry = std::move(it->second);
    host->registry.erase(it);
    host->StopCoroutine(entry.handle);
    if (entry.onFinished) entry.onFinished(true);
}

bool IsCoroutineRunning(const std::string& key) {
    auto* host = NavRoutineHost::Instance(false);
    return host && host->registry.count(key) > 0;
}

}  // namespace tavlo::navdetail
