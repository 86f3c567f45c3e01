/*
 * Turns the choice between running and attacking into an animator trigger. Awake has to run before
 * ChangeAnimation, because it hashes the trigger names and looks for an animator among the
 * children if none was given. With no animator, both calls do nothing.
 */
#include "game/combat/EnemyAnimationController.h"

#include "engine/core/GameObject.h"
#include "game/combat/PlayerAnimationController.h"

namespace chef {

EnemyAnimationController::EnemyAnimationController(ProceduralAnimator* animator) : _animator(animator) {}

void EnemyAnimationController::Awake() {
    if (!_animator) _animator.Reset(GetComponentInChildren<ProceduralAnimator>(true));
    _runId = ProceduralAnimator::StringToHash(kRun);
    _attackId = ProceduralAnimator::StringToHash(kAttack);
}

void EnemyAnimationController::ChangeAnimation(AnimationType type) {
    ProceduralAnimator* a = _animator.Get();
    if (!a) return;
    // Every type other than Attack fires the run trigger.
    a->SetTrigger(type == AnimationType::Attack ? _attackId : _runId);
}

void EnemyAnimationController::ToggleAnimator(bool enabled) {
    if (ProceduralAnimator* a = _animator.Get()) a->SetEnabled(enabled);
}

}  // namespace chef
