#pragma once
// The one pool of pre-made, inactive scene objects. A pooled object is returned by
// deactivating it; the pool hands out the first inactive copy of a kind and makes one
// more copy when every copy is in use, so it never runs dry. When a level ends every
// copy is returned and each kind is trimmed back to its start amount, so the crowd of
// one level holds no memory through the next.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/TavLog.h"
#include "game/combat/ObjectPoolItem.h"

namespace engine {
class ParticleEmitter;
}

namespace chef {

class ObjectPoolController : public engine::Component {
public:
    explicit ObjectPoolController(std::vector<ObjectPoolItem> items = {}) : _objectPoolItems(std::move(items)) {}

    // The live pool; null before one was created or after it was destroyed.
    static ObjectPoolController* Instance() { return _instance.Get(); }

    // An inactive copy of `name`, or null when no item holds that kind. A copy that is
    // going (itself or an object above it is queued for destruction) is replaced where it
    // stood rather than handed out.
    engine::GameObject* GetPooledObject(ObjectName name);
    // Active, at world zero with no rotation, parent unchanged.
    engine::GameObject* SpawnObject(ObjectName name);
    // Active, under `parent`, at the parent's world position and rotation.
    engine::GameObject* SpawnObject(ObjectName name, engine::Transform& parent);
    // Active; re-parented under `parent` when one is given (keeping its world
    // placement), then placed at `position` (local when isLocalPos, else world) with
    // world rotation `rotation`.
    engine::GameObject* SpawnObject(ObjectName name, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, engine::Transform* parent, bool isLocalPos);
    // Deactivates every copy and parents it back under the pool, so copies that were
    // placed under a level survive the level's destruction; then trims the pool to its
    // amounts (TrimToAmounts). The level calls it as it is disposed.
    void DeSpawnAllPooledObjects();
    // Brings every item that grew past its AmountToPool back to it: copies in use stay
    // and count towards the amount, the first inactive copies in list order fill the
    // rest, and the inactive copies past it are destroyed (at the end of the frame, as
    // GameObject::Destroy does). Copies that are gone or going leave the list. The
    // remaining copies keep their order, so the pool hands them out as before.
    void TrimToAmounts();
    // Grows the item of `name` to at least `count` copies (new ones inactive under the
    // pool), for a load known to need more than the item's start amount, until the next
    // trim.
    void Reserve(ObjectName name, std::size_t count);

    const std::vector<ObjectPoolItem>& Items() const { return _objectPoolItems; }

    void Awake() override;
    void OnDestroy() override;

private:
    class Slot;
    friend class Slot;

    // What the pool keeps of an item beside its copies.
    struct ItemState {
        // One bit per copy: set when the copy may be inactive (it was disabled since it
        // was last enabled). Walking the set bits in order finds the first inactive copy
        // without touching the copies in use, which a crowd of thousands would make a
        // long walk on every spawn.
        std::vector<std::uint64_t> candidates;
        // With RestartParticles: the particle systems of a new copy once it was switched
        // off after building (the play it made on waking is over and cleared), in
        // GetComponentsInChildren order.
        std::vector<engine::ParticleSystem> pristine;
        bool captured = false;
    };

    engine::GameObject* CreateCopy(std::size_t itemIndex);
    // Gives a new copy its slot component and marks it a candidate.
    void Track(engine::GameObject& copy, std::size_t itemIndex, std::size_t copyIndex);
    void SetCandidate(std::size_t itemIndex, std::size_t copyIndex, bool candidate);
    // The copy or an object above it, up to the pool, is queued for destruction.
    bool Going(const engine::GameObject& copy) const;
    // A copy that leaves the list stops reporting to the pool.
    static void Release(engine::GameObject& copy);
    // Sets a copy about to be handed out back to a new copy's particle systems.
    void RestartParticles(std::size_t itemIndex, engine::GameObject& copy);
    std::vector<engine::ParticleEmitter*>& EmittersOf(engine::GameObject& copy);

    std::vector<ObjectPoolItem> _objectPoolItems;
    std::vector<ItemState> _states;
    std::vector<engine::ParticleEmitter*> _emitters;  // scratch, keeps its capacity
    tavlo::TavLog _log{"ObjectPoolController", tavlo::DebugLevels::Warning};
    static inline engine::Ref<ObjectPoolController> _instance;
};

}  // namespace chef
