#include "game/combat/ObjectPoolController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace chef {

using namespace engine;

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
    "ChefKnife",
};

std::string_view ToString(ObjectName name) {
    const int i = static_cast<int>(name);
    return i >= 0 && i < kObjectNameCount ? kObjectNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<ObjectName> ObjectNameFromString(std::string_view name) {
    for (int i = 0; i < kObjectNameCount; ++i)
        if (kObjectNames[static_cast<std::size_t>(i)] == name) return static_cast<ObjectName>(i);
    return std::nullopt;
}

void ObjectPoolController::Awake() {
    if (auto* other = _instance.Get(); other && other != this) {
        GameObject::Destroy(&GetGameObject());
        return;
    }
    _instance.Reset(this);
    for (auto& item : _objectPoolItems)
        for (int i = 0; i < item.AmountToPool; ++i) CreateCopy(item);
}

void ObjectPoolController::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

GameObject* ObjectPoolController::CreateCopy(ObjectPoolItem& item) {
    GameObject* copy = Resources::Instantiate(item.ObjectToPool, &GetTransform());
    if (!copy) {
        // The scene bootstrap checks every prefab before the pool exists; this is the
        // gentle failure for pools built some other way.
        _log.Error("No prefab registered under \"" + item.ObjectToPool + "\" for " +
                   std::string(ToString(item.ObjectName)));
        return nullptr;
    }
    if (copy->GetTransform().Parent() != &GetTransform()) copy->GetTransform().SetParent(&GetTransform(), Space::Self);
    copy->SetActive(false);
    item.PooledObjects.emplace_back(copy);
    return copy;
}

GameObject* ObjectPoolController::GetPooledObject(ObjectName name) {
    for (auto& item : _objectPoolItems) {
        if (item.ObjectName != name) continue;
        for (auto& ref : item.PooledObjects) {
            GameObject* copy = ref.Get();
            // A copy destroyed with someone else's hierarchy is replaced rather than handed out.
            if (!copy || copy->IsPendingDestroy()) {
                copy = Resources::Instantiate(item.ObjectToPool, &GetTransform());
                if (!copy) return nullptr;
                copy->SetActive(false);
                ref.Reset(copy);
            }
            if (!copy->ActiveSelf()) return copy;
        }
        return CreateCopy(item);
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
    if (parent) t.SetParent(parent, Space::World);
    if (isLocalPos)
        t.SetLocalPosition(position);
    else
        t.SetPosition(position);
    t.SetRotation(rotation);
    object->SetActive(true);
    return object;
}

void ObjectPoolController::DeSpawnAllPooledObjects() {
    for (auto& item : _objectPoolItems) {
        for (auto& ref : item.PooledObjects) {
            GameObject* copy = ref.Get();
            if (!copy || copy->IsPendingDestroy()) continue;
            copy->SetActive(false);
            copy->GetTransform().SetParent(&GetTransform(), Space::World);
        }
    }
}

}  // namespace chef
