#pragma once
// Owns the hero's sixteen skills for one run and decides which three are offered:
// the starter choice when the level starts and an upgrade choice after every level-up.
// It pauses the game and queues the upgrade popup; the choice comes back as the
// upgrade buttons' static selection event, which the skills handle themselves.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/PlayerSkillHost.h"
#include "engine/core/Object.h"
#include "game/skills/SkillTypes.h"

namespace chef {

class InGamePanel;
class SkillBase;
class SkillUIController;

class SkillController : public PlayerSkillHost {
public:
    // Editor data: the skills of the starter choice, and a fixed offer for testing
    // (used only when it holds exactly three skills).
    explicit SkillController(std::vector<SkillType> starterSkills = {}, std::vector<SkillType> debugSkills = {})
        : _starterTypes(std::move(starterSkills)), _debugTypes(std::move(debugSkills)) {}

    // Every skill component among the children (active children), in child order.
    const std::vector<SkillBase*>& Skills() const { return _skills; }
    void SetStarterSkills(std::vector<SkillType> types) { _starterTypes = std::move(types); }
    void SetDebugSkills(std::vector<SkillType> types) { _debugTypes = std::move(types); }

    chef::InGamePanel* InGamePanel() const { return _inGamePanel.Get(); }
    // The panel's skill bar, or null.
    SkillUIController* SkillBar() const;

    // Pauses the game and queues the upgrade popup with a starter or an upgrade offer.
    void OpenPopUp(bool isStarter) override;
    // Three distinct skills in random order, or nothing when fewer can be offered.
    std::optional<std::vector<SkillBase*>> GetUpgradeList() const;
    std::optional<std::vector<SkillBase*>> GetStarterSkills() const;
    bool IsAvailable(const SkillBase& skill) const;
    // The adjusted current value of the first skill of that type; -1 when none.
    float GetSpecificSkillValue(SkillType skillType, PropertyType property) const;
    SkillBase* FindSkill(SkillType skillType) const;

    // The offer of the popup open right now (empty when none is open), and the way an
    // automatic player picks one of its buttons.
    static std::vector<SkillBase*> AvailableOffers();
    static bool Select(int index);

    void Awake() override;

private:
    std::vector<SkillBase*> ResolveTypes(const std::vector<SkillType>& types) const;

    std::vector<SkillBase*> _skills;
    std::vector<SkillType> _starterTypes;
    std::vector<SkillType> _debugTypes;
    engine::Ref<chef::InGamePanel> _inGamePanel;
};

// Shuffles uniformly, then drops from the front until `keep` remain (all of them when
// fewer). The order of what is left is the shuffled order.
std::vector<SkillBase*> ShuffleAndCut(std::vector<SkillBase*> candidates, std::size_t keep);

}  // namespace chef
