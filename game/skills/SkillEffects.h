#pragma once
// What the skills show: particle presets for their effects, and the small component
// that switches a pooled effect off once it has played. Skill objects sit on kSkillLayer, which touches only enemies and the
// ground, so thousands of projectile contacts are never tested against each other.
// Falling skills land on a trigger tagged "Ground" whose top is the floor (y = 0).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class PhysicsWorld;
class Transform;
}  // namespace engine

namespace chef {

constexpr int kSkillLayer = 14;   // the first layer the combat world leaves free
constexpr int kGroundLayer = 15;
constexpr const char* kGroundTag = "Ground";

// Names the two layers and limits their contacts: skill objects meet enemies and the
// ground, the ground meets nothing else.
void ConfigureSkillPhysics(engine::PhysicsWorld& physics);

// The level's ground trigger: a static box tagged "Ground" under `level` whose top is
// y = 0, `halfSize` out on x and z. Returns the existing one when there is one.
engine::GameObject* EnsureGround(engine::Transform& level, float halfSize);

// Plays every emitter of its object and children when enabled, and switches the object
// off `lifetime` seconds of scaled time later, which returns it to the pool.
class EffectBehaviour : public engine::Component {
public:
    explicit EffectBehaviour(float lifetime = 1.0f) : _lifetime(lifetime) {}

    // Emitters aimed along the object's up axis at play time (a poof takes the
    // rotation of the hammer's effect point).
    bool AimAlongUp = false;

    void OnEnable() override;

private:
    engine::Routine EndAfterLifetime();
    float _lifetime;
};

// Plays (or stops) every emitter on the object and its children.
void PlayEmitters(engine::GameObject& object);
void StopEmitters(engine::GameObject& object);

namespace effects {
engine::ParticleSettings HammerPoof();
engine::ParticleSettings KetchupBurst();
engine::ParticleSettings KetchupSplash();
engine::ParticleSettings StoveFlame();
engine::ParticleSettings FireBreath();
engine::ParticleSettings MeteorFire();
engine::ParticleSettings MeteorImpact();
engine::ParticleSettings MeteorSmoke();
}  // namespace effects

}  // namespace chef
