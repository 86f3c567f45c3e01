/*
 * Keeps copies of prefabs for each ObjectName and hands out inactive ones instead of building new
 * ones. Each copy carries a Slot that sets a bit in its item's candidate set when disabled and
 * clears it when enabled, so GetPooledObject can find a free copy without visiting those in use.
 * The bit is only a hint, and ActiveSelf decides. A copy's place in PooledObjects, its bit and its
 * Slot's index must agree, so code that moves or replaces copies has to update them together.
 * DeSpawnAllPooledObjects takes everything back and trims the surplus.
 */
#include "game/combat/ObjectPoolController.h"

#include <algorithm>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"

namespace chef {

using namespace engine;

// Indexed by the enum value, so the order must match ObjectName exactly. The spelling counts too:
// asset files name enemy kinds with these strings. The first 17 are the enemies, whose values also
// index CombatData::Enemies.
const std::array<std::string_view, kObjectNameCount> kObjectNames = {
    "Apple",        "Banana",
    "Broccoli",     "Carrot",
    "ChilliPepper", "Cucumber",
    "Eggplant",     "Lemon",
    "Mushroom",     "Orange",
    "Pear",         "Pineapple",
    "Potato",       "Pumpkin",
    "Strawberry",   "Tomato",
    "Watermelon",   "DamageText",
    "BloodSplash",  "CollectibleHealth",
    "LowExperienceLevel", "IntermediateExperienceLevel",
    "HighExperienceLevel", "Axe",
    "BaseballBit",  "Cleaver",
    "Hatchet",      "Katana",
    "Knife01",      "Knife02",
    "ThrowingKnife02", "MeatHammer",
    "MeatHammerPoof", "KetchupBottle",
    "KetchupLiquid", "CollectibleDistanceBuff",
    "ChefKnife",    "KetchupBurst",
    "Meateor",      "MeateorImpact",
};

std::string_view ToString(ObjectName name) {
    const int i = static_cast<int>(name);
    return i >= 0 && i < kObjectNameCount ? kObjectNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<ObjectName> ObjectNameFromString(std::string_view name) {
    // An exact, case-sensitive match by linear search; "tomato" gives nullopt.
    for (int i = 0; i < kObjectNameCount; ++i)
        if (kObjectNames[static_cast<std::size_t>(i)] == name) return static_cast<ObjectName>(i);
    return std::nullopt;
}

// Tells the pool when its copy is enabled (in use) and disabled (maybe returned).
class ObjectPoolController::Slot final : public Component {
public:
    Slot(ObjectPoolController& pool, std::size_t item, std::size_t index) : _pool(&pool), _item(item), _index(index) {}
    void OnEnable() override {
        if (ObjectPoolController* pool = _pool.Get()) pool->SetCandidate(_item, _index, false);
    }
    // This also fires when only a parent is switched off, so the bit means "worth a look" and not
    // "free".
    void OnDisable() override {
        if (ObjectPoolController* pool = _pool.Get()) pool->SetCandidate(_item, _index, true);
    }
    void MoveTo(std::size_t index) { _index = index; }
    // Cuts the tie of a copy the pool is giving up. Otherwise its last OnDisable would set the bit
    // of a place that may by then belong to another copy.
    void Release() { _pool.Reset(); }

private:
    Ref<ObjectPoolController> _pool;
    std::size_t _item, _index;
};

void ObjectPoolController::Awake() {
    // A second pool destroys itself and returns before making copies; the first one stays in
    // charge.
    if (auto* other = _instance.Get(); other && other != this) {
        GameObject::Destroy(&GetGameObject());
        return;
    }
    _instance.Reset(this);
    // Must come before the copies are made, because Track indexes _states.
    _states.assign(_objectPoolItems.size(), {});
    for (std::size_t k = 0; k < _objectPoolItems.size(); ++k)
        for (int i = 0; i < _objectPoolItems[k].AmountToPool; ++i) CreateCopy(k);
}

void ObjectPoolController::SetCandidate(std::size_t itemIndex, std::size_t copyIndex, bool candidate) {
    if (itemIndex >= _states.size()) return;
    std::vector<std::uint64_t>& bits = _states[itemIndex].candidates;
    // Sixty-four copies share a word: copy 70 is bit 6 of word 1. Missing words are added as
    // zeros, meaning no candidates.
    const std::size_t word = copyIndex / 64;
    if (word >= bits.size()) bits.resize(word + 1, 0);
    const std::uint64_t bit = std::uint64_t{1} << (copyIndex % 64);
    if (candidate)
        bits[word] |= bit;
    else
        bits[word] &= ~bit;
}

void ObjectPoolController::Track(GameObject& copy, std::size_t itemIndex, std::size_t copyIndex) {
    copy.AddComponent<Slot>(*this, itemIndex, copyIndex);
    // Added to an inactive copy, the slot hears nothing until the copy is handed out.
    SetCandidate(itemIndex, copyIndex, !copy.ActiveInHierarchy());
    ItemState& state = _states[itemIndex];
    // The first copy tracked supplies the particle state that later reuse restores, so it has to
    // be recorded before that copy is handed out. The separate flag lets an item with no emitters
    // count as captured.
    if (_objectPoolItems[itemIndex].RestartParticles && !state.captured) {
        state.pristine.clear();
        for (ParticleEmitter* e : EmittersOf(copy)) state.pristine.push_back(e->System);
        state.captured = true;
    }
}

void ObjectPoolController::Release(GameObject& copy) {
    if (Slot* slot = copy.GetComponent<Slot>()) slot->Release();
}

// Looks at the copy and its ancestors up to the pool, since a copy parented to something being
// destroyed will go with it even though it is not marked itself.
bool ObjectPoolController::Going(const GameObject& copy) const {
    for (const Transform* t = &copy.GetTransform(); t && t != &GetTransform(); t = t->Parent())
        if (t->GetGameObject().IsPendingDestroy()) return true;
    return false;
}

std::vector<ParticleEmitter*>& ObjectPoolController::EmittersOf(GameObject& copy) {
    // One buffer is reused for every call, so the result is valid only until the next call.
    // Inactive emitters are included because copies are usually searched while switched off.
    _emitters.clear();
    copy.GetComponentsInChildren<ParticleEmitter>(_emitters, true);
    return _emitters;
}

void ObjectPoolController::RestartParticles(std::size_t itemIndex, GameObject& copy) {
    const ItemState& state = _states[itemIndex];
    if (!_objectPoolItems[itemIndex].RestartParticles || !state.captured) return;
    std::vector<ParticleEmitter*>& emitters = EmittersOf(copy);
    // Emitters and saved states are paired by position. If the copy has gained or lost an emitter
    // the pairs no longer fit, and it is left as it is.
    if (emitters.size() != state.pristine.size()) return;
    // Same settings, so the particles are copied into the storage the copy already has:
    // the random spread starts where a new copy's does, and settings changed while it
    // played are undone.
    for (std::size_t i = 0; i < emitters.size(); ++i) emitters[i]->System = state.pristine[i];
}

void ObjectPoolController::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

GameObject* ObjectPoolController::CreateCopy(std::size_t itemIndex) {
    ObjectPoolItem& item = _objectPoolItems[itemIndex];
    GameObject* copy = Resources::Instantiate(item.ObjectToPool, &GetTransform());
    if (!copy) {
        // The scene bootstrap checks every prefab before the pool exists; this is the
        // gentle failure for pools built some other way.
        _log.Error("No prefab registered under \"" + item.ObjectToPool + "\" for " +
                   std::string(ToString(item.ObjectName)));
        return nullptr;
    }
    if (copy->GetTransform().Parent() != &GetTransform()) copy->GetTransform().SetParent(&GetTransform(), Space::Self);
    // The prefab wakes (an effect plays) where it was built; switching it off ends that.
    copy->SetActive(false);
    // Added before Track so that size() - 1 is this copy's own index.
    item.PooledObjects.emplace_back(copy);
    Track(*copy, itemIndex, item.PooledObjects.size() - 1);
    return copy;
}

// Returns an inactive copy and does not reserve it: the bit clears only when the copy is enabled,
// so two calls without an activation in between can return the same object.
GameObject* ObjectPoolController::GetPooledObject(ObjectName name) {
    // Covers items that Awake has not sized a state for; existing states are kept.
    if (_states.size() < _objectPoolItems.size()) _states.resize(_objectPoolItems.size());
    for (std::size_t k = 0; k < _objectPoolItems.size(); ++k) {
        ObjectPoolItem& item = _objectPoolItems[k];
        if (item.ObjectName != name) continue;
        // The copies in order, skipping those enabled since they were last disabled (in use).
        const std::vector<std::uint64_t>& bits = _states[k].candidates;
        for (std::size_t w = 0; w < bits.size(); ++w) {
            // Visits set bits from lowest to highest: countr_zero gives the position and word &=
            // word - 1 clears it, so 10100 in binary yields 2, then 4. `word` is a local copy, so
            // bits changed by Track inside the loop do not disturb the walk.
            for (std::uint64_t word = bits[w]; word != 0; word &= word - 1) {
                const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(word));
                if (i >= item.PooledObjects.size()) break;
                auto& ref = item.PooledObjects[i];
                GameObject* copy = ref.Get();
                // A copy destroyed with someone else's hierarchy, or under one that goes at
                // the end of this frame, is replaced rather than handed out.
                if (!copy || Going(*copy)) {
                    // The dying copy is released first, so that its coming OnDisable cannot mark
                    // place i, which now belongs to the replacement.
                    if (copy) Release(*copy);
                    copy = Resources::Instantiate(item.ObjectToPool, &GetTransform());
                    if (!copy) return nullptr;
                    copy->SetActive(false);
                    ref.Reset(copy);
                    Track(*copy, k, i);
                }
                // A copy inactive only through its parent is in use: it stays a candidate.
                if (!copy->ActiveSelf()) {
                    RestartParticles(k, *copy);
                    return copy;
                }
            }
        }
        // With no free copy the item grows past AmountToPool; TrimToAmounts shrinks it again
        // later.
        return CreateCopy(k);
    }
    return nullptr;
}

GameObject* ObjectPoolController::SpawnObject(ObjectName name) {
    return SpawnObject(name, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0}, nullptr, false);
}

GameObject* ObjectPoolController::SpawnObject(ObjectName name, Transform& parent) {
    return SpawnObject(name, parent.Position(), parent.Rotation(), &parent, false);
}

GameObject* ObjectPoolController::SpawnObject(ObjectName name, const Vector3& position, const Quaternion& rotation,
                                              Transform* parent, bool isLocalPos) {
    GameObject* object = GetPooledObject(name);
    if (!object) {
        _log.Error("No pool item for " + std::string(ToString(name)));
        return nullptr;
    }
    Transform& t = object->GetTransform();
    // Parenting comes first because a local position is measured from the new parent. With no
    // parent given, the copy stays where it hangs, which may be under the parent of its last use.
    if (parent) t.SetParent(parent, Space::World);
    if (isLocalPos)
        t.SetLocalPosition(position);
    else
        t.SetPosition(position);
    t.SetRotation(rotation);
    // Activated last, so that OnEnable handlers see the final parent, position and rotation.
    object->SetActive(true);
    return object;
}

void ObjectPoolController::Reserve(ObjectName name, std::size_t count) {
    for (std::size_t k = 0; k < _objectPoolItems.size(); ++k) {
        if (_objectPoolItems[k].ObjectName != name) continue;
        // The count includes copies in use, not just free ones. A failed copy ends the loop, which
        // would otherwise never reach the count.
        while (_objectPoolItems[k].PooledObjects.size() < count)
            if (!CreateCopy(k)) return;
        return;
    }
}

void ObjectPoolController::DeSpawnAllPooledObjects() {
    for (auto& item : _objectPoolItems) {
        for (auto& ref : item.PooledObjects) {
            GameObject* copy = ref.Get();
            // Copies already marked for destruction are left alone; the trim below drops them from
            // the list.
            if (!copy || copy->IsPendingDestroy()) continue;
            copy->SetActive(false);
            copy->GetTransform().SetParent(&GetTransform(), Space::World);
        }
    }
    TrimToAmounts();
}

void ObjectPoolController::TrimToAmounts() {
    if (_states.size() < _objectPoolItems.size()) _states.resize(_objectPoolItems.size());
    for (std::size_t k = 0; k < _objectPoolItems.size(); ++k) {
        std::vector<Ref<GameObject>>& copies = _objectPoolItems[k].PooledObjects;
        const auto amount = static_cast<std::size_t>(std::max(_objectPoolItems[k].AmountToPool, 0));
        // A list within its amount is skipped even if it holds dead references; GetPooledObject
        // replaces those when it meets them.
        if (copies.size() <= amount) continue;
        std::size_t inUse = 0;
        for (const Ref<GameObject>& ref : copies)
            if (const GameObject* copy = ref.Get(); copy && !Going(*copy) && copy->ActiveSelf()) ++inUse;
        // Copies in use are all kept, and free ones only fill what is left. With an amount of 10
        // and 14 copies, 4 of them in use, spare is 6 and four free copies go. The comparison
        // keeps the unsigned subtraction from wrapping when more are in use than the amount.
        std::size_t spare = amount > inUse ? amount - inUse : 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            GameObject* copy = copies[i].Get();
            bool keep = false;
            if (copy && !Going(*copy)) {
                keep = copy->ActiveSelf() || spare > 0;
                if (keep && !copy->ActiveSelf()) --spare;
            }
            if (!keep) {
                if (copy) {
                    // Released before Destroy, so that being disabled on the way out does not
                    // write to the candidate bits.
                    Release(*copy);
                    // A free copy past the amount; a going one goes with its hierarchy.
                    if (!Going(*copy)) GameObject::Destroy(copy);
                }
                continue;
            }
            // Kept copies slide down over the gaps in their old order, and each moved Slot learns
            // its new index; otherwise it would flip the bit of another copy.
            if (kept != i) {
                copies[kept] = std::move(copies[i]);
                if (Slot* slot = copy->GetComponent<Slot>()) slot->MoveTo(kept);
            }
            ++kept;
        }
        copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(kept), copies.end());
        // The bits follow the copies' new places.
        std::vector<std::uint64_t>& bits = _states[k].candidates;
        std::fill(bits.begin(), bits.end(), 0);
        // A copy hidden only by its parent becomes a candidate here too, just as its Slot would
        // have made it, and GetPooledObject skips it by ActiveSelf.
        for (std::size_t i = 0; i < kept; ++i) SetCandidate(k, i, !copies[i]->ActiveInHierarchy());
    }
}

}  // namespace chef
