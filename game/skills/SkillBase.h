#pragma once
// The base of all sixteen skills. A skill sits on a child of the skill controller
// (itself under the hero), starts at level 0 (not owned) and rises one level each time
// the player picks it. It looks its numbers up in its SkillData for the current level,
// adjusts them by the hero's passive stats, turns damage into whole hit points, runs
// the timed activation routine shared by the timed skills, and builds the property
// texts of the upgrade popup.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/skills/SkillData.h"
#include "game/skills/SkillValues.h"

namespace chef {

class EnemyBehaviour;
class PlayerBehaviour;
class PlayerStatBehaviour;
class SkillController;
class SkillUIElement;

class SkillBase : public engine::Component {
public:
    static constexpr const char* kCurrentColor = "#FFA500";
    static constexpr const char* kUpgradeColor = "#00FF00";

    explicit SkillBase(std::shared_ptr<const chef::SkillData> skillData = nullptr);
    ~SkillBase() override;

    // The skill's asset; set by the builder before the skill's first frame.
    void SetSkillData(std::shared_ptr<const chef::SkillData> skillData) { _skillData = std::move(skillData); }
    const chef::SkillData& SkillData() const { return *_skillData; }
    bool HasSkillData() const { return _skillData != nullptr; }

    int SkillLevel() const { return _skillLevel; }
    int MaxLevel() const { return static_cast<int>(_skillData->UpgradeData().size()); }
    bool SkillActivated() const { return _skillActivated; }
    // Seconds between two activations of a timed skill, as last set.
    float ContinuousSkillTime() const { return _continuousSkillTime; }
    bool ContinuousRoutineRunning() const { return _routineRunning; }
    SkillUIElement* RelatedElement() const { return _relatedElement.Get(); }
    SkillController* Controller() const { return _skillController.Get(); }

    // The value at the current level; forUI false adjusts it by the passive stats.
    float GetCurrentValue(PropertyType type, bool forUI) const;
    // The value at the next level (the level-1 value for a skill not owned yet; the
    // current value at the maximum level), adjusted the same way.
    float GetNextValue(PropertyType type, bool forUI) const;
    // A copy of the entry whose Level is the current level, or nothing.
    std::optional<std::vector<UpgradeData>> GetCurrentUpgradeValues() const;
    // The two-colour text of an owned skill's property (the description at level 0).
    std::string GetPropertyString(PropertyType type, bool isPercentage) const;
    std::string GetInitialPassiveSkillPropertyString(PropertyType type, bool isPercentage) const;
    // Whole hit points per hit: the adjusted damage rounded up.
    int GetTotalDamage() const;
    // The one way active skills deal damage.
    void HitToEnemy(EnemyBehaviour& enemy);

    // The selection event of the upgrade buttons (every skill hears every selection).
    void OnSkillSelected(SkillType skillType);

    void Start() override;
    void OnDisable() override;

    // The level's hero and its stat holder; null outside a level.
    static PlayerBehaviour* Player();
    static PlayerStatBehaviour* PlayerStats();
    // The level's root: things that must stay where they were placed go under it.
    static engine::Transform* LevelRoot();
    // True once the run is over (or when there is no level).
    static bool LevelFinished();

protected:
    virtual void OnSkillUpgraded(SkillType skillType, int level) = 0;
    // The skill's first frame, after the events are registered; the base listens to
    // the hero's stat changes.
    virtual void OnAwake();
    virtual void OnStatChanged(PropertyType propertyType);
    virtual void RegisterEvents();
    virtual void UnregisterEvents();
    // One activation of a timed skill.
    virtual void ContinuousSkillActivated();

    // Sets the cooldown and starts the timed routine unless it runs already.
    void StartContinuousSkill(float time);
    void SetContinuousSkillTime(float time) { _continuousSkillTime = time; }


private:
    engine::Routine ContinuousSkillRoutine();
    PassiveStats CurrentPassiveStats() const;
    float Adjusted(PropertyType type, float v, bool forUI) const;

    std::shared_ptr<const chef::SkillData> _skillData;
    int _skillLevel = 0;
    bool _skillActivated = false;
    bool _routineRunning = false;
    engine::Ref<SkillController> _skillController;
    engine::RoutineHandle _routineHandle;
    float _continuousSkillTime = 0;
    engine::Ref<SkillUIElement> _relatedElement;

    engine::EventHandle _selectedHandle;
    engine::EventHandle _statHandle;
    engine::Ref<PlayerStatBehaviour> _statSource;
};

}  // namespace chef
