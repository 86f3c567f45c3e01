#pragma once
// Meateor: at every cooldown a burning chunk of meat falls on the most crowded spot near
// the hero and damages every enemy around the impact. The meteors and their impacts are
// pooled copies.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/skills/SkillBase.h"

namespace engine {
class Collider;
}

namespace chef {

class SkillMeateor : public SkillBase {
public:
    static constexpr float kSearchRadius = 10.0f;
    static constexpr float kCrowdRadius = 3.5f;
    static constexpr float kRandomSpread = 3.0f;
    // Where the meteor starts relative to the chosen spot; the template's rotation
    // points it back along this offset, so it lands on the spot.
    static constexpr engine::Vector3 kDropOffset{1.14f, 7.5f, 4.27f};
    // Room kept for the enemies a crowd search finds: about as many as fit side by side
    // within kSearchRadius, so a denser crowd later in a run does not grow the lists.
    static constexpr std::size_t kCandidateCapacity = 512;

    struct EnemyPositionData {
        int NearestEnemyCount = 0;
        engine::Vector3 Position{0, 0, 0};
    };

    using SkillBase::SkillBase;

    // The start point of the next meteor: above the most crowded enemy within reach
    // (the first of the largest crowd, in query order), or above a random spot within 3
    // units of the skill when none is in reach.
    engine::Vector3 GetCrowdedPoint();

protected:
    void OnAwake() override;
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void ContinuousSkillActivated() override;

private:
    int _enemyLayer = 0;
    std::vector<engine::Collider*> _candidates;
    std::vector<engine::Collider*> _near;
};

class MeateorBehaviour : public engine::Component {
public:
    static constexpr float kSpeed = 8.0f;  // units per second of scaled time
    static constexpr float kImpactRadius = 2.5f;
    static constexpr engine::Vector3 kTumblePerFrame{-4, -10, 0};  // degrees
    // Below this height without meeting a collider tagged "Ground" (a level without one)
    // the meteor lands anyway rather than falling forever.
    static constexpr float kLowestHeight = -1.0f;
    // Room kept for the enemies an impact finds: about as many as fit side by side
    // within kImpactRadius.
    static constexpr std::size_t kFoundCapacity = 128;

    // Sets the meteor off for `skill`, before its copy is activated at the start point.
    // It switches itself off at the end of the frame it lands in.
    void Launch(SkillMeateor* skill);
    SkillMeateor* Skill() const { return _skill.Get(); }
    bool Landed() const { return _landed; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Impact();
    void PutAway();
    engine::Routine SwitchOffAtEndOfFrame();

    engine::Transform* _transform = nullptr;
    engine::Transform* _model = nullptr;
    engine::Ref<SkillMeateor> _skill;
    int _enemyLayer = 0;
    bool _landed = false;
    std::vector<engine::Collider*> _found;
    std::vector<engine::Ref<EnemyBehaviour>> _enemies;
};

}  // namespace chef
