/*
 * Collects the skills below this object, builds three-skill offers from them and hands these to
 * the upgrade popup. Awake fills the skill list that the lookups and offers read, then opens the
 * starter popup itself, so it has to run before the other instance methods are of use. OpenPopUp
 * stops the game's time, takes a starter or an upgrade list and registers it with the popup
 * manager. A pick travels through the open popup, not through the state kept here.
 */
#include "game/skills/SkillController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/run/InGamePanel.h"
#include "game/run/LevelBehaviour.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillUIController.h"
#include "game/skills/SkillUpgradePopUp.h"
#include "navigation/Nav.h"

namespace chef {

using namespace engine;

std::vector<SkillBase*> ShuffleAndCut(std::vector<SkillBase*> candidates, std::size_t keep) {
    // Fisher-Yates on the game's seeded random source: uniform, and repeatable with --seed.
    for (int i = static_cast<int>(candidates.size()) - 1; i > 0; --i)
        std::swap(candidates[static_cast<std::size_t>(i)], candidates[static_cast<std::size_t>(Random::Range(0, i + 1))]);
    // Five candidates with keep 3 lose the first two of the shuffled order; the cast gives the
    // iterator arithmetic a signed operand.
    if (candidates.size() > keep) candidates.erase(candidates.begin(), candidates.end() - static_cast<std::ptrdiff_t>(keep));
    return candidates;
}

void SkillController::Awake() {
    _inGamePanel.Reset(chef::InGamePanel::Find());
    // Children whose own active flags are on, up to this object. When the hero's whole
    // hierarchy is switched on at once this wakes before its children are marked active,
    // so the flags are read one by one rather than through the hierarchy state.
    _skills.clear();
    std::vector<SkillBase*> all;
    GetGameObject().GetComponentsInChildren<SkillBase>(all, true);
    for (SkillBase* skill : all) {
        bool active = true;
        // The walk stops below this object, so the controller's own flag is not looked at; one
        // inactive parent in between is enough to leave a skill out.
        for (Transform* t = &skill->GetTransform(); t && t != &GetTransform(); t = t->Parent())
            active = active && t->GetGameObject().ActiveSelf();
        if (active) _skills.push_back(skill);
    }
    // Must stay last: the starter offer is resolved against the list filled above.
    OpenPopUp(true);
}

SkillUIController* SkillController::SkillBar() const {
    chef::InGamePanel* panel = _inGamePanel.Get();
    return panel ? dynamic_cast<SkillUIController*>(panel->SkillUIController.Get()) : nullptr;
}

SkillBase* SkillController::FindSkill(SkillType skillType) const {
    for (SkillBase* skill : _skills)
        if (skill->HasSkillData() && skill->SkillData().SkillType() == skillType) return skill;
    return nullptr;
}

// Keeps the order of the types and drops those without a skill, so the result can be shorter than
// the input.
std::vector<SkillBase*> SkillController::ResolveTypes(const std::vector<SkillType>& types) const {
    std::vector<SkillBase*> out;
    for (SkillType type : types)
        if (SkillBase* skill = FindSkill(type)) out.push_back(skill);
    return out;
}

void SkillController::OpenPopUp(bool isStarter) {
    Time::SetTimeScale(0);
    auto list = isStarter ? GetStarterSkills() : GetUpgradeList();
    int level = 1;
    // Without a stat holder the popup is given level 1.
    if (PlayerStatBehaviour* stats = SkillBase::PlayerStats()) level = stats->Stats.Level;
    if (!list) {
        LogSink::Error("Skill list null");
        return;
    }
    auto params = std::make_shared<SkillUpgradePopUpParams>("SkillUpgradePopup", std::move(*list), level,
                                                            tavlo::NavigationType::Queue, false, false);
    if (tavlo::PopupManager* popups = tavlo::Nav::Popup()) popups->Register(std::move(params));
}

// An owned skill below its maximum needs no further slot, while a new one needs room on the bar
// for its kind. With no bar, new skills are therefore unavailable.
bool SkillController::IsAvailable(const SkillBase& skill) const {
    if (skill.SkillLevel() >= skill.MaxLevel()) return false;
    if (skill.SkillLevel() > 0) return true;
    SkillUIController* bar = SkillBar();
    return bar && bar->HaveSpaceFor(skill.SkillData().IsActiveSkill());
}

std::optional<std::vector<SkillBase*>> SkillController::GetUpgradeList() const {
    std::vector<SkillBase*> debug = ResolveTypes(_debugTypes);
    // Both sizes are tested because unresolved types vanish: four types with one missing also give
    // three skills, and are refused. A fixed offer skips the shuffle and the availability test.
    if (debug.size() == 3 && _debugTypes.size() == 3) return debug;
    std::vector<SkillBase*> candidates;
    for (SkillBase* skill : _skills)
        if (IsAvailable(*skill)) candidates.push_back(skill);
    if (candidates.size() < 3) return std::nullopt;
    return ShuffleAndCut(std::move(candidates), 3);
}

std::optional<std::vector<SkillBase*>> SkillController::GetStarterSkills() const {
    std::vector<SkillBase*> candidates;
    // Unlike an upgrade offer, this asks for no free slot on the bar.
    for (SkillBase* skill : ResolveTypes(_starterTypes))
        if (skill->SkillLevel() < skill->MaxLevel()) candidates.push_back(skill);
    if (candidates.size() < 3) return std::nullopt;
    return ShuffleAndCut(std::move(candidates), 3);
}

float SkillController::GetSpecificSkillValue(SkillType skillType, PropertyType property) const {
    SkillBase* skill = FindSkill(skillType);
    return skill ? skill->GetCurrentValue(property, false) : -1.0f;
}

std::vector<SkillBase*> SkillController::AvailableOffers() {
    SkillUpgradePopUp* popup = SkillUpgradePopUp::Active();
    return popup ? popup->Offers() : std::vector<SkillBase*>{};
}

bool SkillController::Select(int index) {
    SkillUpgradePopUp* popup = SkillUpgradePopUp::Active();
    return popup && popup->Pick(index);
}

}  // namespace chef
