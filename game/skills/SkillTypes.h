#pragma once
// The kinds that index skills and the numbers they use. PropertyType names both one
// number of a skill's upgrade table and one kind of change to the hero's stats, so
// the stat holder, the skills, the skill bar and the upgrade popup share it.
// The numbering is fixed: passive skills take 0..8, active skills 9..15.

namespace chef {

enum class SkillType : int {
    SkillDamageBoostPassive = 0,
    SkillMovementSpeedPassive = 1,
    SkillDamageReductionPassive = 2,
    SkillHealthRegenerationPassive = 3,
    SkillMaxHpBoostPassive = 4,
    SkillCollectionDistancePassive = 5,
    SkillSpellEffectRadiusPassive = 6,
    SkillCooldownReductionPassive = 7,
    SkillProjectileCountPassive = 8,
    SkillPennePastaActive = 9,
    SkillMeateorActive = 10,
    SkillMeatHammersActive = 11,
    SkillHomingKetchupActive = 12,
    SkillStoveActive = 13,
    SkillChefKnivesActive = 14,
    SkillFireBreathActive = 15,
};

enum class PropertyType : int {
    None = 0,
    Damage = 1,
    Cooldown = 2,
    EffectRadius = 3,
    HealthRegeneration = 4,
    CollectionDistance = 5,
    ProjectileCount = 6,
    MaxHp = 7,
    ProjectileSpeed = 8,
    JumpCount = 9,  // no skill reads it; kept so the numbering stays fixed
    MovementSpeed = 10,
    CooldownReduction = 11,
    DamageReduction = 12,
};

}  // namespace chef
