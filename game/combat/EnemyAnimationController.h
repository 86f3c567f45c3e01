/*
 * Keeps the animator reference and the hashed trigger ids, so that callers deal only in
 * AnimationType and switching animations needs no string lookup.
 */
#pragma once
// Drives an enemy's animator with its two triggers, "Run" and "Attack".
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/EnemyTypes.h"

namespace chef {

class ProceduralAnimator;

class EnemyAnimationController : public engine::Component {
public:
    // Awake hashes these names, so they have to match the triggers the animator answers to.
    static constexpr const char* kRun = "Run";
    static constexpr const char* kAttack = "Attack";

    explicit EnemyAnimationController(ProceduralAnimator* animator = nullptr);

    void ChangeAnimation(AnimationType type);
    void ToggleAnimator(bool enabled);
    ProceduralAnimator* Animator() const { return _animator.Get(); }

    void Awake() override;

private:
    engine::Ref<ProceduralAnimator> _animator;
    // Both ids stay at -1 until Awake fills them in.
    int _runId = -1;
    int _attackId = -1;
};

}  // namespace chef
