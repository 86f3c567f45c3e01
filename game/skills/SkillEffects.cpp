/*
 * Prepares the collision layers and the floor trigger that skills rely on, switches particle
 * emitters on and off, and builds particle presets as plain values. An EffectBehaviour starts when
 * it is enabled: it aims its emitters if asked, plays them, then waits in a coroutine and
 * deactivates its object, so enabling the object again replays the effect. Playing, stopping and
 * aiming share one list of emitters, refilled on each request. The presets touch no shared state,
 * and fields they don't assign keep the defaults of ParticleSettings.
 */
#include "game/skills/SkillEffects.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/EnemyBehaviour.h"

namespace chef {

using namespace engine;

void ConfigureSkillPhysics(PhysicsWorld& physics) {
    LayerMask::SetLayerName(kSkillLayer, "Skill");
    LayerMask::SetLayerName(kGroundLayer, kGroundTag);
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        // True means the pair is ignored. For the skill layer it is false just at the enemy layer
        // and kGroundLayer, so skill against skill is ignored too. The skill and ground pair is
        // written from both sides, here at layer 15 and below at layer 14, and the two lines must
        // agree.
        physics.IgnoreLayerCollision(kSkillLayer, layer, layer != EnemyBehaviour::kLayer && layer != kGroundLayer);
        physics.IgnoreLayerCollision(kGroundLayer, layer, layer != kSkillLayer);
    }
}

// Searches only the direct children of `level`. A ground that is found is returned as it stands,
// so another halfSize on a later call doesn't resize it.
GameObject* EnsureGround(Transform& level, float halfSize) {
    for (Transform* child : level.Children())
        if (child->GetGameObject().CompareTag(kGroundTag)) return &child->GetGameObject();
    GameObject* ground = GameObject::Create("Ground", &level);
    ground->SetTag(kGroundTag);
    ground->SetLayer(kGroundLayer);
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetStatic(true);
    box->SetIsTrigger(true);
    // With height 1 and centre -0.5 the box spans y from -1 to 0. A halfSize of 20 makes it 40
    // wide, from -20 to 20 on x and z.
    box->SetCenter({0, -0.5f, 0});
    box->SetSize({2 * halfSize, 1, 2 * halfSize});
    return ground;
}

namespace {
// The emitters of one effect, gathered into storage that keeps its capacity, so that an
// effect played on every hit allocates nothing.
std::vector<ParticleEmitter*>& Emitters(GameObject& object, bool includeInactive) {
    // The returned reference keeps its contents only until the next call, from whichever object.
    // Finish reading it before calling PlayEmitters or StopEmitters, which refill it.
    static std::vector<ParticleEmitter*> emitters;
    emitters.clear();
    object.GetComponentsInChildren<ParticleEmitter>(emitters, includeInactive);
    return emitters;
}
}  // namespace

void PlayEmitters(GameObject& object) {
    for (ParticleEmitter* e : Emitters(object, false)) e->Play();
}

// Unlike PlayEmitters this includes inactive objects, so an emitter whose child object was
// switched off after it started is stopped as well.
void StopEmitters(GameObject& object) {
    for (ParticleEmitter* e : Emitters(object, true)) e->Stop();
}

void EffectBehaviour::OnEnable() {
    if (AimAlongUp) {
        std::vector<ParticleEmitter*>& emitters = Emitters(GetGameObject(), false);
        // Aiming comes before PlayEmitters so that the new particles use this direction. It is
        // repeated at every enable because a pooled object can come back with another rotation.
        for (ParticleEmitter* e : emitters) e->System.MutableSettings().direction = GetTransform().Up();
    }
    PlayEmitters(GetGameObject());
    StartCoroutine(std::move(EndAfterLifetime()).Named("EffectBehaviour", "EndAfterLifetime"));
}

Routine EffectBehaviour::EndAfterLifetime() {
    co_await WaitForSeconds{_lifetime};
    GetGameObject().SetActive(false);
}

namespace effects {

// The burst of 26 fits under the cap of 40. Puffs double in size while their alpha falls to 0, so
// they thin out instead of vanishing at full strength.
ParticleSettings HammerPoof() {
    ParticleSettings s;
    s.maxParticles = 40;
    s.burstCount = 26;
    s.startColor = Color(0.92f, 0.86f, 0.76f, 0.9f);
    s.endColor = Color(0.7f, 0.62f, 0.52f, 0.0f);
    s.startSize = 0.55f;
    s.endSize = 1.1f;
    s.minLifetime = 0.35f, s.maxLifetime = 0.7f;
    s.minSpeed = 2.5f, s.maxSpeed = 5.0f;
    s.gravity = {0, -1.5f, 0};
    s.drag = 2.5f;
    s.shape = ParticleShape::Hemisphere;
    s.emitRadius = 0.3f;
    s.blend = BlendMode::Alpha;
    s.seed = 11;
    return s;
}

ParticleSettings KetchupBurst() {
    ParticleSettings s;
    s.maxParticles = 48;
    s.burstCount = 34;
    s.startColor = Color(0.85f, 0.06f, 0.05f, 1.0f);
    s.endColor = Color(0.55f, 0.02f, 0.02f, 0.0f);
    s.startSize = 0.22f;
    s.endSize = 0.08f;
    s.minLifetime = 0.35f, s.maxLifetime = 0.8f;
    s.minSpeed = 3.0f, s.maxSpeed = 6.5f;
    s.shape = ParticleShape::Hemisphere;
    s.look = ParticleLook::Sphere;
    s.blend = BlendMode::Alpha;
    s.seed = 23;
    return s;
}

ParticleSettings KetchupSplash() {
    ParticleSettings s;
    s.maxParticles = 8;
    s.burstCount = 1;
    s.startColor = Color(0.9f, 0.1f, 0.08f, 0.85f);
    s.endColor = Color(0.6f, 0.03f, 0.03f, 0.0f);
    s.startSize = 1.0f;
    s.endSize = 2.6f;
    s.minLifetime = s.maxLifetime = 0.45f;
    s.minSpeed = s.maxSpeed = 0.0f;
    s.gravity = {0, 0, 0};
    s.blend = BlendMode::Alpha;
    s.seed = 29;
    return s;
}

// Flames are alpha blended: added light washes out to white over the light kitchen floor.
ParticleSettings StoveFlame() {
    ParticleSettings s;
    // Room for the steady state: 55 a second living at most 0.6 s is 33 flames, plus the burst of
    // 6 makes 39.
    s.maxParticles = 48;
    s.looping = true;
    s.emissionRate = 55;
    s.burstCount = 6;
    s.startColor = Color(1.0f, 0.62f, 0.1f, 0.95f);
    s.endColor = Color(0.9f, 0.1f, 0.02f, 0.0f);
    s.startSize = 0.6f;
    s.endSize = 0.15f;
    s.minLifetime = 0.3f, s.maxLifetime = 0.6f;
    s.minSpeed = 1.5f, s.maxSpeed = 3.0f;
    s.gravity = {0, 2.5f, 0};
    s.shape = ParticleShape::Cone;
    s.direction = {0, 1, 0};
    s.coneAngle = 18;
    s.emitRadius = 0.25f;
    s.seed = 31;
    s.blend = BlendMode::Alpha;
    return s;
}

ParticleSettings FireBreath() {
    // Fast and short-lived: the hero runs at about 7.5 units a second, and the flame must
    // still reach well ahead of him (about 3.5 units at effect radius 1).
    ParticleSettings s;
    // At most about 83 particles come from the steady rate (260 x 0.32 s), plus the burst of 20,
    // well below the cap.
    s.maxParticles = 220;
    s.looping = true;
    s.emissionRate = 260;
    s.burstCount = 20;
    s.startColor = Color(1.0f, 0.72f, 0.18f, 0.95f);
    s.endColor = Color(0.85f, 0.1f, 0.02f, 0.0f);
    s.startSize = 0.35f;
    s.endSize = 1.5f;
    s.minLifetime = 0.22f, s.maxLifetime = 0.32f;
    // SkillFireBreath multiplies its emitter's speeds by the effect radius, so these are the
    // values for radius 1; radius 2 would give 22 to 30.
    s.minSpeed = 11.0f, s.maxSpeed = 15.0f;
    s.gravity = {0, 1.0f, 0};
    s.drag = 0.3f;
    s.shape = ParticleShape::Cone;
    s.coneAngle = 16;
    s.seed = 37;
    s.blend = BlendMode::Alpha;
    return s;
}

ParticleSettings MeteorFire() {
    ParticleSettings s;
    // Without a burst the fire builds up to at most 54 particles (90 a second x 0.6 s).
    s.maxParticles = 90;
    s.looping = true;
    s.emissionRate = 90;
    s.burstCount = 0;
    s.startColor = Color(1.0f, 0.7f, 0.15f, 1.0f);
    s.endColor = Color(0.6f, 0.1f, 0.02f, 0.0f);
    s.startSize = 0.7f;
    s.endSize = 0.2f;
    s.minLifetime = 0.3f, s.maxLifetime = 0.6f;
    s.minSpeed = 0.5f, s.maxSpeed = 1.5f;
    s.gravity = {0, 2.0f, 0};
    s.emitRadius = 0.4f;
    s.seed = 41;
    s.blend = BlendMode::Alpha;
    return s;
}

ParticleSettings MeteorImpact() {
    ParticleSettings s;
    s.maxParticles = 80;
    s.burstCount = 70;
    s.startColor = Color(1.0f, 0.75f, 0.2f, 1.0f);
    s.endColor = Color(0.85f, 0.15f, 0.02f, 0.0f);
    s.startSize = 0.8f;
    s.endSize = 0.2f;
    s.minLifetime = 0.4f, s.maxLifetime = 0.9f;
    s.minSpeed = 4.0f, s.maxSpeed = 9.0f;
    // Negative gravity pulls the sparks back down, while the flames and smoke of the other meteor
    // presets drift upward.
    s.gravity = {0, -6.0f, 0};
    s.drag = 1.0f;
    s.shape = ParticleShape::Hemisphere;
    s.emitRadius = 0.5f;
    s.seed = 43;
    s.blend = BlendMode::Alpha;
    return s;
}

ParticleSettings MeteorSmoke() {
    ParticleSettings s;
    s.maxParticles = 30;
    s.burstCount = 24;
    s.startColor = Color(0.35f, 0.3f, 0.28f, 0.8f);
    s.endColor = Color(0.25f, 0.22f, 0.2f, 0.0f);
    s.startSize = 1.0f;
    s.endSize = 2.4f;
    // The smoke outlasts MeteorImpact, whose particles are gone after 0.9 s at the latest.
    s.minLifetime = 0.8f, s.maxLifetime = 1.4f;
    s.minSpeed = 1.0f, s.maxSpeed = 2.5f;
    s.gravity = {0, 0.8f, 0};
    s.drag = 1.5f;
    s.shape = ParticleShape::Hemisphere;
    s.emitRadius = 0.8f;
    s.blend = BlendMode::Alpha;
    s.seed = 47;
    return s;
}

}  // namespace effects

}  // namespace chef
