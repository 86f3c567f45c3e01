#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PathAgent.h"

namespace engine {

namespace {

constexpr float kSkin = 1e-4f;         // world units left between a slid circle and the surface
constexpr int kMaxSubSteps = 64;       // per MoveCircle; longer moves take longer sub-steps
constexpr int kResolveIterations = 4;  // pushes out per sub-step (corners need two)

std::uint8_t LayerIndex(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount ? static_cast<std::uint8_t>(layer) : 0;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Two agents on the same spot need some direction to part in: derive one from
// the pair so that a stacked crowd fans out the same way on every run.
Vector2 PartingDirection(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u) * 40503u;
    const float angle = static_cast<float>(h % 3600u) * (2.0f * glm::pi<float>() / 3600.0f);
    return {std::cos(angle), std::sin(angle)};
}

// Asks for the cache lines of an object's layer and transform, a few objects before
// they are read: a crowd's objects lie scattered on the heap, and walking them one
// dependent miss at a time is most of what a sync of every collider costs. Only the
// lines that are read: the memory system keeps few misses in flight, and a prefetch
// waits for a free one.
void PrefetchObject(const GameObject* object) {
    __builtin_prefetch(object);
    object->GetTransform().PrefetchAll();
}

// A component's own fields come after the base class's line, and its slot in the
// slab need not start a line: ask for every line it may cover.
void PrefetchComponent(const void* component, std::size_t size) {
    const char* p = static_cast<const char*>(component);
    for (std::size_t offset = 0; offset < size + 63; offset += 64) __builtin_prefetch(p + offset);
}

// The largest collider: any of them fits in its lines.
constexpr std::size_t kColliderSize = std::max({sizeof(SphereCollider), sizeof(CapsuleCollider), sizeof(BoxCollider)});

constexpr std::uint32_t kPrefetchAhead = 8;

}  // namespace

// Removes the part of an agent's velocity that runs along `direction` (unit, ground plane).
void PhysicsWorld::DampToward(Vector2& velocity, Vector2 direction) {
    const float along = glm::dot(velocity, direction);
    if (along > 0) velocity -= direction * along;
}

PhysicsWorld::PhysicsWorld(World& world, const PhysicsSettings& settings)
    : _world(world),
      _cellSize(settings.cellSize > 0 ? settings.cellSize : 2.0f),
      _separationStrength(std::clamp(settings.separationStrength, 0.0f, 1.0f)),
      _grids{SpatialGrid(_cellSize, settings.bucketBits - 3), SpatialGrid(_cellSize, settings.bucketBits - 1),
             SpatialGrid(_cellSize, settings.bucketBits)} {
    assert(_current == nullptr && "only one PhysicsWorld may exist at a time");
    std::fill(std::begin(_collides), std::end(_collides), ~0u);
    _current = this;
    _bodies.reserve(1024);
    _cells.reserve(1024);
    _matrices.reserve(1024);
    _pairs.reserve(1024);
    _newPairs.reserve(1024);
    _events.reserve(256);
    _candidates.reserve(64);
    world.AddSystem(this);

    std::vector<Collider*> colliders;
    world.FindObjectsOfType(colliders);
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled()) Add(*c);
    std::vector<PathAgent*> agents;
    world.FindObjectsOfType(agents);
    for (PathAgent* a : agents)
        if (a->IsActiveAndEnabled()) AddAgent(*a);
}

PhysicsWorld::~PhysicsWorld() {
    for (Body& b : _bodies)
        if (b.alive) b.collider->_physics = nullptr;
    for (AgentRecord& r : _agents)
        if (r.alive) r.agent->_physics = nullptr;
    if (World::Current() == &_world) _world.RemoveSystem(this);
    if (_current == this) _current = nullptr;
}

// ---- settings ----

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        _collides[layerA] &= ~bitB;
        _collides[layerB] &= ~bitA;
    } else {
        _collides[layerA] |= bitB;
        _collides[layerB] |= bitA;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return !Collides(layerA, layerB);
}

int PhysicsWorld::CollisionMask(int layer) const {
    return ValidLayer(layer) ? static_cast<int>(_collides[layer]) : 0;
}

void PhysicsWorld::SetLayerSeparating(int layer, bool separating) {
    if (!ValidLayer(layer)) return;
    if (separating)
        _separatingLayers |= 1u << layer;
    else
        _separatingLayers &= ~(1u << layer);
}

bool PhysicsWorld::IsLayerSeparating(int layer) const { return ValidLayer(layer) && Separating(layer); }

void PhysicsWorld::SetSeparationStrength(float fraction) { _separationStrength = std::clamp(fraction, 0.0f, 1.0f); }

void PhysicsWorld::SetCellSize(float cellSize) {
    assert(cellSize > 0);
    if (!(cellSize > 0)) return;
    _cellSize = cellSize;
    for (SpatialGrid& g : _grids) g.Reset(cellSize);
    std::fill(&_layerCounts[0][0], &_layerCounts[0][0] + kGridCount * LayerMask::kLayerCount, 0u);
    std::fill(std::begin(_layersIn), std::end(_layersIn), 0u);
    std::fill(std::begin(_movingTriggers), std::end(_movingTriggers), 0u);
    for (std::uint32_t i = 0; i < _bodies.size(); ++i) {
        if (!_bodies[i].alive) continue;
        _cells[i] = {};
        SyncBody(i);
    }
}

// ---- membership ----

void PhysicsWorld::Add(Collider& collider) {
    if (collider._physics) return;
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_bodies.size());
        _bodies.emplace_back();
        _cells.emplace_back();
        _matrices.emplace_back(1.0f);
        _bodyAgent.push_back(kNoSlot);
    }
    Body& b = _bodies[slot];
    b = Body{};
    b.collider = &collider;
    b.object = &collider.GetGameObject();
    b.alive = true;
    _cells[slot] = {};
    collider._physics = this;
    collider._slot = slot;
    SyncBody(slot);
    if (CharacterMover* mover = collider.AsMover()) _movers.push_back(mover);
    // An agent on the same object is placed as this collider is read (either may join first).
    for (const auto& component : b.object->Components())
        if (auto* agent = dynamic_cast<PathAgent*>(component.get()); agent && agent->_physics == this) {
            if (_agents[agent->_slot].body == kNoSlot) LinkAgentBody(agent->_slot, slot);
            break;
        }
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._physics != this) return;
    const std::uint32_t slot = collider._slot;
    Body& b = _bodies[slot];
    Unfile(slot);
    if (_bodyAgent[slot] != kNoSlot) UnlinkAgentBody(_bodyAgent[slot]);
    b.alive = false;
    b.collider = nullptr;
    _pendingFree.push_back(slot);
    // Compared as colliders: this also runs from ~Collider, where AsMover() no longer answers.
    std::erase_if(_movers, [&](CharacterMover* m) { return static_cast<Collider*>(m) == &collider; });
    collider._physics = nullptr;
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (collider._physics == this) SyncBody(collider._slot);
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component))
        Remove(*collider);
    else if (auto* agent = dynamic_cast<PathAgent*>(&component))
        RemoveAgent(*agent);
}

void PhysicsWorld::AddAgent(PathAgent& agent) {
    if (agent._physics) return;
    std::uint32_t slot;
    if (!_freeAgentSlots.empty()) {
        slot = _freeAgentSlots.back();
        _freeAgentSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_agents.size());
        _agents.emplace_back();
        _agentHot.emplace_back();
        _agentClear.emplace_back();
    }
    AgentRecord& r = _agents[slot];
    r = AgentRecord{};
    _agentClear[slot] = ClearArea{};
    r.agent = &agent;
    r.object = &agent.GetGameObject();
    r.alive = true;
    r.velocity = Flat(agent._velocity);
    agent._physics = this;
    agent._slot = slot;
    RecordAgent(r, slot);
    for (const auto& component : agent.GetGameObject().Components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->_physics == this) {
            LinkAgentBody(slot, collider->_slot);
            break;
        }
}

void PhysicsWorld::RemoveAgent(PathAgent& agent) {
    if (agent._physics != this) return;
    const std::uint32_t slot = agent._slot;
    AgentRecord& r = _agents[slot];
    if (r.body != kNoSlot) UnlinkAgentBody(slot);
    r = AgentRecord{};
    _agentHot[slot] = AgentHot{};
    _freeAgentSlots.push_back(slot);
    agent._physics = nullptr;
}

void PhysicsWorld::LinkAgentBody(std::uint32_t agentSlot, std::uint32_t bodySlot) {
    _agents[agentSlot].body = bodySlot;
    _bodyAgent[bodySlot] = agentSlot;
}

void PhysicsWorld::UnlinkAgentBody(std::uint32_t agentSlot) {
    std::uint32_t& body = _agents[agentSlot].body;
    _bodyAgent[body] = kNoSlot;
    body = kNoSlot;
}

void PhysicsWorld::RecordAgent(AgentRecord& r, std::uint32_t slot) {
    RecordAgentAt(r, slot, r.agent->GetTransform().Position());
}

void PhysicsWorld::RecordAgentAt(AgentRecord& r, std::uint32_t slot, const Vector3& position) {
    r.position = Flat(position);
    r.height = position.y;
    r.radius = r.agent->Radius();
    r.top = r.agent->Height();
    r.layer = LayerIndex(r.object->Layer());
    _agentHot[slot] = AgentHot{r.position, r.radius, r.layer, Separating(r.layer)};
}

std::uint32_t PhysicsWorld::NextStamp() {
    if (++_stamp == 0) {
        for (Body& b : _bodies) b.stamp = 0;
        _stamp = 1;
    }
    return _stamp;
}

// ---- shapes and grid cells ----

void PhysicsWorld::SyncBody(std::uint32_t slot, bool force) {
    Body& b = _bodies[slot];
    Collider& c = *b.collider;
    const Matrix4& m = b.object->GetTransform().LocalToWorldMatrix();
    // A change of the static or trigger flag re-reads the collider by force; otherwise
    // the flags filed last are current and the collider's own lines need not be read.
    const std::uint8_t kinds =
        force ? static_cast<std::uint8_t>((c._isStatic ? kStaticBit : 0) | (c._isTrigger ? kTriggerBit : 0))
              : static_cast<std::uint8_t>(b.bits & (kStaticBit | kTriggerBit));
    const auto bits = static_cast<std::uint8_t>(LayerIndex(b.object->Layer()) | kinds);
    // Comparing the matrix is cheaper than rebuilding the shape, and most level
    // geometry and pickups do not move from one step to the next.
    if (!force && bits == b.bits && std::memcmp(&m, &_matrices[slot], sizeof(Matrix4)) == 0) return;
    _matrices[slot] = m;
    c.ComputeShape(m, b.shape);
    Vector2 lo, hi;
    b.shape.Bounds(lo, hi);
    const std::uint8_t grid = GridOf(bits);
    const CellRange cells = _grids[grid].EntryRange(lo, hi);
    CellRange& filed = _cells[slot];
    if (!filed.Empty() && grid == b.grid && bits == b.bits) {
        _grids[grid].Update(slot, filed, bits, cells, bits);
        SolidStaticsChanged(grid);
        filed = cells;
        return;
    }
    Unfile(slot);
    File(slot, grid, cells, bits);
}

void PhysicsWorld::File(std::uint32_t slot, std::uint8_t grid, const CellRange& cells, std::uint8_t bits) {
    Body& b = _bodies[slot];
    _grids[grid].Insert(slot, cells, bits);
    SolidStaticsChanged(grid);
    _cells[slot] = cells;
    b.grid = grid;
    b.bits = bits;
    if (_layerCounts[grid][bits & kLayerBits]++ == 0) _layersIn[grid] |= 1u << (bits & kLayerBits);
    if (grid == kMoving && (bits & kTriggerBit)) ++_movingTriggers[bits & kLayerBits];
}

void PhysicsWorld::Unfile(std::uint32_t slot) {
    Body& b = _bodies[slot];
    CellRange& filed = _cells[slot];
    if (filed.Empty()) return;
    _grids[b.grid].Remove(slot, filed, b.bits);
    SolidStaticsChanged(b.grid);
    filed = {};
    const int layer = b.bits & kLayerBits;
    if (--_layerCounts[b.grid][layer] == 0) _layersIn[b.grid] &= ~(1u << layer);
    if (b.grid == kMoving && (b.bits & kTriggerBit)) --_movingTriggers[layer];
}

void PhysicsWorld::SyncTransforms() {
    const auto n = static_cast<std::uint32_t>(_bodies.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) {
            const Body& ahead = _bodies[i + kPrefetchAhead];
            if (ahead.alive) {
                PrefetchComponent(ahead.collider, kColliderSize);
                PrefetchObject(ahead.object);
            }
        }
        if (!_bodies[i].alive) continue;
        // An agent's push from this step's separation is written here, with its collider's
        // read, so that separation need not walk the agents' objects once more.
        if (const std::uint32_t agent = _bodyAgent[i]; agent != kNoSlot) {
            AgentRecord& a = _agents[agent];
            if (a.push.x != 0 || a.push.y != 0) {
                a.object->GetTransform().SetPosition(Vector3{a.position.x, a.height, a.position.y});
                a.push = {0, 0};
            }
        }
        SyncBody(i, false);
    }
}

// ---- queries ----

template <class Emit>
void PhysicsWorld::QuerySphere(const Vector3& center, float radius, int layerMask, QueryTriggers triggers,
                               Emit&& emit) {
    if (!(radius >= 0)) return;
    const GroundShape query = GroundShape::Circle(Flat(center), radius, center.y - radius, center.y + radius);
    const Vector2 extent{radius, radius};
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    const bool skipTriggers = triggers == QueryTriggers::Ignore;
    const std::uint32_t stamp = NextStamp();
    bool full = false;
    for (int g = 0; g < kGridCount && !full; ++g) {
        if (!(_layersIn[g] & mask) || (skipTriggers && g == kTriggerStatics)) continue;
        const SpatialGrid& grid = _grids[g];
        grid.Query(grid.QueryRange(query.center - extent, query.center + extent), [&](std::uint32_t id, bool shared,
                                                                                   std::uint8_t bits) {
            if (full || !((mask >> (bits & kLayerBits)) & 1u)) return;
            if (skipTriggers && (bits & kTriggerBit)) return;
            Body& b = _bodies[id];
            if (shared) {
                if (b.stamp == stamp) return;
                b.stamp = stamp;
            }
            if (Overlaps(query, b.shape)) full = !emit(b.collider);
        });
    }
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out,
                                QueryTriggers triggers) {
    out.clear();
    QuerySphere(center, radius, layerMask, triggers, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                        int layerMask, QueryTriggers triggers) {
    std::size_t count = 0;
    if (results.empty()) return 0;
    QuerySphere(center, radius, layerMask, triggers, [&](Collider* c) {
        results[count++] = c;
        return count < results.size();
    });
    return static_cast<int>(count);
}

MoveResult PhysicsWorld::MoveCircle(Vector2 from, Vector2 delta, float radius, float yMin, float yMax, int layer,
                                    const Collider* ignore) {
    return MoveCircleNear(from, delta, radius, yMin, yMax, layer, ignore, nullptr);
}

MoveResult PhysicsWorld::MoveAgentCircle(std::uint32_t agentSlot, Vector2 from, Vector2 delta, float radius,
                                         float yMin, float yMax, int layer) {
    return MoveCircleNear(from, delta, radius, yMin, yMax, layer, nullptr, &_agentClear[agentSlot]);
}

MoveResult PhysicsWorld::MoveCircleNear(Vector2 from, Vector2 delta, float radius, float yMin, float yMax, int layer,
                                        const Collider* ignore, ClearArea* clear) {
    // How far beyond a move the search looks when it may remember a clear area: most of
    // a crowd walks far from any obstacle, and then its next dozen moves search nothing.
    constexpr float kClearMargin = 1.0f;
    MoveResult result;
    result.position = from + delta;
    if (!(radius > 0)) radius = 0.01f;
    const Vector2 to = from + delta;
    const Vector2 margin{radius + kSkin, radius + kSkin};
    const Vector2 lo = glm::min(from, to) - margin;
    const Vector2 hi = glm::max(from, to) + margin;
    const std::uint32_t mask = _collides[LayerIndex(layer)];
    if (!(_layersIn[kSolidStatics] & mask)) return result;
    if (clear && clear->epoch == _solidEpoch && clear->mask == mask && yMin >= clear->yMin && yMax <= clear->yMax &&
        lo.x >= clear->lo.x && lo.y >= clear->lo.y && hi.x <= clear->hi.x && hi.y <= clear->hi.y)
        return result;
    const Vector2 margin2 = clear ? Vector2{kClearMargin, kClearMargin} : Vector2{0, 0};
    const Vector2 searchLo = lo - margin2, searchHi = hi + margin2;
    const SpatialGrid& grid = _grids[kSolidStatics];
    const std::uint32_t stamp = NextStamp();

    _candidates.clear();
    bool near = false;  // something within the search's margin, outside the move's own box
    grid.Query(grid.QueryRange(searchLo, searchHi), [&](std::uint32_t id, bool shared, std::uint8_t bits) {
        if (!((mask >> (bits & kLayerBits)) & 1u)) return;
        Body& b = _bodies[id];
        if (shared) {
            if (b.stamp == stamp) return;
            b.stamp = stamp;
        }
        if (b.collider == ignore) return;
        if (!(b.shape.yMax > yMin && b.shape.yMin < yMax)) return;
        Vector2 bl, bh;
        b.shape.Bounds(bl, bh);
        if (bh.x < searchLo.x || bh.y < searchLo.y || bl.x > searchHi.x || bl.y > searchHi.y) return;
        if (bh.x < lo.x || bh.y < lo.y || bl.x > hi.x || bl.y > hi.y) {
            near = true;
            return;
        }
        _candidates.push_back(id);
    });
    if (_candidates.empty()) {
        if (clear && !near) *clear = {searchLo, searchHi, yMin, yMax, mask, _solidEpoch};
        return result;
    }

    const float length = glm::length(delta);
    const float maxStep = std::max(radius * 0.5f, 0.01f);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, kMaxSubSteps);
    Vector2 step = delta / static_cast<float>(steps);
    Vector2 p = from;
    for (int s = 0; s < steps; ++s) {
        p += step;
        for (int iteration = 0; iteration < kResolveIterations; ++iteration) {
            float deepest = 0;
            Vector2 normal{0, 0};
            for (std::uint32_t id : _candidates) {
                Vector2 n;
                float depth;
                if (CirclePenetration(_bodies[id].shape, p, radius, n, depth) && depth > deepest) {
                    deepest = depth;
                    normal = n;
                }
            }
            if (deepest <= 0) break;
            p += normal * (deepest + kSkin);
            result.blocked = true;
            result.normal = normal;
            // Keep only the part of the remaining motion that runs along the surface.
            const float into = glm::dot(step, normal);
            if (into < 0) step -= normal * into;
        }
    }
    result.position = p;
    return result;
}

// ---- the step ----

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    StepAgents(fixedDeltaTime);
    Separate();
    SyncTransforms();
    FindContacts();
    Dispatch();
}

void PhysicsWorld::StepAgents(float dt) {
    const auto n = static_cast<std::uint32_t>(_agents.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        // The agent component a little earlier than its object: it is read first.
        if (i + 2 * kPrefetchAhead < n && _agents[i + 2 * kPrefetchAhead].alive)
            PrefetchComponent(_agents[i + 2 * kPrefetchAhead].agent, sizeof(PathAgent));
        if (i + kPrefetchAhead < n && _agents[i + kPrefetchAhead].alive)
            PrefetchObject(_agents[i + kPrefetchAhead].object);
        AgentRecord& r = _agents[i];
        if (!r.alive) continue;
        PathAgent& agent = *r.agent;
        agent._velocity.x = r.velocity.x;
        agent._velocity.z = r.velocity.y;
        RecordAgentAt(r, i, agent.Step(dt, *this));
        r.velocity = Flat(agent._velocity);
    }
}

void PhysicsWorld::Separate() {
    if (_separatingLayers == 0 || _separationStrength <= 0) return;
    const float k = _separationStrength;
    // This step's table of the separating agents, in order of their slots within each cell.
    _crowd.Begin(_cellSize);
    for (std::uint32_t i = 0; i < _agentHot.size(); ++i) {
        const AgentHot& h = _agentHot[i];
        if (h.separating) _crowd.Add(i, h.position, h.radius, h.layer);
    }
    _crowd.Finish();
    const std::uint32_t count = _crowd.Count();
    if (count == 0) return;
    _crowdMotion.resize(count);
    for (std::uint32_t m = 0; m < count; ++m) _crowdMotion[m] = {{0, 0}, _agents[_crowd[m].id].velocity};

    bool pushed = false;
    _crowd.ForEachPair([&](std::uint32_t ia, std::uint32_t ib) {
        const CrowdTable::Member& a = _crowd[ia];
        const CrowdTable::Member& b = _crowd[ib];
        const Vector2 d = b.position - a.position;
        const float reach = a.radius + b.radius;
        const float dist2 = glm::dot(d, d);
        if (dist2 >= reach * reach || !Collides(static_cast<int>(a.tag), static_cast<int>(b.tag))) return;
        const float dist = std::sqrt(dist2);
        const Vector2 dir = dist > 1e-5f ? d / dist : PartingDirection(a.id, b.id);
        const Vector2 share = dir * ((reach - dist) * k * 0.5f);
        CrowdMotion& ma = _crowdMotion[ia];
        CrowdMotion& mb = _crowdMotion[ib];
        ma.push -= share;
        mb.push += share;
        // Bumping into each other costs them the speed they had toward each other,
        // so a crowd pressing on a target packs loosely instead of squeezing together.
        DampToward(ma.velocity, dir);
        DampToward(mb.velocity, -dir);
        pushed = true;
    });

    for (CharacterMover* mover : _movers) {
        if (mover->AttachedWorld() != this) continue;
        const Body& m = _bodies[mover->_slot];
        const int moverLayer = m.Layer();
        if (!Separating(moverLayer)) continue;
        const Vector2 c = m.shape.center;
        const float r = m.shape.Radius();
        const bool pushable = mover->Pushable();
        Vector2 moverPush{0, 0};
        _crowd.ForEachNear(c, r, [&](std::uint32_t ib) {
            const CrowdTable::Member& b = _crowd[ib];
            if (!Collides(moverLayer, static_cast<int>(b.tag))) return;
            const Vector2 d = b.position - c;
            const float reach = r + b.radius;
            const float dist2 = glm::dot(d, d);
            if (dist2 >= reach * reach) return;
            if (_agents[b.id].object == &mover->GetGameObject()) return;
            const float dist = std::sqrt(dist2);
            const Vector2 dir = dist > 1e-5f ? d / dist : PartingDirection(mover->_slot, b.id);
            const float amount = (reach - dist) * k;
            CrowdMotion& mb = _crowdMotion[ib];
            if (pushable) {
                mb.push += dir * (amount * 0.5f);
                moverPush -= dir * (amount * 0.5f);
            } else {
                mb.push += dir * amount;
            }
            DampToward(mb.velocity, -dir);
            pushed = true;
        });
        if (moverPush != Vector2{0, 0}) mover->Slide(*this, moverPush);
    }

    if (!pushed) return;
    for (std::uint32_t m = 0; m < count; ++m) {
        const std::uint32_t slot = _crowd[m].id;
        AgentRecord& a = _agents[slot];
        const CrowdMotion& motion = _crowdMotion[m];
        a.velocity = motion.velocity;
        if (motion.push.x == 0 && motion.push.y == 0) continue;
        // Pushes slide along walls like any other move, so nobody is shoved through one.
        const MoveResult moved = MoveAgentCircle(slot, a.position, motion.push, a.radius,
                                                 a.height + PathAgent::kClimbHeight, a.height + a.top, a.layer);
        a.position = moved.position;
        _agentHot[slot].position = moved.position;
        // An agent with a collider is placed when its collider is read; the push stays set until then.
        if (a.body != kNoSlot)
            a.push = motion.push;
        else
            a.object->GetTransform().SetPosition(Vector3{moved.position.x, a.height, moved.position.y});
    }
}

void PhysicsWorld::FindContacts() {
    _newPairs.clear();
    // Two moving triggers are met by the one whose layer has fewer moving triggers
    // (the lower layer on a tie, the lower slot within a layer): a thousand pickups
    // that only the hero's reach can touch then leave the search to the reach.
    // Per layer, the layers of moving triggers that its own triggers search for, and
    // the layers that hold moving solids.
    std::uint32_t triggerLayers = 0, solidLayers = 0;
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (_movingTriggers[layer] > 0) triggerLayers |= 1u << layer;
        if (_layerCounts[kMoving][layer] > _movingTriggers[layer]) solidLayers |= 1u << layer;
    }
    std::uint32_t meets[LayerMask::kLayerCount];
    for (int la = 0; la < LayerMask::kLayerCount; ++la) {
        meets[la] = 0;
        if (!((triggerLayers >> la) & 1u)) continue;
        for (int lb = 0; lb < LayerMask::kLayerCount; ++lb) {
            if (!((triggerLayers >> lb) & 1u)) continue;
            const std::uint32_t na = _movingTriggers[la], nb = _movingTriggers[lb];
            if (na < nb || (na == nb && la <= lb)) meets[la] |= 1u << lb;
        }
    }
    const auto count = static_cast<std::uint32_t>(_bodies.size());
    for (std::uint32_t a = 0; a < count; ++a) {
        Body& A = _bodies[a];
        if (!A.alive || A.IsStatic()) continue;
        const std::uint32_t stamp = NextStamp();
        const int layer = A.Layer();
        const std::uint32_t mask = _collides[layer];
        const bool trigger = A.IsTrigger();
        Vector2 lo, hi;
        A.shape.Bounds(lo, hi);
        auto visit = [&](std::uint32_t id, bool shared, std::uint8_t bits) {
            const int other = bits & kLayerBits;
            if (!((mask >> other) & 1u)) return;
            if ((bits & (kStaticBit | kTriggerBit)) == kTriggerBit) {
                // Two moving triggers: from one side only (this also leaves out A itself).
                if (other == layer ? id <= a : !((meets[layer] >> other) & 1u)) return;
            }
            Body& B = _bodies[id];
            if (shared) {
                if (B.stamp == stamp) return;
                B.stamp = stamp;
            }
            if (Overlaps(A.shape, B.shape)) _newPairs.push_back(PairKey(a, id));
        };
        auto search = [&](GridKind kind, std::uint32_t layers) {
            if (_layersIn[kind] & layers) _grids[kind].Query(_grids[kind].QueryRange(lo, hi), visit);
        };
        // Each pair is looked for from one side only: a moving trigger finds
        // everything it can touch (other moving triggers as above); a moving solid
        // finds only the static triggers (moving triggers find it).
        search(kTriggerStatics, mask);
        if (trigger) {
            search(kSolidStatics, mask);
            search(kMoving, mask & (solidLayers | meets[layer]));
        }
    }
    std::sort(_newPairs.begin(), _newPairs.end());

    // Compare with the last step: new keys enter, vanished keys exit unless a
    // collider left the world (its slot is dead then, and the contact ends silently).
    _events.clear();
    auto addEvent = [&](std::uint64_t key, bool enter) {
        const auto a = static_cast<std::uint32_t>(key >> 32);
        const auto b = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
        if (!_bodies[a].alive || !_bodies[b].alive) return;
        _events.push_back({a, b, Ref<Collider>(_bodies[a].collider), Ref<Collider>(_bodies[b].collider), enter});
    };
    std::size_t i = 0, j = 0;
    while (i < _newPairs.size() || j < _pairs.size()) {
        if (j == _pairs.size() || (i < _newPairs.size() && _newPairs[i] < _pairs[j])) {
            addEvent(_newPairs[i++], true);
        } else if (i == _newPairs.size() || _pairs[j] < _newPairs[i]) {
            addEvent(_pairs[j++], false);
        } else {
            ++i;
            ++j;
        }
    }
    _pairs.swap(_newPairs);
    for (std::uint32_t slot : _pendingFree) _freeSlots.push_back(slot);
    _pendingFree.clear();
}

bool PhysicsWorld::IsLive(std::uint32_t slot, const Ref<Collider>& ref) const {
    const Collider* c = ref.Get();
    return c && slot < _bodies.size() && _bodies[slot].alive && _bodies[slot].collider == c;
}

void PhysicsWorld::Send(Collider& self, std::uint32_t selfSlot, const Ref<Collider>& selfRef, Collider& other,
                        std::uint32_t otherSlot, const Ref<Collider>& otherRef, bool enter) {
    GameObject& object = self.GetGameObject();
    for (std::size_t i = 0;; ++i) {
        // A callback may have deactivated or destroyed either side: then the contact says no more.
        if (!IsLive(selfSlot, selfRef) || !IsLive(otherSlot, otherRef)) return;
        const auto& components = object.Components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}

void PhysicsWorld::Dispatch() {
    for (std::size_t k = 0; k < _events.size(); ++k) {
        const ContactEvent& e = _events[k];
        if (!IsLive(e.a, e.colliderA) || !IsLive(e.b, e.colliderB)) continue;
        Collider& a = *e.colliderA.Get();
        Collider& b = *e.colliderB.Get();
        Send(a, e.a, e.colliderA, b, e.b, e.colliderB, e.enter);
        if (!IsLive(e.a, e.colliderA) || !IsLive(e.b, e.colliderB)) continue;
        Send(b, e.b, e.colliderB, a, e.a, e.colliderA, e.enter);
    }
}

}  // namespace engine
