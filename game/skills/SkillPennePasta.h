#pragma once
// Penne pasta: a permanent ring of pasta pieces circling the hero; each piece hits every
// enemy it touches, once per contact. The ring is laid out again whenever the skill
// levels up or the hero's radius or projectile passives change, and only ever grows.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/skills/SkillBase.h"

namespace chef {

class PennePastaBehaviour;

class SkillPennePasta : public SkillBase {
public:
    static constexpr int kRotateSpeedMultiplier = 150;  // degrees per second per unit of ProjectileSpeed
    static constexpr const char* kPiecePrefab = "Skills/PennePasta";

    explicit SkillPennePasta(std::shared_ptr<const chef::SkillData> data = nullptr, engine::Transform* placer = nullptr)
        : SkillBase(std::move(data)), _pastaPlacer(placer) {}

    const std::vector<PennePastaBehaviour*>& ActivePastas() const { return _activePastas; }
    float CurrentRotateSpeed() const { return _currentRotateSpeed; }
    float EffectRadius() const { return _effectRadius; }
    engine::Transform* Placer() const { return _pastaPlacer; }

    void SetCurrentValues();
    void Update() override;

protected:
    void OnSkillUpgraded(SkillType skillType, int level) override;
    void OnStatChanged(PropertyType propertyType) override;

private:
    engine::Transform* _pastaPlacer;
    std::vector<PennePastaBehaviour*> _activePastas;
    float _currentRotateSpeed = 0;
    float _effectRadius = 0;
};

// One pasta piece: its trigger hits enemies for the skill.
class PennePastaBehaviour : public engine::Component {
public:
    void Initialize(SkillPennePasta& skill) { _skill.Reset(&skill); }
    SkillPennePasta* Skill() const { return _skill.Get(); }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<SkillPennePasta> _skill;
};

// Ring angles shared by the placed skills: n pieces at step, 2*step, ..., n*step degrees,
// step = 360 / n in whole degrees. A count below 1 is taken as 1, so an owned skill
// always shows at least one piece.
std::vector<int> RingAngles(float projectileCount);
// The same one piece at a time, for callers that place pieces without keeping a list:
// the number of pieces, and the angle of piece `index` (0-based) of a ring of `size`.
int RingSize(float projectileCount);
constexpr int RingAngle(int index, int size) { return (index + 1) * (360 / size); }

}  // namespace chef
