#pragma once
// The physics of the ground plane, driven by the World as a system in every
// fixed step:
//   1. path agents steer toward their destinations, sliding along static geometry
//   2. soft separation pushes overlapping agents (and movers) on separating layers
//      apart by a fraction of their overlap, each push sliding along walls; the
//      crowd is sorted by cell for it afresh in every step (see CrowdTable)
//   3. every collider's footprint is read from its transform (skipped when its
//      world matrix did not change); grid cells are re-filed only when they change.
//      An agent pushed in step 2 is moved as its collider is read, so that the
//      agents' scattered objects are walked once for both
//   4. trigger contacts are found and compared with the previous step's, then
//      OnTriggerEnter / OnTriggerExit run on the enabled components of both objects
//
// Callbacks run in a fixed order, by the colliders' slots in this world (given out
// in order of joining, the slots of colliders that left being reused), the lower
// slot of a contact hearing first: the same scene run twice reports the same sequence.
//
// Contacts: a pair counts when at least one of the two is a trigger, at least one
// is not static, their layers collide in the matrix, and their footprints overlap
// (see GroundShape.h). A collider that is disabled, deactivated or destroyed
// leaves the world and its contacts end silently: neither side gets
// OnTriggerExit, the way the common engines behave; if it comes back while still
// overlapping, both sides get OnTriggerEnter again. Callbacks may deactivate or
// destroy anything: contacts are collected first and each call is made only if
// both colliders are still in the world.
//
// Positions changed by game code are seen at the next physics step (or at once
// after SyncTransforms); CharacterMover::Move updates its own collider at once.
// After warm-up a step allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CrowdTable.h"
#include "engine/physics/GroundShape.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SpatialGrid.h"

namespace engine {

class Collider;
class CharacterMover;
class PathAgent;

struct PhysicsSettings {
    float cellSize = 2.0f;            // world units per grid cell
    float separationStrength = 0.5f;  // fraction of an agents' overlap removed per fixed step
    int bucketBits = 13;              // 2^bits buckets (64 bytes each) for moving colliders; see SpatialGrid
};

// Whether overlap queries report triggers.
enum class QueryTriggers { Collide, Ignore };

// Where a circle slid to, and the last surface that stopped it.
struct MoveResult {
    Vector2 position{0, 0};  // (x, z)
    Vector2 normal{0, 0};    // unit, pointing away from the obstacle; zero when nothing was hit
    bool blocked = false;
};

class PhysicsWorld final : public WorldSystem {
public:
    // Registers itself with `world` and adopts the colliders and agents already in it.
    explicit PhysicsWorld(World& world, const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live physics world (at most one), or null.
    static PhysicsWorld* Current() { return _current; }
    World& GetWorld() const { return _world; }

    // The 32x32 collision matrix; every pair of layers collides at first.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Mask of the layers that collide with `layer`.
    int CollisionMask(int layer) const;

    // Agents and movers on separating layers keep apart (when their layers collide).
    void SetLayerSeparating(int layer, bool separating);
    bool IsLayerSeparating(int layer) const;
    float SeparationStrength() const { return _separationStrength; }
    void SetSeparationStrength(float fraction);

    float CellSize() const { return _cellSize; }
    // Re-files every collider and agent: a cost to pay once, at set-up.
    void SetCellSize(float cellSize);

    // Colliders on `layerMask` whose footprint meets the sphere: its circle on the
    // ground and its vertical range. `out` is cleared first and keeps its capacity;
    // returns the count. The pointers are valid until a collider leaves the world.
    int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out,
                      QueryTriggers triggers = QueryTriggers::Collide);
    // As OverlapSphere, writing at most results.size() colliders; returns how many it wrote.
    int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                              int layerMask = LayerMask::kEverything, QueryTriggers triggers = QueryTriggers::Collide);

    // Reads every collider's transform now (also done at the start of each step's contact pass).
    void SyncTransforms();

    // Slides a circle (ground centre, radius) by `delta` along the solid static
    // colliders whose layers collide with `layer` and whose vertical range overlaps
    // (yMin, yMax). Moves are split into steps of at most half the radius so that
    // thin walls are not crossed. `ignore` is left out of the obstacles.
    MoveResult MoveCircle(Vector2 from, Vector2 delta, float radius, float yMin, float yMax, int layer,
                          const Collider* ignore = nullptr);

    std::size_t ColliderCount() const { return _bodies.size() - _freeSlots.size() - _pendingFree.size(); }
    std::size_t AgentCount() const { return _agents.size() - _freeAgentSlots.size(); }
    // Trigger contacts that held after the last step.
    std::size_t ContactCount() const { return _pairs.size(); }

    void FixedStep(float fixedDeltaTime) override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class Collider;
    friend class PathAgent;
    friend class CharacterMover;

    // Level geometry, static triggers and everything that moves live in separate
    // grids: movement only searches the first, and a moving solid only the second.
    enum GridKind : std::uint8_t { kSolidStatics, kTriggerStatics, kMoving, kGridCount };

    // The bits filed with each collider in its grid: its layer and kind.
    static constexpr std::uint8_t kLayerBits = 0x1F;
    static constexpr std::uint8_t kStaticBit = 0x20;
    static constexpr std::uint8_t kTriggerBit = 0x40;

    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    // What a query reads of each collider, one cache line apiece.
    struct alignas(64) Body {
        GroundShape shape;
        std::uint32_t stamp = 0;
        std::uint8_t bits = 0;  // as filed: layer | kStaticBit | kTriggerBit
        std::uint8_t grid = kMoving;
        bool alive = false;
        Collider* collider = nullptr;
        GameObject* object = nullptr;  // the collider's, so its transform is reached in one step

        int Layer() const { return bits & kLayerBits; }
        bool IsStatic() const { return (bits & kStaticBit) != 0; }
        bool IsTrigger() const { return (bits & kTriggerBit) != 0; }
    };

    struct alignas(64) AgentRecord {
        PathAgent* agent = nullptr;
        GameObject* object = nullptr;  // the agent's, reached without reading the agent
        Vector2 position{0, 0};
        float height = 0;        // world y of the agent's origin
        Vector2 velocity{0, 0};  // the agent's steering velocity, kept here between steps
        // Separation's push of this step, set until the sync pass writes the new position.
        Vector2 push{0, 0};
        float radius = 0;
        float top = 0;                 // the agent's height above its origin
        std::uint32_t body = kNoSlot;  // a collider on the agent's object: the sync pass places the agent
        std::uint8_t layer = 0;
        bool alive = false;
    };
    static_assert(sizeof(AgentRecord) == 64);

    // The part of an agent record that separation reads for every neighbour,
    // packed so that a whole crowd's worth stays in the first-level cache.
    struct AgentHot {
        Vector2 position{0, 0};
        float radius = 0;
        std::uint8_t layer = 0;
        bool separating = false;  // alive, on a separating layer (as of its last record)
    };

    struct ContactEvent {
        std::uint32_t a, b;
        Ref<Collider> colliderA, colliderB;
        bool enter;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Re-reads one collider (after a change of size, trigger or static flag, or a move).
    void Refresh(Collider& collider);
    void AddAgent(PathAgent& agent);
    void RemoveAgent(PathAgent& agent);

    // Reads a collider's transform again; unless forced, a collider whose world
    // matrix and layer did not change since the last read is left alone.
    void SyncBody(std::uint32_t slot, bool force = true);
    // Links an agent with the first collider of its object in this world (either may join first):
    // the sync pass then writes the agent's separation push as it reads that collider.
    void LinkAgentBody(std::uint32_t agentSlot, std::uint32_t bodySlot);
    void UnlinkAgentBody(std::uint32_t agentSlot);
    void File(std::uint32_t slot, std::uint8_t grid, const CellRange& cells, std::uint8_t bits);
    void Unfile(std::uint32_t slot);
    static std::uint8_t GridOf(std::uint8_t bits) {
        if (!(bits & kStaticBit)) return kMoving;
        return (bits & kTriggerBit) ? kTriggerStatics : kSolidStatics;
    }
    // Where an agent last found no solid static in its way, and for which layers and
    // heights: its moves inside that area need no search until the statics change.
    struct ClearArea {
        Vector2 lo{0, 0}, hi{-1, -1};
        float yMin = 0, yMax = 0;
        std::uint32_t mask = 0;
        std::uint32_t epoch = 0;  // of _solidEpoch; 0 never matches
    };
    // MoveCircle for an agent: remembers a clear area around the move in `clear`.
    MoveResult MoveAgentCircle(std::uint32_t agentSlot, Vector2 from, Vector2 delta, float radius, float yMin,
                               float yMax, int layer);
    MoveResult MoveCircleNear(Vector2 from, Vector2 delta, float radius, float yMin, float yMax, int layer,
                              const Collider* ignore, ClearArea* clear);
    void SolidStaticsChanged(std::uint8_t grid) {
        if (grid == kSolidStatics && ++_solidEpoch == 0) _solidEpoch = 1;
    }
    void StepAgents(float dt);
    void Separate();
    void FindContacts();
    void Dispatch();
    bool IsLive(std::uint32_t slot, const Ref<Collider>& ref) const;
    void Send(Collider& self, std::uint32_t selfSlot, const Ref<Collider>& selfRef, Collider& other,
              std::uint32_t otherSlot, const Ref<Collider>& otherRef, bool enter);
    void RecordAgent(AgentRecord& record, std::uint32_t slot);
    // Records an agent whose new world position is known without reading its transform.
    void RecordAgentAt(AgentRecord& record, std::uint32_t slot, const Vector3& position);
    static void DampToward(Vector2& velocity, Vector2 direction);
    std::uint32_t NextStamp();
    bool Collides(int layerA, int layerB) const { return (_collides[layerA] >> layerB) & 1u; }
    bool Separating(int layer) const { return (_separatingLayers >> layer) & 1u; }

    template <class Emit>
    void QuerySphere(const Vector3& center, float radius, int layerMask, QueryTriggers triggers, Emit&& emit);

    static inline PhysicsWorld* _current = nullptr;

    World& _world;
    float _cellSize;
    float _separationStrength;
    std::uint32_t _collides[LayerMask::kLayerCount];
    std::uint32_t _separatingLayers = 0;

    std::vector<Body> _bodies;
    std::vector<CellRange> _cells;    // per body slot: where its grid filed it
    std::vector<Matrix4> _matrices;   // per body slot: the world matrix its shape was read from
    std::vector<std::uint32_t> _freeSlots;
    // Slots of colliders that left since the last contact pass: freed only after it,
    // so a slot in the previous contact list always names the collider it named then.
    std::vector<std::uint32_t> _pendingFree;
    SpatialGrid _grids[kGridCount];
    // Per grid, how many colliders of each layer it holds, and the mask of those
    // layers: a query for layers a grid does not hold skips it.
    std::uint32_t _layerCounts[kGridCount][LayerMask::kLayerCount] = {};
    std::uint32_t _layersIn[kGridCount] = {};
    std::uint32_t _movingTriggers[LayerMask::kLayerCount] = {};  // per layer, the triggers in the moving grid

    std::vector<AgentRecord> _agents;
    std::vector<AgentHot> _agentHot;  // per agent slot
    std::vector<std::uint32_t> _bodyAgent;  // per body slot: the agent it places, or kNoSlot
    std::vector<std::uint32_t> _freeAgentSlots;
    // Separation's table of this step's separating agents, and per member its push and velocity.
    struct CrowdMotion {
        Vector2 push{0, 0};
        Vector2 velocity{0, 0};
    };
    CrowdTable _crowd;
    std::vector<CrowdMotion> _crowdMotion;
    std::vector<CharacterMover*> _movers;

    std::vector<std::uint64_t> _pairs;     // sorted contact keys of the last step
    std::vector<std::uint64_t> _newPairs;  // this step's, swapped in
    std::vector<ContactEvent> _events;
    std::vector<std::uint32_t> _candidates;  // MoveCircle scratch
    std::vector<ClearArea> _agentClear;      // per agent slot
    std::uint32_t _solidEpoch = 1;           // changes whenever a solid static is filed, moved or unfiled
    std::uint32_t _stamp = 0;
};

}  // namespace engine
