#pragma once
// A skill's data asset: what the upgrade popup and the skill bar show (title, icon,
// description, kind) and the upgrade table that every number of the skill comes from.
// Read-only once loaded (SkillDataLoader.h reads and checks the JSON files).
//
// Table rules the lookups rely on (the loader enforces them): entries run 1..N in
// order without gaps; an entry lists only what changes at its level, a property
// keeping the value of the latest earlier entry that lists it; whatever any entry
// lists, the level-1 entry lists too; timed skills list a Cooldown above zero.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"
#include "game/skills/SkillIcons.h"
#include "game/skills/SkillTypes.h"

namespace chef {

// One number of one level entry.
struct UpgradeData {
    PropertyType Type = PropertyType::None;
    float Value = 0;
};

// One level entry: Level is 1-based; DataList in table order.
struct UpgradeDataClass {
    int Level = 1;
    std::vector<chef::UpgradeData> DataList;
};

class SkillData {
public:
    struct Fields {
        chef::SkillType SkillType = chef::SkillType::SkillDamageBoostPassive;
        std::string Title;
        SkillIcon Icon;
        std::string Description;
        bool IsActiveSkill = false;
        bool IsPercentage = false;
        std::vector<UpgradeDataClass> UpgradeData;
    };

    SkillData() = default;
    explicit SkillData(Fields fields)
        : _skillType(fields.SkillType),
          _title(std::move(fields.Title)),
          _icon(fields.Icon),
          _description(std::move(fields.Description)),
          _isActiveSkill(fields.IsActiveSkill),
          _isPercentage(fields.IsPercentage),
          _upgradeData(std::move(fields.UpgradeData)) {}

    chef::SkillType SkillType() const { return _skillType; }
    const std::string& Title() const { return _title; }
    // The sprite of the icon: its painted texture once the renderer has uploaded the
    // icons (SkillIcons), else a tinted built-in shape.
    engine::Sprite Icon() const { return SkillIcons::SpriteFor(_icon); }
    const SkillIcon& IconData() const { return _icon; }
    const std::string& Description() const { return _description; }
    bool IsActiveSkill() const { return _isActiveSkill; }
    bool IsPercentage() const { return _isPercentage; }
    const std::vector<UpgradeDataClass>& UpgradeData() const { return _upgradeData; }

private:
    chef::SkillType _skillType = chef::SkillType::SkillDamageBoostPassive;
    std::string _title;
    SkillIcon _icon;
    std::string _description;
    bool _isActiveSkill = false;
    bool _isPercentage = false;
    std::vector<UpgradeDataClass> _upgradeData;
};

}  // namespace chef
