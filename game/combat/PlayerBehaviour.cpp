/*
 * Runs the hero: each fixed step turns the joystick into smoothed movement, animation speed and
 * facing, while events from pickups, the skill choice and the level's end change health,
 * experience and state in between. Awake looks up the components the rest relies on, and OnEnable
 * and OnDisable pair every subscription through a stored handle. Two flags gate the work:
 * _finished stops movement, damage and experience for good, and _isSelectingSkill blocks damage
 * from a level-up until shortly after the choice. Callbacks handed to the stats or to a delayed
 * call hold a Ref instead of a bare pointer, because the hero may be gone when they run.
 */
#include "game/combat/PlayerBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/CharacterMover.h"
#include "engine/tween/Tweens.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/FloatingTextBehaviour.h"
#include "game/combat/HealthBarBehaviour.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerAnimationController.h"
#include "game/combat/PlayerCollisionBehaviour.h"
#include "game/combat/PlayerJoystick.h"
#include "game/combat/PlayerSkillHost.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/run/ExperienceAndStageTimeHelper.h"
#include "game/run/InGamePanel.h"
#include "game/run/LevelBehaviour.h"
#include "game/run/TopBarController.h"

namespace chef {

using namespace engine;

namespace {

constexpr float kBarSeconds = 0.1f;

// Turns from one rotation toward another by at most maxDegrees. The absolute value is taken
// because q and -q are the same rotation, and the clamp to 1 keeps a rounding error from making
// acos return NaN. For rotations 90 degrees apart the dot product is about 0.707, so acos gives 45
// and doubling gives 90; with a limit of 15 the slerp factor is 15/90, a sixth of the way. A
// nearly zero angle returns the goal before it can be a divisor.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float c = std::min(1.0f, std::fabs(glm::dot(from, to)));
    const float angle = 2.0f * std::acos(c) * math::kRad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

PlayerBehaviour::PlayerBehaviour(const Parts& parts)
    : _joystickCanvas(parts.Joystick ? &parts.Joystick->GetGameObject() : nullptr),
      _joystick(parts.Joystick),
      _model(parts.Model ? &parts.Model->GetGameObject() : nullptr),
      _healthBar(parts.HealthBar),
      _face(parts.Face),
      _isFaceActive(parts.IsFaceActive) {}

void PlayerBehaviour::Awake() {
    _characterController.Reset(GetComponent<CharacterMover>());
    _statBehaviour.Reset(GetComponent<PlayerStatBehaviour>());
    _animationController.Reset(GetComponentInChildren<PlayerAnimationController>(true));
    _collisionBehaviour.Reset(GetComponentInChildren<PlayerCollisionBehaviour>(true));
    _skillController.Reset(GetComponentInChildren<PlayerSkillHost>(true));
    // A joystick passed in through Parts wins. Otherwise one is searched for below the hero, and
    // its object also becomes the canvas that CloseJoystickCanvas switches off.
    if (!_joystick) {
        _joystick.Reset(GetComponentInChildren<PlayerJoystick>(true));
        if (PlayerJoystick* j = _joystick.Get()) _joystickCanvas.Reset(&j->GetGameObject());
    }
    _inGamePanel.Reset(InGamePanel::Find());
    if (GameObject* face = _face.Get()) face->SetActive(_isFaceActive);
}

void PlayerBehaviour::OnEnable() {
    // Subscribed whenever enabled, not only when created, so a hero that is switched off
    // and on again still hears its pickups and the end of the level.
    if (PlayerCollisionBehaviour* collision = _collisionBehaviour.Get()) {
        _experienceHandle = collision->ExperienceCollected.Subscribe(
            [this](CollectibleExperienceBehaviour& c) { OnExperienceCollected(c); });
        _distanceBuffHandle = collision->CollectDistanceBuffCollected.Subscribe(
            [this](CollectibleDistanceBuffBehaviour& c) { OnCollectDistanceBuffCollected(c); });
        _healthHandle =
            collision->HealthCollected.Subscribe([this](CollectibleHealthBehaviour& c) { OnHealthCollected(c); });
    }
    _completedHandle = LevelBehaviour::Completed.Subscribe([this](bool success) { OnStageCompleted(success); });
    _skillSelectedHandle = PlayerSkillHost::SkillSelected.Subscribe([this](SkillType type) { OnSkillSelected(type); });
}

void PlayerBehaviour::OnDisable() {
    if (PlayerCollisionBehaviour* collision = _collisionBehaviour.Get()) {
        collision->ExperienceCollected.Unsubscribe(_experienceHandle);
        collision->CollectDistanceBuffCollected.Unsubscribe(_distanceBuffHandle);
        collision->HealthCollected.Unsubscribe(_healthHandle);
    }
    // These two events are static and can outlive the hero, and their handlers capture a bare
    // this, so a subscription left behind would call into a destroyed object.
    LevelBehaviour::Completed.Unsubscribe(_completedHandle);
    PlayerSkillHost::SkillSelected.Unsubscribe(_skillSelectedHandle);
}

void PlayerBehaviour::Start() {
    UpdateHealthBar();
    ExperienceAndStageTimeHelper::ResetLevel();
}

void PlayerBehaviour::FixedUpdate() {
    if (!_finished) Move();
}

// One fixed step of movement. A missing joystick or missing stats gives a zero target, so the hero
// slows down instead of failing.
void PlayerBehaviour::Move() {
    PlayerJoystick* joystick = _joystick.Get();
    const float v = joystick ? joystick->Vertical() : 0.0f;
    const float h = joystick ? joystick->Horizontal() : 0.0f;
    const PlayerStatBehaviour* stats = _statBehaviour.Get();
    const float speed = stats ? stats->Stats.MovementSpeed : 0.0f;
    // World axes: the camera never turns, so up on the stick is always +Z.
    const Vector3 target = (math::Forward() * v + math::Right() * h) * (speed * kStepFactor);
    // Closes the fraction kSmoothing of the gap to the target each step. With a fraction of 0.5,
    // for example, a gap of 1 would shrink to 0.5, then 0.25. The state carries over between
    // steps, so letting go of the stick fades the motion out.
    _appliedDirection += kSmoothing * (target - _appliedDirection);

    if (CharacterMover* mover = _characterController.Get())
        mover->Move(_appliedDirection);
    else
        GetTransform().SetPosition(GetTransform().Position() + _appliedDirection);

    // The animation follows the smoothed motion, not the raw stick, so the pose changes together
    // with the movement on screen.
    if (PlayerAnimationController* anim = _animationController.Get())
        anim->ApplyMovementAnim(glm::length(_appliedDirection) * kAnimationScale);

    // Compares the squared length, so the limit means a step longer than one millionth of a unit.
    // Below it there is no usable direction for LookRotation, and the hero keeps its last facing.
    if (glm::dot(_appliedDirection, _appliedDirection) > 1e-12f) {
        Transform& t = GetTransform();
        t.SetRotation(RotateTowards(t.Rotation(), math::LookRotation(_appliedDirection, math::Up()), kMaxTurnDegrees));
    }
}

// Hits are ignored once the hero is finished and while a skill is being chosen. The amount is
// negated because ApplyCurrentHealth takes a signed change; a health pickup passes its amount as
// it is.
void PlayerBehaviour::GetDamage(int damage) {
    if (_finished || _isSelectingSkill) return;
    PlayerStatBehaviour* stats = _statBehaviour.Get();
    if (!stats) return;
    Ref<PlayerBehaviour> self(this);
    stats->ApplyCurrentHealth(-damage, [self] {
        if (PlayerBehaviour* me = self.Get()) me->UpdateHealthBar();
    });
}

void PlayerBehaviour::AddExp(int exp) {
    if (_finished) return;
    PlayerStatBehaviour* stats = _statBehaviour.Get();
    if (!stats || !stats->TryIncreaseLevelByAddExp(exp)) return;
    // Set at once, not when the pop-up opens, so the hero can't be hurt during the delay before
    // it. OnSkillSelected starts the timer that clears it.
    _isSelectingSkill = true;
    Ref<PlayerBehaviour> self(this);
    // Real time: the choice follows the level-up even if something paused the game.
    Tweens::DelayedCall(
        kLevelUpDelay,
        [self] {
            PlayerBehaviour* me = self.Get();
            if (!me) return;
            if (StopProgress) StopProgress(1);
            // Searches again when Awake found no skill host or the one it found is gone.
            if (!me->_skillController) me->_skillController.Reset(me->GetComponentInChildren<PlayerSkillHost>(true));
            if (PlayerSkillHost* skills = me->_skillController.Get()) skills->OpenPopUp(false);
        },
        UpdateType::Unscaled);
}

void PlayerBehaviour::OnSkillSelected(SkillType) {
    InGamePanel* panel = _inGamePanel.Get();
    if (TopBarController* bar = panel ? panel->TopBars.Get() : nullptr)
        if (bar->GetLevelBarValue() > kFullBar) bar->SetLevelBarValue({}, 0, false, 0);
    Ref<PlayerBehaviour> self(this);
    // Damage stays blocked for kSelectionGrace after the choice, counted in real time so that a
    // paused or slowed game can't stretch it.
    Tweens::DelayedCall(
        kSelectionGrace,
        [self] {
            if (PlayerBehaviour* me = self.Get()) me->_isSelectingSkill = false;
        },
        UpdateType::Unscaled);
}

void PlayerBehaviour::OnExperienceCollected(CollectibleExperienceBehaviour& collected) { AddExp(collected.ExpIncome); }

void PlayerBehaviour::OnCollectDistanceBuffCollected(CollectibleDistanceBuffBehaviour& collected) {
    if (PlayerStatBehaviour* stats = _statBehaviour.Get())
        stats->SetCollectDistance(collected.DistanceIncreaseAmount, {}, true);
}

void PlayerBehaviour::OnHealthCollected(CollectibleHealthBehaviour& collected) {
    if (PlayerStatBehaviour* stats = _statBehaviour.Get()) {
        Ref<PlayerBehaviour> self(this);
        stats->ApplyCurrentHealth(collected.HealthIncreaseAmount, [self] {
            if (PlayerBehaviour* me = self.Get()) me->UpdateHealthBar();
        });
    }
    // Shows the pickup's own amount, whatever the stats make of it, and does so even when the hero
    // has no stats.
    ShowFloatingText(collected.HealthIncreaseAmount);
}

void PlayerBehaviour::ShowFloatingText(int value) {
    ObjectPoolController* pool = ObjectPoolController::Instance();
    if (!pool) return;
    Transform& t = GetTransform();
    // Placed in world space under the hero's parent instead of the hero, so the number isn't
    // carried along or turned as the hero moves on.
    GameObject* text = pool->SpawnObject(ObjectName::DamageText, t.Position() + Vector3{0, kTextHeight, 0},
                                         Quaternion{1, 0, 0, 0}, t.Parent(), false);
    if (!text) return;
    auto* floating = text->GetComponent<FloatingTextBehaviour>();
    // A copy with a FloatingTextBehaviour uses that component's label; only a copy without one is
    // searched for a WorldText of its own. Text and colour are both written on each use because a
    // pooled copy may still carry those of its last use.
    if (WorldText* label = floating ? floating->Text() : text->GetComponent<WorldText>()) {
        label->Text = std::to_string(value);
        label->TextColor = Color(0, 1, 0, 1);
    }
}

void PlayerBehaviour::UpdateHealthBar() {
    HealthBarBehaviour* bar = _healthBar.Get();
    PlayerStatBehaviour* stats = _statBehaviour.Get();
    if (bar && stats) bar->SetValue(stats->GetNormalizedHealth(), kBarSeconds);
}

Quaternion PlayerBehaviour::GetModelRotation() const {
    GameObject* model = _model.Get();
    return model ? model->GetTransform().Rotation() : GetTransform().Rotation();
}

void PlayerBehaviour::CloseJoystickCanvas() {
    if (GameObject* canvas = _joystickCanvas.Get()) canvas->SetActive(false);
}

// Ends the hero's part in the level: input and skills are switched off first, and _finished is set
// before StopProgress runs, so whatever that callback triggers already finds movement, damage and
// experience stopped.
void PlayerBehaviour::Die() {
    CloseJoystickCanvas();
    if (!_skillController) _skillController.Reset(GetComponentInChildren<PlayerSkillHost>(true));
    if (PlayerSkillHost* skills = _skillController.Get()) skills->GetGameObject().SetActive(false);
    _finished = true;
    if (PlayerAnimationController* anim = _animationController.Get()) anim->Die();
    if (StopProgress) StopProgress(0);
}

void PlayerBehaviour::OnStageCompleted(bool success) {
    _finished = true;
    // Move no longer feeds the animation after this, so a winning hero would go on running at its
    // last speed; a speed of 0 brings it to idle. After a failure the pose is left as it is.
    if (success)
        if (PlayerAnimationController* anim = _animationController.Get()) anim->ApplyMovementAnim(0);
}

}  // namespace chef
