// The pickups' looks: experience gems in three sizes and colours, a first-aid box for
// health and a magnet for the reach buff. Each has its trigger on the root.
#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/LevelPrefabsParts.h"

namespace chef {

using namespace engine;
using parts::Part;

namespace {

// Makes the bare pickup that BuildPickup then dresses. The root is switched off before any
// component is added and is handed back still inactive, so its user has to activate it.
GameObject* PickupRoot(ObjectName kind, Transform* parent, float triggerRadius) {
    GameObject* root = GameObject::Create(std::string(ToString(kind)), parent);
    root->SetActive(false);
    root->SetTag(CollectibleBase::kTag);
    root->SetLayer(CollectibleBase::kLayer);
    auto* trigger = root->AddComponent<SphereCollider>();
    trigger->SetRadius(triggerRadius);
    trigger->SetIsTrigger(true);
    return root;
}

// Two cones sit base to base, the lower one flipped about X. Each is shifted by half its height
// scale: with a mesh one unit high, size 0.44 gives cones 0.308 tall, centred 0.154 above and
// below the origin.
void Gem(Transform* t, float size, const Color& color) {
    const MaterialFlags glow = MaterialFlags::None;
    parts::Add(t, {MeshId::Cone, color, {0, size * 0.35f, 0}, {size, size * 0.7f, size}, {0, 0, 0}, glow}, "Top");
    parts::Add(t, {MeshId::Cone, color, {0, -size * 0.35f, 0}, {size, size * 0.7f, size}, {180, 0, 0}, glow}, "Bottom");
}

}  // namespace

GameObject* BuildPickup(ObjectName kind, const PickupSettings& pickups, Transform* parent) {
    switch (kind) {
        case ObjectName::LowExperienceLevel:
        case ObjectName::IntermediateExperienceLevel:
        case ObjectName::HighExperienceLevel: {
            // Relies on the three experience names being consecutive in ObjectName, from low to
            // high. The intermediate one then gives 1, so size 0.44 and ExpIncome[1]; a name
            // inserted between them would push the high level's index past the end of these
            // arrays.
            const int level = static_cast<int>(kind) - static_cast<int>(ObjectName::LowExperienceLevel);
            static constexpr float kSizes[] = {0.32f, 0.44f, 0.58f};
            static const Color kColors[] = {Color::FromHex(0x4FC3F7), Color::FromHex(0x66BB6A), Color::FromHex(0xAB47BC)};
            // The trigger keeps one radius for all three sizes, so a small gem is no harder to
            // touch than a large one.
            GameObject* root = PickupRoot(kind, parent, 0.4f);
            Gem(&root->GetTransform(), kSizes[level], kColors[level]);
            root->AddComponent<CollectibleExperienceBehaviour>(pickups.ExpIncome[static_cast<std::size_t>(level)]);
            return root;
        }
        case ObjectName::CollectibleHealth: {
            GameObject* root = PickupRoot(kind, parent, 0.45f);
            Transform* t = &root->GetTransform();
            parts::Add(t, {MeshId::Box, Color::White(), {0, 0, 0}, {0.55f, 0.4f, 0.4f}});
            // At 0.42 deep against the body's 0.4, the red stands 0.01 out of the front and back
            // faces.
            parts::Add(t, {MeshId::Box, Color::FromHex(0xE53935), {0, 0.05f, 0}, {0.36f, 0.1f, 0.42f}});
            parts::Add(t, {MeshId::Box, Color::FromHex(0xE53935), {0, 0.05f, 0}, {0.12f, 0.1f, 0.42f}, {0, 90, 0}});
            // With unit boxes the body's top is at 0.2 and these strips span 0.205 to 0.215, so
            // the red never shares a plane with the white. The two cross at right angles.
            parts::Add(t, {MeshId::Box, Color::FromHex(0xE53935), {0, 0.21f, 0}, {0.36f, 0.01f, 0.12f}});
            parts::Add(t, {MeshId::Box, Color::FromHex(0xE53935), {0, 0.21f, 0}, {0.12f, 0.01f, 0.36f}});
            root->AddComponent<BlobShadow>(0.4f, 0.25f);
            root->AddComponent<CollectibleHealthBehaviour>(pickups.HealthIncreaseAmount);
            return root;
        }
        case ObjectName::CollectibleDistanceBuff:
        // A kind with no case of its own also lands here and becomes a complete reach buff, named
        // as one, rather than a null result.
        default: {
            GameObject* root = PickupRoot(ObjectName::CollectibleDistanceBuff, parent, 0.45f);
            Transform* t = &root->GetTransform();
            // A horseshoe magnet standing up: a red ring with silver poles.
            parts::Add(t, {MeshId::Torus, Color::FromHex(0xD32F2F), {0, 0.05f, 0}, {0.7f, 1.4f, 0.7f}, {90, 0, 0}});
            parts::Add(t, {MeshId::Box, Color::FromHex(0xCFD8DC), {-0.25f, -0.22f, 0}, {0.16f, 0.16f, 0.2f}});
            parts::Add(t, {MeshId::Box, Color::FromHex(0xCFD8DC), {0.25f, -0.22f, 0}, {0.16f, 0.16f, 0.2f}});
            root->AddComponent<BlobShadow>(0.4f, 0.25f);
            root->AddComponent<CollectibleDistanceBuffBehaviour>(pickups.DistanceIncreaseAmount);
            return root;
        }
    }
}

}  // namespace chef
