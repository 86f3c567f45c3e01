#include "game/combat/EnemyBehaviour.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/PathAgent.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/EnemyAnimationController.h"
#include "game/combat/EnemySpawnerController.h"
#include "game/combat/FloatingTextBehaviour.h"
#include "game/combat/HealthBarBehaviour.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerAnimationController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/run/LevelBehaviour.h"

namespace chef {

using namespace engine;

namespace {

constexpr float kBarSeconds = 0.1f;
// The model turns toward the hero once its heading is off by more than 0.5 degrees:
// the cosine of half that angle, compared with the dot product of two rotations.
const float kFacingTolerance = std::cos(0.25f * math::kDeg2Rad);
// The weapon's grip points along +Y; the hand turns it into the hold.
const Vector3 kWeaponEuler{0, 0, -90};

// The rotation about +Y that turns +Z toward the ground direction (dx, dz) of the given
// length, from the half-angle identities rather than trigonometry; the branch keeps the
// division away from a vanishing half-angle cosine or sine.
Quaternion YawToward(float dx, float dz, float length) {
    const float c = dz / length;
    if (c >= 0) {
        const float w = std::sqrt(0.5f * (1 + c));
        return Quaternion{w, 0, dx / (2 * length * w), 0};
    }
    const float y = std::copysign(std::sqrt(0.5f * (1 - c)), dx);
    return Quaternion{dx / (2 * length * y), 0, y, 0};
}

}  // namespace

EnemyBehaviour::EnemyBehaviour(const EnemySettings& settings, const Parts& parts)
    : _enemyModel(parts.Model),
      _enemyAnimation(parts.Animation),
      _health(settings.Health),
      _damage(settings.Damage),
      _enemyType(settings.Type),
      _enemyExperienceLevel(settings.ExperienceLevel),
      _weaponType(settings.Weapon),
      _healthBarBehaviour(parts.HealthBar),
      _rightHandThumbTransform(parts.RightHandThumb ? &parts.RightHandThumb->GetGameObject() : nullptr),
      _minGradientColor(settings.MinGradientColor),
      _maxGradientColor(settings.MaxGradientColor),
      _colors(settings.DamageColors) {}

void EnemyBehaviour::Awake() {
    _maxHealth = _health;
    if (!_enemyAnimation) _enemyAnimation.Reset(GetComponentInChildren<EnemyAnimationController>(true));
    _animationController = _enemyAnimation.Get();
    _agentRef.Reset(GetComponent<PathAgent>());
    _agent = _agentRef.Get();
    GameObject* model = _enemyModel.Get();
    _model = model ? &model->GetTransform() : nullptr;
    EnemyCooldown* cooldown = GetComponent<EnemyCooldown>();
    // Made here for an enemy built by hand; the prefab adds it with the rest of the parts.
    if (!cooldown) cooldown = GetGameObject().AddComponent<EnemyCooldown>();
    cooldown->_owner.Reset(this);
    _cooldown = cooldown;
    HealthBarBehaviour* bar = _healthBarBehaviour.Get();
    if (!bar) return;
    if (_enemyType == EnemyType::Boss) {
        bar->GetGameObject().SetActive(true);
        bar->SetValue(1.0f, kBarSeconds);
    } else {
        bar->GetGameObject().SetActive(false);
    }
}

void EnemyBehaviour::OnEnable() {
    if (!_counted) {
        ++_activeCount;
        _counted = true;
    }
    LevelBehaviour* level = LevelBehaviour::Instance();
    TakePlayer(level ? level->Player.Get() : nullptr);
    if (!_agent) {
        _agentRef.Reset(GetComponent<PathAgent>());
        _agent = _agentRef.Get();
    }
    if (PlayerBehaviour* player = _player.Get()) SetTarget(&player->GetTransform());

    GameObject* thumb = _rightHandThumbTransform.Get();
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (auto kind = PoolKindOf(_weaponType); kind && thumb && pool) {
        GameObject* weapon = pool->SpawnObject(*kind, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0}, &thumb->GetTransform(),
                                               true);
        if (weapon) {
            weapon->GetTransform().SetLocalPosition(Vector3{0, 0, 0});
            weapon->GetTransform().SetLocalRotation(math::Euler(kWeaponEuler));
        }
        _weapon.Reset(weapon);
    }

    _isRunning = true;
    IsDied = false;
    // A body reused in the middle of a cooldown can hit at once, and its next cooldown is whole.
    _timerIsRunning = false;
    if (_cooldown) _cooldown->Cancel();
    _health = _maxHealth;
    if (_agent) _agent->SetIsStopped(false);
    if (EnemyAnimationController* anim = _animationController) {
        anim->ToggleAnimator(true);
        if (ProceduralAnimator* a = anim->Animator()) a->Rebind();
    }
    _animation = Shown::Nothing;
    _facing = Quaternion{0, 0, 0, 0};
}

void EnemyBehaviour::OnDisable() {
    if (_counted) {
        --_activeCount;
        _counted = false;
    }
    ReleasePlayer();
    if (GameObject* weapon = _weapon.Get()) weapon->SetActive(false);
    _weapon.Reset();
}

void EnemyBehaviour::TakePlayer(PlayerBehaviour* player) {
    ReleasePlayer();
    _player.Reset(player);
    if (!player) return;
    if (_sharedPlayerUsers == 0) _sharedPlayer.Reset(player);
    // A hero gone, even one whose memory a new hero took, never equals a live one.
    if (_sharedPlayer.Get() != player) return;
    ++_sharedPlayerUsers;
    _chased = &_sharedPlayer;
}

void EnemyBehaviour::ReleasePlayer() {
    if (_chased == &_sharedPlayer) --_sharedPlayerUsers;
    _chased = &_player;
}

void EnemyBehaviour::SetTarget(Transform* target) {
    if (_agent) _agent->SetTarget(target);
}

void EnemyBehaviour::SetAnimation(AnimationType type) {
    // Nothing else drives an enemy's animator while it is enabled: asking again for the
    // animation it shows would change nothing.
    const Shown shown = type == AnimationType::Attack ? Shown::Attack : Shown::Run;
    if (_animation == shown) return;
    if (!_animationController) return;
    _animationController->ChangeAnimation(type);
    _animation = shown;
}

void EnemyCooldown::Begin() {
    _timeRemaining = EnemyBehaviour::kAttackInterval;
    SetEnabled(true);
}

void EnemyCooldown::Cancel() {
    _timeRemaining = EnemyBehaviour::kAttackInterval;
    SetEnabled(false);
}

void EnemyCooldown::Update() {
    // The cooldown ends on the first frame that finds it used up.
    if (_timeRemaining > 0) {
        _timeRemaining -= Time::DeltaTime();
        return;
    }
    if (EnemyBehaviour* owner = _owner.Get()) owner->_timerIsRunning = false;
    Cancel();
}

bool EnemyBehaviour::PartsAreCurrent() const {
    const GameObject* model = _enemyModel.Get();
    return _agent == _agentRef.Get() && _animationController == _enemyAnimation.Get() &&
           _model == (model ? &model->GetTransform() : nullptr);
}

void EnemyBehaviour::FixedUpdate() {
    assert(PartsAreCurrent() && "an enemy's parts are destroyed with it, not on their own");
    PlayerBehaviour* player = _chased->Get();
    PathAgent* agent = _agent;
    if (!player || player->Finished()) {
        // The run is over: everyone freezes where they stand.
        if (agent) agent->SetIsStopped(true);
        if (_animationController) _animationController->ToggleAnimator(false);
        return;
    }
    // The agent first: its line is the one the World did not ask for ahead of the step,
    // and the turn's arithmetic runs while it comes. The lines of the model's transform a
    // turn writes are asked for as well, so that they come with it.
    if (_model) _model->PrefetchPlacementForWrite();
    const bool reached = agent && agent->ReachedDestination();
    FaceHero(player->GetTransform().Position());
    if (reached)
        Attack();
    else
        Run();
}

void EnemyBehaviour::FaceHero(const Vector3& heroPosition) {
    // The model sits at the enemy's origin: the heading is taken from the enemy's own
    // placement, which the physics step has just brought up to date.
    Transform& self = GetTransform();
    const Vector3 from = self.Position();
    const float dx = heroPosition.x - from.x;
    const float dz = heroPosition.z - from.z;
    const float sqr = dx * dx + dz * dz;
    if (sqr <= 1e-8f) return;
    const Quaternion yaw = YawToward(dx, dz, std::sqrt(sqr));
    // A product of unit rotations, unit to a few parts in ten million, far inside the
    // tolerance below; the transform normalizes what it is given.
    const Quaternion local = glm::conjugate(self.Rotation()) * yaw;
    // Within a fraction of a degree of the heading last given, the model keeps it and is
    // not touched at all: in a big chase that is more than half of the steps.
    if (std::fabs(glm::dot(local, _facing)) >= kFacingTolerance) return;
    if (!_model) return;
    Transform& t = *_model;
    if (t.Parent() == &self) {
        t.SetLocalRotation(local);
        _facing = local;
    } else {
        t.SetRotation(yaw);
        _facing = Quaternion{0, 0, 0, 0};
    }
}

void EnemyBehaviour::Attack() {
    // A stopped agent keeps no velocity from one step to the next: stopping it again
    // would only write its lines.
    if (_agent && !_agent->IsStopped()) _agent->SetIsStopped(true);
    if (!_timerIsRunning) {
        _timerIsRunning = true;
        if (_cooldown) _cooldown->Begin();
        if (PlayerBehaviour* player = _chased->Get()) player->GetDamage(_damage);
    }
    _isRunning = false;
    SetAnimation(AnimationType::Attack);
}

void EnemyBehaviour::Run() {
    if (_agent && _agent->IsStopped()) _agent->SetIsStopped(false);
    _isRunning = true;
    SetAnimation(AnimationType::Run);
}

void EnemyBehaviour::GetDamage(int damage, bool applyAllEnemies) {
    _health -= damage;
    if (!applyAllEnemies) ShowFloatingText(damage);
    if (_enemyType == EnemyType::Boss) {
        if (HealthBarBehaviour* bar = _healthBarBehaviour.Get())
            bar->SetValue(std::clamp(static_cast<float>(_health) / static_cast<float>(std::max(1, _maxHealth)), 0.0f,
                                     1.0f),
                          kBarSeconds);
    }
    if (_health <= 0) Die();
}

void EnemyBehaviour::Die() {
    IsDied = true;
    ShowBloodSplash();
    Died.Raise(*this);
    LevelBehaviour* level = LevelBehaviour::Instance();
    if (_enemyType == EnemyType::Boss) {
        GetGameObject().SetActive(false);
        if (PlayerBehaviour* player = _player.Get()) player->CloseJoystickCanvas();
        if (level) {
            if (EnemySpawnerController* spawner = level->EnemySpawner.Get()) spawner->KillAllEnemies();
            level->OnCompleteLevel(true, LevelBehaviour::kVictoryDelay);
        }
        return;
    }
    ObjectPoolController* pool = ObjectPoolController::Instance();
    Transform* parent = level ? level->CollectibleExperienceParent() : nullptr;
    if (pool) {
        const Vector3 dropAt = GetTransform().Position() + Vector3{0, kDropHeight, 0};
        GameObject* drop =
            pool->SpawnObject(PoolKindOf(_enemyExperienceLevel), Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0}, parent, true);
        if (drop) {
            drop->GetTransform().SetLocalPosition(Vector3{0, 0, 0});
            if (auto* collectible = drop->GetComponent<CollectibleBase>()) collectible->StartMotion(dropAt);
        }
    }
    GetGameObject().SetActive(false);
}

void EnemyBehaviour::ShowFloatingText(int damage) {
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (!pool) return;
    Transform& t = GetTransform();
    GameObject* text = pool->SpawnObject(ObjectName::DamageText, t.Position() + Vector3{0, kTextHeight, 0},
                                         Quaternion{1, 0, 0, 0}, t.Parent(), false);
    if (!text) return;
    auto* floating = text->GetComponent<FloatingTextBehaviour>();
    if (WorldText* label = floating ? floating->Text() : text->GetComponent<WorldText>()) {
        label->Text = std::to_string(damage);
        label->TextColor = DamageTextColor(damage, _colors);
    }
}

void EnemyBehaviour::ShowBloodSplash() {
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (!pool) return;
    Transform& t = GetTransform();
    GameObject* splash = pool->SpawnObject(ObjectName::BloodSplash, t.Position() + Vector3{0, kSplashHeight, 0},
                                           Quaternion{1, 0, 0, 0}, t.Parent(), false);
    if (!splash) return;
    const Color color = Color::Lerp(_minGradientColor, _maxGradientColor, Random::Value());
    // Reused: deaths come by the hundred and frames should not allocate.
    static std::vector<ParticleEmitter*> emitters;
    emitters.clear();
    splash->GetComponentsInChildren(emitters, true);
    for (ParticleEmitter* emitter : emitters) emitter->SetStartColor(color);
}

}  // namespace chef
