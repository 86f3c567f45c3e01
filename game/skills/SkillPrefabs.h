#pragma once
// The skills' scene objects, built by code: the hero's skill set, the pooled projectiles
// and effects, the skill bar of the in-game panel and the
// upgrade popup. The program calls RegisterSkillPrefabs and InstallSkillHooks before the
// pool, the navigation and the levels are built.

#include <memory>
#include <vector>

#include "game/skills/SkillDataLoader.h"
#include "game/skills/SkillIcons.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace chef {

class InGamePanel;
class SkillController;
class SkillUIController;

// Prefab paths of the pooled skill objects and effects ("Pool/" + the ObjectName, as the
// pool's data expects).
namespace skillprefabs {
constexpr const char* kMeatHammer = "Pool/MeatHammer";
constexpr const char* kMeatHammerPoof = "Pool/MeatHammerPoof";
constexpr const char* kKetchupBottle = "Pool/KetchupBottle";
constexpr const char* kKetchupLiquid = "Pool/KetchupLiquid";
constexpr const char* kKetchupBurst = "Pool/KetchupBurst";
constexpr const char* kChefKnife = "Pool/ChefKnife";
constexpr const char* kMeateor = "Pool/Meateor";
constexpr const char* kMeateorImpact = "Pool/MeateorImpact";
}  // namespace skillprefabs

void RegisterSkillPrefabs();

// The skill controller with the sixteen skills, in the data's order, under `hero`. The
// controller wakes last, once every skill is in place, and then offers the starter
// choice.
SkillController* BuildSkillSet(engine::Transform& hero, const SkillSetData& data);

// Makes every hero the level prefab builds carry this skill set (through the level
// prefab's hook), with the skill physics configured and a ground for falling skills, and
// every in-game panel carry the skill bar (through the run prefabs' hook).
void InstallSkillHooks(std::shared_ptr<const SkillSetData> data);

// The skill bar under the panel, set as its SkillUIController.
SkillUIController* AttachSkillBar(InGamePanel& panel, const std::vector<bool>& slots);

// Every icon the skills show, for SkillIcons::Upload.
std::vector<SkillIcon> AllSkillIcons(const SkillSetData& data);

}  // namespace chef
