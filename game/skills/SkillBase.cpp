/*
 * Carries a skill from being picked to taking effect. Start subscribes to the static selection
 * event; when the skill's own type is chosen, its level goes up, the first pick opens an element
 * in the skill bar, and the OnSkillUpgraded hook lets the subclass react. Values come from the
 * upgrade table at the current level and are adjusted by the hero's passive stats unless they are
 * meant for display. Skills that repeat run ContinuousSkillRoutine, which calls
 * ContinuousSkillActivated after each cooldown.
 */
#include "game/skills/SkillBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/run/LevelBehaviour.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUIController.h"
#include "game/skills/SkillUIElement.h"
#include "game/skills/SkillUpgradeButtonElement.h"

namespace chef {

using namespace engine;

SkillBase::SkillBase(std::shared_ptr<const chef::SkillData> skillData) : _skillData(std::move(skillData)) {}

SkillBase::~SkillBase() {
    // A skill destroyed with its level before it was ever disabled still leaves the
    // static selection event.
    if (_selectedHandle) SkillUpgradeButtonElement::OnSkillSelected.Unsubscribe(_selectedHandle);
}

// Looked up afresh on each call rather than stored, so it follows the current level; null when
// there is no level or no hero.
PlayerBehaviour* SkillBase::Player() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    return level ? level->Player.Get() : nullptr;
}

PlayerStatBehaviour* SkillBase::PlayerStats() {
    PlayerBehaviour* player = Player();
    return player ? player->StatBehaviour() : nullptr;
}

Transform* SkillBase::LevelRoot() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    return level ? &level->GetTransform() : nullptr;
}

// No level counts as finished, which lets a repeating skill end instead of acting on nothing.
bool SkillBase::LevelFinished() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    return !level || level->Finished;
}

void SkillBase::Start() {
    _skillController.Reset(GetComponentInParent<SkillController>());
    RegisterEvents();
    OnAwake();
}

void SkillBase::OnDisable() { UnregisterEvents(); }

// Remembers which stats object was subscribed to, so that UnregisterEvents leaves that same one
// even if the level has another hero by then. Without a hero the skill simply hears no stat
// changes.
void SkillBase::OnAwake() {
    PlayerStatBehaviour* stats = PlayerStats();
    if (!stats) return;
    _statSource.Reset(stats);
    _statHandle = stats->StatChanged.Subscribe([this](PropertyType type) { OnStatChanged(type); });
}

void SkillBase::OnStatChanged(PropertyType) {}

void SkillBase::RegisterEvents() {
    // The guard keeps a repeated call from subscribing twice, which would raise the level by two
    // for one pick.
    if (!_selectedHandle)
        _selectedHandle = SkillUpgradeButtonElement::OnSkillSelected.Subscribe([this](SkillType t) { OnSkillSelected(t); });
}

void SkillBase::UnregisterEvents() {
    if (_selectedHandle) SkillUpgradeButtonElement::OnSkillSelected.Unsubscribe(_selectedHandle);
    if (_statHandle) {
        if (PlayerStatBehaviour* stats = _statSource.Get()) stats->StatChanged.Unsubscribe(_statHandle);
        _statHandle = {};
    }
}

void SkillBase::ContinuousSkillActivated() { LogSink::Info("Dont forget to override if you use continuous skill"); }

// The event reaches every subscribed skill, so each one picks out its own type. The level is
// raised before OnSkillUpgraded, because the subclasses read their values at the current level,
// and _skillActivated is set before it because a routine started there ends at once without it.
void SkillBase::OnSkillSelected(SkillType skillType) {
    if (!_skillData || skillType != _skillData->SkillType()) return;
    _skillActivated = true;
    const int oldLevel = _skillLevel;
    _skillLevel += 1;
    if (oldLevel == 0) {
        SkillController* controller = _skillController.Get();
        // Start may have found no controller, so the search is repeated at the first pick.
        if (!controller) controller = GetComponentInParent<SkillController>();
        if (SkillUIController* bar = controller ? controller->SkillBar() : nullptr) _relatedElement.Reset(bar->OpenSkill(*this));
    }
    OnSkillUpgraded(skillType, _skillLevel);
}

// A snapshot of the four stats that adjust skills; without a hero the defaults are used.
PassiveStats SkillBase::CurrentPassiveStats() const {
    PlayerStatBehaviour* holder = PlayerStats();
    if (!holder) return {};
    const Stats& s = holder->Stats;
    return PassiveStats{.IncreasedDamagePercent = s.IncreasedDamagePercent,
                        .CooldownReductionPercent = s.CooldownReductionPercent,
                        .IncreaseSpellEffectRadiusPercent = s.IncreaseSpellEffectRadiusPercent,
                        .ProjectileCount = s.ProjectileCount};
}

// Display values stay as the table has them. Otherwise _skillData is read without a check, so
// callers must test it first.
float SkillBase::Adjusted(PropertyType type, float v, bool forUI) const {
    return forUI ? v : AdjustByPassives(_skillData->SkillType(), type, v, CurrentPassiveStats());
}

float SkillBase::GetCurrentValue(PropertyType type, bool forUI) const {
    if (_skillLevel == 0 || !_skillData) return 0;
    return Adjusted(type, LookupValue(_skillData->UpgradeData(), _skillLevel, type), forUI);
}

// Also works before the first pick: at level 0 it reads the entry of level 1, at level 2 that of
// level 3.
float SkillBase::GetNextValue(PropertyType type, bool forUI) const {
    if (!_skillData) return 0;
    return Adjusted(type, LookupValue(_skillData->UpgradeData(), _skillLevel + 1, type), forUI);
}

// Returns a copy of the entry's list. No value means there is no data or no entry at this level,
// which differs from an entry with an empty list.
std::optional<std::vector<UpgradeData>> SkillBase::GetCurrentUpgradeValues() const {
    if (!_skillData) return std::nullopt;
    const UpgradeDataClass* entry = EntryAtLevel(_skillData->UpgradeData(), _skillLevel);
    if (!entry) return std::nullopt;
    return entry->DataList;
}

// Before the first pick there is no current value to compare with, so the description is shown
// instead.
std::string SkillBase::GetPropertyString(PropertyType type, bool isPercentage) const {
    if (_skillLevel <= 0) return _skillData ? _skillData->Description() : std::string();
    return FormatPropertyText(type, GetCurrentValue(type, true), GetNextValue(type, true), isPercentage);
}

std::string SkillBase::GetInitialPassiveSkillPropertyString(PropertyType type, bool isPercentage) const {
    return FormatInitialPassiveText(type, GetNextValue(type, true), isPercentage);
}

int SkillBase::GetTotalDamage() const { return WholeHitDamage(GetCurrentValue(PropertyType::Damage, false)); }

// The damage is worked out at the moment of the hit, so passives gained since the skill was fired
// count too.
void SkillBase::HitToEnemy(EnemyBehaviour& enemy) { enemy.GetDamage(GetTotalDamage(), false); }

// Once the routine has started, a later call only stores the time; a second routine would double
// the activations.
void SkillBase::StartContinuousSkill(float time) {
    _continuousSkillTime = time;
    if (_routineRunning) return;
    _routineHandle = StartCoroutine(std::move(ContinuousSkillRoutine()).Named("SkillBase", "ContinuousSkillRoutine"));
}

Routine SkillBase::ContinuousSkillRoutine() {
    _routineRunning = true;
    // Starting at zero makes the first activation come at once instead of after a full cooldown.
    float remaining = 0;
    for (;;) {
        while (remaining <= 0) {
            // Checked only when an activation is due, so after the level finishes the current wait
            // still runs out before the routine ends.
            if (!_skillActivated || LevelFinished()) co_return;
            // Never below the floor: a cooldown reduced to 0 or less would otherwise
            // activate without end inside this frame.
            _continuousSkillTime = std::max(GetCurrentValue(PropertyType::Cooldown, false), kMinimumCooldown);
            ContinuousSkillActivated();
            // The wait is set anew, not added to the overshoot: with a cooldown of 2 and frames of
            // 0.3 the seventh frame leaves -0.1, and the next wait is 2, not 1.9. A changed
            // cooldown takes hold here, not during a wait.
            remaining = _continuousSkillTime;
        }
        // The fill falls from 1 toward 0 as the wait runs: 1.5 left of 2 shows 0.75.
        if (SkillUIElement* element = _relatedElement.Get()) element->SetFillAmount(remaining / _continuousSkillTime);
        remaining -= Time::DeltaTime();
        co_await NextFrame{};
    }
}

}  // namespace chef
