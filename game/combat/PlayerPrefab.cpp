// The hero: a chef in a white coat and a tall white hat.
//   root      PlayerStatBehaviour, CharacterMover, PlayerBehaviour (layer Player)
//     Model      PlayerAnimationController
//       Body     ProceduralAnimator and the shapes; Face among them
//     HealthBar
//     Collector  PlayerCollisionBehaviour with its trigger; scaled to the reach
//     JoystickCanvas  PlayerJoystick
// The skill controller is added by LevelPrefabHooks::BuildSkillController.
#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/HealthBarBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/LevelPrefabsParts.h"
#include "game/combat/PlayerAnimationController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerCollisionBehaviour.h"
#include "game/combat/PlayerJoystick.h"
#include "game/combat/PlayerStatBehaviour.h"

namespace chef {

using namespace engine;
using parts::Part;

namespace {

constexpr MeshId S = MeshId::Sphere;
constexpr MeshId B = MeshId::Box;
constexpr MeshId Cy = MeshId::Cylinder;
constexpr MeshId Ca = MeshId::Capsule;

// Hangs the shapes on body and returns only the Face group, which BuildHero passes on to
// PlayerBehaviour. Heights run from the shoes at 0.05 to the hat puffs at about 2.06, and +z is
// the front, where apron, buttons and face sit.
GameObject* BuildChef(Transform* body) {
    const Color coat = Color::FromHex(0xF5F5F5);
    const Color skin = Color::FromHex(0xF2C29B);
    const Color trousers = Color::FromHex(0x37474F);
    const Color scarf = Color::FromHex(0xE53935);
    // side mirrors the pair by flipping both the x offset and the z rotation: the arms sit at
    // -0.42 and 0.42, turned -12 and 12 degrees. A part that leaves side out of its x would be
    // built twice in the same place.
    for (float side : {-1.0f, 1.0f}) {
        parts::Add(body, {Cy, trousers, {side * 0.15f, 0.28f, 0}, {0.2f, 0.28f, 0.2f}}, "Leg");
        parts::Add(body, {S, Color::FromHex(0x212121), {side * 0.15f, 0.05f, 0.06f}, {0.22f, 0.1f, 0.3f}}, "Shoe");
        parts::Add(body, {Ca, coat, {side * 0.42f, 0.86f, 0}, {0.18f, 0.24f, 0.18f}, {0, 0, side * 12.0f}}, "Arm");
        parts::Add(body, {S, skin, {side * 0.48f, 0.6f, 0.02f}, {0.16f, 0.16f, 0.16f}}, "Hand");
    }
    parts::Add(body, {Ca, coat, {0, 0.9f, 0}, {0.7f, 0.4f, 0.56f}}, "Coat");
    parts::Add(body, {B, Color::FromHex(0xDDE3E8), {0, 0.78f, 0.27f}, {0.44f, 0.46f, 0.04f}}, "Apron");
    for (float y : {0.95f, 1.07f})
        parts::Add(body, {S, Color::FromHex(0x263238), {0.1f, y, 0.28f}, {0.05f, 0.05f, 0.03f}}, "Button");
    parts::Add(body, {MeshId::Torus, scarf, {0, 1.2f, 0}, {0.52f, 0.7f, 0.5f}}, "Scarf");
    parts::Add(body, {S, skin, {0, 1.45f, 0}, {0.5f, 0.48f, 0.48f}}, "Head");
    // Eyes, moustache, cheeks and nose hang on a group of their own so that they can be switched
    // as one object; the head stays on body and is unaffected.
    GameObject* face = parts::Group(body, "Face");
    Transform* f = &face->GetTransform();
    for (float side : {-1.0f, 1.0f}) {
        parts::Add(f, {S, Color::FromHex(0x1B1B1B), {side * 0.1f, 1.5f, 0.22f}, {0.07f, 0.09f, 0.04f}}, "Eye");
        // Two halves, 0.14 wide and centred at x -0.08 and 0.08, tilt opposite ways to form one
        // moustache.
        parts::Add(f, {S, Color::FromHex(0x5D3A1A), {side * 0.08f, 1.37f, 0.23f}, {0.14f, 0.05f, 0.05f},
                       {0, 0, side * -14.0f}},
                   "Moustache");
        parts::Add(f, {S, Color::FromHex(0xF08080), {side * 0.17f, 1.4f, 0.18f}, {0.07f, 0.05f, 0.03f}}, "Cheek");
    }
    parts::Add(f, {S, Color::FromHex(0xE8A77D), {0, 1.43f, 0.25f}, {0.08f, 0.08f, 0.07f}}, "Nose");
    parts::Add(body, {Cy, coat, {0, 1.76f, 0}, {0.44f, 0.12f, 0.44f}}, "HatBand");
    parts::Add(body, {S, coat, {0, 1.98f, 0}, {0.62f, 0.4f, 0.62f}}, "HatPuff");
    parts::Add(body, {S, coat, {0.16f, 2.04f, 0.05f}, {0.3f, 0.28f, 0.3f}}, "HatPuff");
    parts::Add(body, {S, coat, {-0.14f, 2.06f, -0.06f}, {0.3f, 0.28f, 0.3f}}, "HatPuff");
    return face;
}

}  // namespace

// Builds the children first, because the root's components take pointers to them. The root is
// returned still inactive, so the caller has to activate it before the hero runs.
GameObject* BuildHero(const HeroSettings& hero, Transform* parent) {
    GameObject* root = GameObject::Create("Player", parent);
    // Built inactive and woken whole, so every component finds its siblings and children.
    root->SetActive(false);
    root->SetLayer(PlayerBehaviour::kLayer);
    Transform* t = &root->GetTransform();

    GameObject* model = parts::Group(t, "Model");
    GameObject* body = parts::Group(&model->GetTransform(), "Body");
    GameObject* face = BuildChef(&body->GetTransform());
    // The animator on Body has to exist before the controller on Model, which takes its pointer.
    auto* animator = body->AddComponent<ProceduralAnimator>();
    model->AddComponent<PlayerAnimationController>(animator);

    // Hung from the root rather than from Model, so turning Model alone does not swing the bar. At
    // 2.55 it clears the highest hat puff, centred at 2.06.
    HealthBarBehaviour* bar = CreateHealthBar(t, Vector3{0, 2.55f, 0});

    GameObject* collectorObject = GameObject::Create("Collector", t);
    collectorObject->SetLayer(PlayerCollisionBehaviour::kLayer);
    // The scale is the stored reach: PlayerStatBehaviour reads its x back as the base collect
    // distance when it initializes, so it must be set before the hero wakes.
    collectorObject->GetTransform().SetLocalScale(hero.CollectDistance);
    auto* trigger = collectorObject->AddComponent<SphereCollider>();
    // A radius of 1 makes the scale equal the reach: at scale 3 the sphere's radius is 3. The
    // centre scales too, so its 0.4 offset then lies 1.2 above the collector's origin.
    trigger->SetRadius(1.0f);
    trigger->SetCenter(Vector3{0, 0.4f, 0});
    trigger->SetIsTrigger(true);
    auto* collector = collectorObject->AddComponent<PlayerCollisionBehaviour>();

    GameObject* joystickCanvas = GameObject::Create("JoystickCanvas", t);
    auto* joystick = joystickCanvas->AddComponent<PlayerJoystick>();

    root->AddComponent<BlobShadow>(hero.Radius * 1.4f, 0.4f);
    auto* mover = root->AddComponent<CharacterMover>();
    mover->SetRadius(hero.Radius);
    mover->SetHeight(2.0f);
    // With the collector passed in, the stats component's Awake has no need to search the children
    // for it.
    root->AddComponent<PlayerStatBehaviour>(hero.MaxHealth, hero.MovementSpeed, collector);
    // Each pointer here refers to a child built above; a part added to Parts must likewise be
    // created before this call.
    root->AddComponent<PlayerBehaviour>(PlayerBehaviour::Parts{.Joystick = joystick,
                                                               .Model = &model->GetTransform(),
                                                               .HealthBar = bar,
                                                               .Face = face,
                                                               .IsFaceActive = true});
    return root;
}

}  // namespace chef
