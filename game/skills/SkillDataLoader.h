#pragma once
// Reading the skills' editor data from assets/skills/:
//   skill_set.json      the skill files in the order the skill controller holds them,
//                       which skills the starter and debug offers use, and the
//                       skill bar's slots ("Active" or "Passive", in bar order)
//   <skill>.json        one SkillData each
// Every file is checked once, at load; the first problem throws AssetError with one
// message naming the file and the field ("assets/skills/stove.json:
// upgradeData[2].level: must be 3 (levels run 1..N without gaps)").

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/skills/SkillData.h"

namespace chef {

class AssetDocument;

// One skill file. Checks the table rules of SkillData.h and that the table lists,
// at level 1, every property the skill reads.
SkillData ParseSkillData(const AssetDocument& document);
SkillData LoadSkillData(const std::filesystem::path& file, const std::string& displayName = {});

// The properties a skill reads from its table; the loader requires them at level 1.
std::vector<PropertyType> RequiredProperties(SkillType type);

struct SkillSetData {
    // All sixteen skills, each once, in the skill controller's order.
    std::vector<std::shared_ptr<const SkillData>> Skills;
    std::vector<SkillType> StarterSkills;
    // Used only when it names exactly three skills.
    std::vector<SkillType> DebugSkills;
    // The skill bar's slots in bar order: true for an active-skill slot.
    std::vector<bool> SkillBarSlots;

    const SkillData* Find(SkillType type) const;
};

// Reads `<assetsDir>/skills/skill_set.json` and the files it names. Error messages name
// the files as "<assetsDir>/skills/<file>".
SkillSetData LoadSkillSet(const std::filesystem::path& assetsDir);

}  // namespace chef
