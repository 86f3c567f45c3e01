/*
 * Keeps the hero's run state in one Stats struct, which holds plain defaults until Awake fills it.
 * The passive-stat setters share Store, which writes the value, runs the caller's callback and
 * then raises StatChanged; health and experience changes use the callback alone. The reach exists
 * twice, as Stats.CollectDistance and as the collector's scale, so code changing one must change
 * the other. Lethal damage leaves through LevelBehaviour, and level gains go to PlayerData and the
 * top bar.
 */
#include "game/combat/PlayerStatBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerCollisionBehaviour.h"
#include "game/data/PlayerData.h"
#include "game/run/ExperienceAndStageTimeHelper.h"
#include "game/run/InGamePanel.h"
#include "game/run/LevelBehaviour.h"
#include "game/run/TopBarController.h"

namespace chef {

using namespace engine;

PlayerStatBehaviour::PlayerStatBehaviour(int maxHealth, int movementSpeed, PlayerCollisionBehaviour* collector)
    : _maxHealth(maxHealth), _movementSpeed(movementSpeed), _collector(collector) {}

void PlayerStatBehaviour::Awake() {
    // Comes before Initialize, which reads the base reach from the collector's scale.
    if (!_collector) _collector.Reset(GetComponentInChildren<PlayerCollisionBehaviour>(true));
    Initialize();
    _inGamePanel.Reset(InGamePanel::Find());
}

// Resets the whole run: level 1, no experience, no passive bonuses, full health. Without a
// collector both reach values keep their default of 1.
void PlayerStatBehaviour::Initialize() {
    Stats = chef::Stats{};
    Stats.MaxHealth = _maxHealth;
    Stats.CurrentHealth = _maxHealth;
    Stats.MovementSpeed = static_cast<float>(_movementSpeed);
    if (PlayerCollisionBehaviour* collector = _collector.Get()) Stats.BaseCollectDistance = collector->GetTransform().LocalScale().x;
    Stats.CollectDistance = Stats.BaseCollectDistance;
}

// Takes the new collector's current scale as the base reach. Null only detaches the old one and
// leaves the reach numbers as they were.
void PlayerStatBehaviour::SetCollector(PlayerCollisionBehaviour* collector) {
    _collector.Reset(collector);
    if (!collector) return;
    Stats.BaseCollectDistance = collector->GetTransform().LocalScale().x;
    Stats.CollectDistance = Stats.BaseCollectDistance;
}

namespace {

template <class T>
void Store(T& field, T value, const PlayerStatBehaviour::OnChanged& onChanged, Event<PropertyType>& changed,
           PropertyType property) {
    // Written first, so the callback and the listeners already read the new value. Both run even
    // when the value is unchanged.
    field = value;
    if (onChanged) onChanged();
    changed.Raise(property);
}

}  // namespace

// Moves only the ceiling: a hero at 100 of 100 raised to 120 stands at 100 of 120 until healed.
void PlayerStatBehaviour::SetMaxHealth(int value, OnChanged onChanged) {
    Store(Stats.MaxHealth, value, onChanged, StatChanged, PropertyType::MaxHp);
}
void PlayerStatBehaviour::SetDamagePercent(float value, OnChanged onChanged) {
    Store(Stats.IncreasedDamagePercent, value, onChanged, StatChanged, PropertyType::Damage);
}
void PlayerStatBehaviour::SetSpellEffectRadius(float value, OnChanged onChanged) {
    Store(Stats.IncreaseSpellEffectRadiusPercent, value, onChanged, StatChanged, PropertyType::EffectRadius);
}
void PlayerStatBehaviour::SetProjectileCount(int value, OnChanged onChanged) {
    Store(Stats.ProjectileCount, value, onChanged, StatChanged, PropertyType::ProjectileCount);
}
void PlayerStatBehaviour::SetCooldownPercent(int value, OnChanged onChanged) {
    // The cast is required: Store deduces one type from both field and value, and a float field
    // with an int value would not compile.
    Store(Stats.CooldownReductionPercent, static_cast<float>(value), onChanged, StatChanged,
          PropertyType::CooldownReduction);
}
void PlayerStatBehaviour::SetDamageReduction(float value, OnChanged onChanged) {
    Store(Stats.DamageReduction, value, onChanged, StatChanged, PropertyType::DamageReduction);
}
void PlayerStatBehaviour::SetMovementSpeed(float value, OnChanged onChanged) {
    Store(Stats.MovementSpeed, value, onChanged, StatChanged, PropertyType::MovementSpeed);
}

void PlayerStatBehaviour::ScaleCollector(float value) {
    if (PlayerCollisionBehaviour* collector = _collector.Get()) collector->SetScale(Vector3{value, value, value});
}

void PlayerStatBehaviour::SetCollectDistance(float value, OnChanged onChanged, bool isDistanceBuff) {
    // Read before Store overwrites it, because the timer restores this value: a reach of 2 buffed
    // to 6 goes back to 2.
    const float previous = Stats.CollectDistance;
    Store(Stats.CollectDistance, value, onChanged, StatChanged, PropertyType::CollectionDistance);
    ScaleCollector(value);
    if (!isDistanceBuff) return;
    // Tied to this component: a hero gone with its level never restores.
    Tweens::DelayedCall(
        kDistanceBuffSeconds, [this, previous, onChanged] { RestoreCollectDistance(previous, onChanged); },
        UpdateType::Unscaled)
        .SetLink(this);
}

// Runs the buff's onChanged a second time, so that callback must suit both the start and the end,
// and what it captures must live until then.
void PlayerStatBehaviour::RestoreCollectDistance(float previous, OnChanged onChanged) {
    Stats.CollectDistance = previous;
    ScaleCollector(previous);
    if (onChanged) onChanged();
    StatChanged.Raise(PropertyType::CollectionDistance);
}

void PlayerStatBehaviour::ApplyCurrentHealth(int value, OnChanged onChanged) {
    if (value < 0) {
        // Truncated toward zero, so 1 damage always removes 1 health below 100 % reduction.
        value += static_cast<int>(std::fabs(Stats.DamageReduction / 100.0f * static_cast<float>(value)));
    }
    Stats.CurrentHealth += value;
    if (Stats.CurrentHealth <= 0) {
        Stats.CurrentHealth = 0;
        LevelBehaviour* level = LevelBehaviour::Instance();
        if (level) {
            if (PlayerBehaviour* hero = level->Player.Get()) hero->Die();
            // A second lethal blow while the ending runs must not end the run twice.
            if (!level->Finished) level->OnCompleteLevel(false, LevelBehaviour::kDeathDelay);
        }
    }
    // Caps healing: 95 plus 10 with a maximum of 100 gives 100.
    if (Stats.CurrentHealth > Stats.MaxHealth) Stats.CurrentHealth = Stats.MaxHealth;
    if (onChanged) onChanged();
}

bool PlayerStatBehaviour::TryIncreaseLevelByAddExp(int exp, OnChanged onChanged) {
    const int requirement = ExperienceAndStageTimeHelper::GetCurrentRequirement(Stats.Level);
    Stats.CurrentExp += exp;
    TopBarController* bar = nullptr;
    if (InGamePanel* panel = _inGamePanel.Get()) bar = panel->TopBars.Get();
    // A requirement of 0 or less shows a full bar instead of dividing by zero.
    const float fill = requirement > 0 ? std::clamp(static_cast<float>(Stats.CurrentExp) / requirement, 0.0f, 1.0f) : 1.0f;
    if (bar) bar->SetLevelBarValue({}, fill, true, 0.1f);
    if (Stats.CurrentExp < requirement) return false;
    Stats.Level += 1;
    PlayerData::Instance().SetCharacterLevel(Stats.Level);
    if (bar) bar->SetLevelText(Stats.Level);
    if (onChanged) onChanged();
    const int overflow = std::max(0, Stats.CurrentExp - requirement);
    // Cleared before the recursive call, which adds the overflow again. With 8 held, 15 gained and
    // 10 required, the total is 23: one level is gained and 13 carries on against the next
    // requirement. The callback runs once per level, and the result is true whatever the inner
    // call returns.
    Stats.CurrentExp = 0;
    if (overflow > 0) TryIncreaseLevelByAddExp(overflow, onChanged);
    return true;
}

float PlayerStatBehaviour::GetNormalizedHealth() const {
    // Avoids a division by zero; otherwise 30 of 120 gives 0.25.
    if (Stats.MaxHealth <= 0) return 0.0f;
    return std::clamp(static_cast<float>(Stats.CurrentHealth) / static_cast<float>(Stats.MaxHealth), 0.0f, 1.0f);
}

}  // namespace chef
