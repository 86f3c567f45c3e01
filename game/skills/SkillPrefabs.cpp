/*
 * Builds the skills' objects from primitive meshes, trigger colliders, particle emitters and
 * behaviours, and connects them to the rest of the game. RegisterSkillPrefabs ties each builder
 * function to a resource path, through which copies are instantiated later. InstallSkillHooks
 * leaves two callbacks that share the skill data: the one for a hero prepares physics and ground
 * and then calls BuildSkillSet, the one for a panel attaches the skill bar. BuildSkillSet runs
 * AddSkill for each data entry and adds the controller after them. Within a builder the order
 * counts wherever a component takes pointers to objects made before it.
 */
#include "game/skills/SkillPrefabs.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/LevelPrefabs.h"
#include "game/run/InGamePanel.h"
#include "game/run/RunPrefabs.h"
#include "game/skills/PassiveSkills.h"
#include "game/skills/SkillChefKnives.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillEffects.h"
#include "game/skills/SkillFireBreath.h"
#include "game/skills/SkillKinds.h"
#include "game/skills/SkillHomingKetchup.h"
#include "game/skills/SkillMeatHammers.h"
#include "game/skills/SkillMeateor.h"
#include "game/skills/SkillPennePasta.h"
#include "game/skills/SkillStove.h"
#include "game/skills/SkillUIController.h"
#include "game/skills/SkillUpgradePopUp.h"

namespace chef {

using namespace engine;

namespace {

const Color kPasta = Color::FromHex(0xF2C14E);
const Color kSteel = Color::FromHex(0xC9D1D9);
const Color kWood = Color::FromHex(0x8B5A2B);
const Color kKetchup = Color::FromHex(0xD62828);
const Color kMeat = Color::FromHex(0x9C2F22);
const Color kBone = Color::FromHex(0xF3E9D2);

// Scales the colour channels and leaves alpha alone, so a factor below 1 darkens without making
// the part transparent. Nothing is clamped.
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

GameObject* Child(const char* name, Transform* parent, const Vector3& position = {0, 0, 0}) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(position);
    return object;
}

// A mesh part placed under `parent`.
GameObject* Part(const char* name, Transform* parent, MeshId mesh, const Color& color, const Vector3& position,
                 const Vector3& scale, const Vector3& euler = {0, 0, 0}, MaterialFlags flags = MaterialFlags::None) {
    // Scale and rotation go on the part's own object, and a scale on `parent` multiplies on top: a
    // part 0.5 wide under a model scaled by 1.6 appears 0.8 wide.
    GameObject* object = Child(name, parent, position);
    object->GetTransform().SetLocalScale(scale);
    object->GetTransform().SetLocalEulerAngles(euler);
    object->AddComponent<MeshRenderer>(mesh, color, flags);
    return object;
}

// Puts the object itself on the skill layer, not its children. The builders call this on the
// unscaled root, so the scale of a "Model" child changes the look but not the hit radius.
SphereCollider* Trigger(GameObject& object, float radius) {
    object.SetLayer(kSkillLayer);
    auto* collider = object.AddComponent<SphereCollider>();
    collider->SetRadius(radius);
    collider->SetIsTrigger(true);
    return collider;
}

// The tail fades to the same colour at zero alpha, so it thins out without shifting towards
// another hue. An alpha already in `color` sets how strong the trail starts.
TrailComponent* Trail(GameObject& object, const Color& color, float width, float time) {
    TrailSettings s;
    s.time = time;
    s.startWidth = width;
    s.startColor = color;
    s.endColor = color.WithAlpha(0.0f);
    s.maxPoints = 32;
    return object.AddComponent<TrailComponent>(s);
}

GameObject* BuildPennePasta(Transform* parent) {
    GameObject* root = GameObject::Create("PennePasta", parent);
    Trigger(*root, 0.45f);
    // Sits on the same object as the trigger, where its OnTriggerEnter is called. SkillPennePasta
    // looks for it on the new piece and adds one only if it is absent.
    root->AddComponent<PennePastaBehaviour>();
    // A ridged tube lying along the piece's forward, which faces away from the hero.
    GameObject* model = Child("Model", &root->GetTransform());
    // This quarter turn about y carries the model's z axis, along which the ridges are spaced,
    // onto the root's x axis. Scaled by 1.6, the outer ridges sit 0.288 from the middle.
    model->GetTransform().SetLocalEulerAngles({0, 90, 0});
    model->GetTransform().SetLocalScale(1.6f);
    Part("Tube", &model->GetTransform(), MeshId::Cylinder, kPasta, {0, 0, 0}, {0.24f, 0.3f, 0.24f}, {90, 0, 0});
    for (float z : {-0.18f, 0.0f, 0.18f})
        Part("Ridge", &model->GetTransform(), MeshId::Torus, Shade(kPasta, 0.85f), {0, 0, z}, {0.3f, 0.3f, 0.3f}, {90, 0, 0});
    Trail(*root, kPasta.WithAlpha(0.6f), 0.35f, 0.25f);
    return root;
}

GameObject* BuildMeatHammer(Transform* parent) {
    GameObject* root = GameObject::Create("MeatHammer", parent);
    Transform* r = &root->GetTransform();
    const float reach = MeatHammerBehaviour::kHitPointReach;
    // The hit point and the poof point hang from the root beside "Animated", not below it, so they
    // keep their place at the hammer's reach while the animated part moves.
    Transform* hitPoint = &Child("HitPoint", r, {0, 0.1f, reach})->GetTransform();
    Transform* poof = &Child("PoofParticle", r, {0, 0.1f, reach})->GetTransform();
    GameObject* animated = Child("Animated", r, {0, 0.08f, 0});
    Transform* a = &animated->GetTransform();
    GameObject* model = Child("Model", a);
    model->GetTransform().SetLocalScale(1.6f);  // read from the game's camera height
    // From here `a` means the scaled model, so the parts below get its 1.6: the head at z 0.85
    // stands 1.36 in front of the root. The scale has its own object below "Animated", which
    // leaves the animated transform at scale 1.
    a = &model->GetTransform();
    Part("Handle", a, MeshId::Cylinder, kWood, {0, 0.12f, 0.38f}, {0.1f, 0.36f, 0.1f}, {90, 0, 0});
    Part("Head", a, MeshId::Box, kSteel, {0, 0.16f, 0.85f}, {0.62f, 0.36f, 0.36f});
    for (float x : {-0.2f, 0.0f, 0.2f})
        Part("Stud", a, MeshId::Box, Shade(kSteel, 0.75f), {x, 0.0f, 0.85f}, {0.12f, 0.08f, 0.3f}, {0, 0, 45});
    root->AddComponent<BlobShadow>(0.5f, 0.3f);
    root->AddComponent<MeatHammerBehaviour>(hitPoint, poof);
    animated->AddComponent<HammerAnimationBehaviour>();
    return root;
}

GameObject* BuildMeatHammerPoof(Transform* parent) {
    GameObject* root = GameObject::Create("MeatHammerPoof", parent);
    root->AddComponent<ParticleEmitter>(effects::HammerPoof());
    auto* effect = root->AddComponent<EffectBehaviour>(0.8f);
    effect->AimAlongUp = true;
    return root;
}

GameObject* BuildChefKnife(Transform* parent) {
    GameObject* root = GameObject::Create("ChefKnife", parent);
    Trigger(*root, 0.45f);
    TrailComponent* trail = Trail(*root, Color(0.85f, 0.9f, 1.0f, 0.7f), 0.3f, 0.2f);
    GameObject* model = Child("Model", &root->GetTransform());
    model->GetTransform().SetLocalScale(1.7f);  // read from the game's camera height
    Part("Blade", &model->GetTransform(), MeshId::Box, kSteel, {0, 0, 0.18f}, {0.13f, 0.03f, 0.56f});
    Part("Edge", &model->GetTransform(), MeshId::Box, Color::White(), {0.07f, 0, 0.18f}, {0.03f, 0.025f, 0.56f});
    Part("Handle", &model->GetTransform(), MeshId::Cylinder, Color::FromHex(0x3B2F2F), {0, 0, -0.22f}, {0.08f, 0.13f, 0.08f},
         {90, 0, 0});
    // Needs the model and the trail, so both are built before it. The trigger stays on the root,
    // with its radius of 0.45 unaffected by the model's 1.7.
    root->AddComponent<KnifeBehaviour>(&model->GetTransform(), trail, 5);
    return root;
}

GameObject* BuildKetchupBottle(Transform* parent) {
    GameObject* root = GameObject::Create("KetchupBottle", parent);
    // The nozzle point is a child of the root and not of "Animated", so the animation of the
    // bottle does not move it.
    Transform* nozzle = &Child("HomingPoint", &root->GetTransform(), {0, 1.25f, 0.28f})->GetTransform();
    auto* bottle = root->AddComponent<KetchupBehaviour>(nozzle);
    GameObject* animated = Child("Animated", &root->GetTransform());
    Transform* a = &animated->GetTransform();
    Part("Body", a, MeshId::Cylinder, kKetchup, {0, 0.44f, 0}, {0.42f, 0.44f, 0.42f});
    Part("Label", a, MeshId::Cylinder, Color::FromHex(0xF5F5F5), {0, 0.44f, 0}, {0.44f, 0.14f, 0.44f});
    Part("Cap", a, MeshId::Cylinder, Color::FromHex(0xF5F5F5), {0, 0.93f, 0}, {0.26f, 0.06f, 0.26f});
    Part("Nozzle", a, MeshId::Cone, Color::FromHex(0xF5F5F5), {0, 1.1f, 0.1f}, {0.16f, 0.3f, 0.16f}, {35, 0, 0});
    // Takes the bottle's behaviour by pointer, which is why that component is added to the root
    // before the animated child is made.
    animated->AddComponent<KetchupAnimationBehaviour>(bottle);
    root->AddComponent<BlobShadow>(0.35f, 0.3f);
    return root;
}

GameObject* BuildKetchupLiquid(Transform* parent) {
    GameObject* root = GameObject::Create("KetchupLiquid", parent);
    Trigger(*root, 0.3f);
    // Longest along z, the blob's forward, which stretches it in the direction it faces.
    Part("Blob", &root->GetTransform(), MeshId::Sphere, kKetchup, {0, 0, 0}, {0.5f, 0.44f, 0.62f});
    Trail(*root, kKetchup.WithAlpha(0.8f), 0.36f, 0.18f);
    root->AddComponent<KetchupLiquidBehaviour>();
    return root;
}

GameObject* BuildKetchupBurst(Transform* parent) {
    GameObject* root = GameObject::Create("KetchupBurst", parent);
    // Both emitters sit on one object under a single EffectBehaviour, so burst and splash are
    // placed and switched as one effect.
    root->AddComponent<ParticleEmitter>(effects::KetchupBurst());
    root->AddComponent<ParticleEmitter>(effects::KetchupSplash());
    root->AddComponent<EffectBehaviour>(1.2f);
    return root;
}

// The drop offset is about 8.7 units long, so at MeateorBehaviour::kSpeed of 8 the fall takes a
// little over one second. Changing the offset changes both the angle here and that time.
GameObject* BuildMeateor(Transform* parent) {
    GameObject* root = GameObject::Create("Meateor", parent);
    // Pointed back along the drop offset, so it lands on the chosen spot.
    root->GetTransform().SetRotation(math::LookRotation(-SkillMeateor::kDropOffset));
    // Must stay the first child: MeateorBehaviour::Awake takes child 0 as the part that tumbles.
    // The fire is a sibling made after it, so it does not spin with the meat.
    GameObject* model = Child("Model", &root->GetTransform());
    Part("Meat", &model->GetTransform(), MeshId::Sphere, kMeat, {0, 0, 0}, {1.1f, 0.95f, 1.0f});
    Part("Fat", &model->GetTransform(), MeshId::Sphere, Color::FromHex(0xE8B4A0), {0.25f, 0.3f, -0.2f}, {0.45f, 0.35f, 0.4f});
    Part("Bone", &model->GetTransform(), MeshId::Capsule, kBone, {0, 0, 0.55f}, {0.16f, 0.3f, 0.16f}, {90, 0, 0});
    GameObject* fire = Child("Fire", &root->GetTransform());
    auto* flames = fire->AddComponent<ParticleEmitter>(effects::MeteorFire());
    // Pooled copies are switched off after landing and on again for the next fall, so the flames
    // have to start with each activation.
    flames->PlayOnEnable = true;
    Trail(*root, Color(1.0f, 0.55f, 0.1f, 0.75f), 0.9f, 0.35f);
    // This trigger is what meets the collider tagged "Ground" and makes the meteor land. Enemies
    // are found by a separate sphere query at the impact.
    Trigger(*root, 0.6f);
    root->AddComponent<MeateorBehaviour>();
    return root;
}

GameObject* BuildMeateorImpact(Transform* parent) {
    GameObject* root = GameObject::Create("MeateorImpact", parent);
    root->AddComponent<ParticleEmitter>(effects::MeteorImpact());
    root->AddComponent<ParticleEmitter>(effects::MeteorSmoke());
    root->AddComponent<EffectBehaviour>(1.6f);
    return root;
}

GameObject* SkillObject(const char* name, Transform& parent) { return GameObject::Create(name, &parent); }

// Creates an object named after the skill's type and puts the matching component on it, with
// whatever children that component needs. `data` is read at once and must not be null.
SkillBase* AddSkill(Transform& controller, std::shared_ptr<const SkillData> data) {
    const SkillType type = data->SkillType();
    GameObject* object = SkillObject(std::string(ToString(type)).c_str(), controller);
    Transform* t = &object->GetTransform();
    switch (type) {
        case SkillType::SkillDamageBoostPassive: return object->AddComponent<SkillDamageBoost>(data);
        case SkillType::SkillMovementSpeedPassive: return object->AddComponent<SkillMovementSpeed>(data);
        case SkillType::SkillDamageReductionPassive: return object->AddComponent<SkillDamageReduction>(data);
        case SkillType::SkillHealthRegenerationPassive: return object->AddComponent<SkillHealthRegeneration>(data);
        case SkillType::SkillMaxHpBoostPassive: return object->AddComponent<SkillMaxHpBoost>(data);
        case SkillType::SkillCollectionDistancePassive: return object->AddComponent<SkillCollectionDistance>(data);
        case SkillType::SkillSpellEffectRadiusPassive: return object->AddComponent<SkillSpellEffectRadius>(data);
        case SkillType::SkillCooldownReductionPassive: return object->AddComponent<SkillCooldownReduction>(data);
        case SkillType::SkillProjectileCountPassive: return object->AddComponent<SkillProjectileCount>(data);
        case SkillType::SkillPennePastaActive:
            // The placer's height of 0.8 becomes the height of the ring, since SetCurrentValues
            // copies its local y to each piece. The argument is evaluated first, so the placer
            // exists when the skill is constructed.
            return object->AddComponent<SkillPennePasta>(data, &Child("PastaPlacer", t, {0, 0.8f, 0})->GetTransform());
        case SkillType::SkillMeatHammersActive:
            return object->AddComponent<SkillMeatHammers>(data, &Child("HammerPlacer", t)->GetTransform());
        case SkillType::SkillChefKnivesActive:
            return object->AddComponent<SkillChefKnives>(data, &Child("KnifePlacer", t, {0, 1.0f, 0})->GetTransform());
        case SkillType::SkillHomingKetchupActive:
            return object->AddComponent<SkillHomingKetchup>(data, &Child("BottlePlacer", t)->GetTransform());
        case SkillType::SkillMeateorActive: return object->AddComponent<SkillMeateor>(data);
        case SkillType::SkillStoveActive: {
            // Flames stand on a unit circle under the parent, which is scaled to the radius.
            GameObject* flames = Child("Flames", t, {0, 0.05f, 0});
            std::vector<ParticleEmitter*> emitters;
            constexpr int kFlames = 18;
            for (int i = 0; i < kFlames; ++i) {
                // The cast keeps the division in floating point; with integers each flame would
                // get angle 0. One step is a full turn over 18, or 20 degrees, so flame 1 stands
                // at 20 and flame 17 at 340.
                const float a = static_cast<float>(i) / kFlames * 6.2831853f;
                GameObject* flame = Child("Flame", &flames->GetTransform(), {std::cos(a), 0, std::sin(a)});
                ParticleSettings s = effects::StoveFlame();
                // Seeds run from 100 to 117, one per flame, because the emitters' settings are
                // otherwise identical.
                s.seed = static_cast<std::uint32_t>(100 + i);
                emitters.push_back(flame->AddComponent<ParticleEmitter>(s));
            }
            // As a child of "Flames" the glow grows with the ring when that parent is scaled, so
            // it needs no radius of its own.
            GameObject* glow = Part("Glow", &flames->GetTransform(), MeshId::Disc, Color(1.0f, 0.35f, 0.05f, 0.45f), {0, 0, 0},
                                    {2, 1, 2}, {0, 0, 0}, MaterialFlags::Unlit | MaterialFlags::Transparent | MaterialFlags::SoftCircle);
            glow->SetActive(false);
            object->AddComponent<StoveBehaviour>();
            // The emitter list is moved into the skill and must not be used here afterwards. The
            // skill gets the parent of the flames as well, to scale the whole circle at once.
            return object->AddComponent<SkillStove>(data, std::move(emitters), &flames->GetTransform(), glow);
        }
        case SkillType::SkillFireBreathActive: {
            GameObject* mouth = Child("Mouth", t, {0, 1.2f, 0.45f});
            auto* particle = mouth->AddComponent<ParticleEmitter>(effects::FireBreath());
            // The hit box has an object of its own, so the skill can move or turn it through the
            // transform it is given without touching the mouth's particles.
            GameObject* cone = Child("Cone", t);
            cone->SetLayer(kSkillLayer);
            auto* box = cone->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            // With the size below, the box starts at the hero and reaches forward: z from 0 to
            // 3.4, y from 0 to 1.8 and x from -1.2 to 1.2. Lengthening it means moving the centre
            // by half as much.
            box->SetCenter({0, 0.9f, 1.7f});
            box->SetSize({2.4f, 1.8f, 3.4f});
            // The skill takes the cone's transform and the cone's behaviour takes the skill, so
            // the object comes first, then the skill, then the behaviour.
            auto* skill = object->AddComponent<SkillFireBreath>(data, particle, &cone->GetTransform());
            cone->AddComponent<FireBreathConeBehaviour>(skill);
            return skill;
        }
    }
    // Reached only by a type without a case above. Its named object has been created by then and
    // stays under the controller without a skill component.
    return nullptr;
}

}  // namespace

// Each path must match the one its user asks for, or the lookup finds no builder. The pasta piece
// takes its path from SkillPennePasta because that skill instantiates its pieces itself instead of
// drawing them from the pool.
void RegisterSkillPrefabs() {
    Resources::Register(skillprefabs::kMeatHammer, BuildMeatHammer);
    Resources::Register(skillprefabs::kMeatHammerPoof, BuildMeatHammerPoof);
    Resources::Register(skillprefabs::kKetchupBottle, BuildKetchupBottle);
    Resources::Register(skillprefabs::kKetchupLiquid, BuildKetchupLiquid);
    Resources::Register(skillprefabs::kChefKnife, BuildChefKnife);
    Resources::Register(SkillPennePasta::kPiecePrefab, BuildPennePasta);
    Resources::Register(skillprefabs::kKetchupBurst, BuildKetchupBurst);
    Resources::Register(skillprefabs::kMeateor, BuildMeateor);
    Resources::Register(skillprefabs::kMeateorImpact, BuildMeateorImpact);
    Resources::Register(SkillUpgradePopUp::kPrefabPath, BuildSkillUpgradePopup);
}

SkillController* BuildSkillSet(Transform& hero, const SkillSetData& data) {
    GameObject* root = GameObject::Create("Skills", &hero);
    // The order of the data becomes the order of the child objects. The result of AddSkill is not
    // checked, so a type it does not handle leaves no component and does not stop the rest.
    for (const auto& skill : data.Skills) AddSkill(root->GetTransform(), skill);
    // Added last: it collects the skills and makes the starter offer when it wakes.
    auto* controller = root->AddComponent<SkillController>(data.StarterSkills, data.DebugSkills);
    return controller;
}

// Both callbacks hold a copy of the shared pointer, so the data lives as long as the hooks do,
// even after the caller lets go. They read it without a check, so it must not be null. Calling
// this again replaces both hooks.
void InstallSkillHooks(std::shared_ptr<const SkillSetData> data) {
    LevelPrefabHooks::BuildSkillController = [data](GameObject& hero) {
        if (PhysicsWorld* physics = PhysicsWorld::Current()) ConfigureSkillPhysics(*physics);
        if (Transform* level = hero.GetTransform().Parent()) {
            // The margin is added to the arena's half size: 40 gives a ground of 60, and a level
            // without a LevelArena gets 55 + 20 = 75. A hero without a parent gets no ground from
            // here.
            const LevelArena* arena = level->GetGameObject().GetComponent<LevelArena>();
            // Past the walls, so a meteor aimed near one still lands.
            EnsureGround(*level, (arena ? arena->HalfSize : 55.0f) + 20.0f);
        }
        // Comes after the physics and ground setup, so the skills' colliders are created with that
        // setup done. It runs even when there is no current physics world.
        BuildSkillSet(hero.GetTransform(), *data);
    };
    RunPrefabHooks::BuildInGamePanelParts = [data](InGamePanel& panel) { AttachSkillBar(panel, data->SkillBarSlots); };
}

// The panel keeps a reference to the bar as well, so other code can reach it through the panel;
// the hook above ignores the returned pointer.
SkillUIController* AttachSkillBar(InGamePanel& panel, const std::vector<bool>& slots) {
    SkillUIController* bar = BuildSkillBar(panel.GetTransform(), slots);
    panel.SkillUIController.Reset(bar);
    return bar;
}

// One icon per skill in the data's order, with repeats kept; data without skills gives an empty
// list.
std::vector<SkillIcon> AllSkillIcons(const SkillSetData& data) {
    std::vector<SkillIcon> icons;
    for (const auto& skill : data.Skills) icons.push_back(skill->IconData());
    return icons;
}

}  // namespace chef
