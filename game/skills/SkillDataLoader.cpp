/*
 * Reads the skill set and the skill files it names into read-only data, and refuses tables the
 * level lookups could not work with. LoadSkillSet goes through the named files, and LoadSkillData
 * and ParseSkillData turn each into a SkillData; the set is then checked as a whole for missing
 * skills, starter choices and bar slots. Errors are raised through Fail on the node at fault, and
 * the code after such a call counts on it not returning. Level-1 entries carry the most weight,
 * since later entries may only change properties listed there.
 */
#include "game/skills/SkillDataLoader.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/data/AssetLoader.h"
#include "game/skills/SkillKinds.h"

namespace chef {

namespace {

// The dereference at the end is valid only because Fail does not come back for an unknown name.
SkillType ReadSkillType(const AssetNode& node) {
    auto type = SkillTypeFromString(node.String());
    if (!type) node.Fail("unknown skill \"" + node.String() + "\"");
    return *type;
}

PropertyType ReadPropertyType(const AssetNode& node) {
    auto type = PropertyTypeFromString(node.String());
    if (!type) node.Fail("unknown property \"" + node.String() + "\"");
    // None is a name the conversion accepts, but it is also the default of an unset UpgradeData,
    // so a table may not use it.
    if (*type == PropertyType::None) node.Fail("\"None\" is not a property of a table");
    return *type;
}

// "#RRGGBB" or "#RRGGBBAA".
engine::Color ReadColor(const AssetNode& node) {
    const std::string s = node.String();
    // The length is tested first, so the index and the iterator range are valid. The cast to
    // unsigned char is needed because isxdigit is undefined for negative char values.
    const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!shapeOk) node.Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Skips the hash and reads six or eight hex digits, which fit in 32 bits: "#FFA500" gives
    // 0xFFA500. The length then tells FromHex whether the last two digits are alpha.
    const unsigned v = static_cast<unsigned>(std::strtoul(s.c_str() + 1, nullptr, 16));
    return engine::Color::FromHex(v, s.size() == 9);
}

SkillIcon ReadIcon(const AssetNode& node) {
    SkillIcon icon;
    // The node is kept so that an unknown glyph is reported at the glyph itself rather than at the
    // whole icon.
    AssetNode glyph = node["glyph"];
    auto g = IconGlyphFromString(glyph.String());
    if (!g) glyph.Fail("unknown glyph \"" + glyph.String() + "\"");
    icon.Glyph = *g;
    icon.Color = ReadColor(node["color"]);
    icon.Accent = ReadColor(node["accent"]);
    return icon;
}

bool ListsProperty(const UpgradeDataClass& entry, PropertyType type) {
    return std::any_of(entry.DataList.begin(), entry.DataList.end(), [&](const UpgradeData& d) { return d.Type == type; });
}

// Counts and percentages that make no sense below these.
float MinimumOf(SkillType skill, PropertyType type) {
    switch (type) {
        // The passive's count may be zero, whereas a skill that throws or lays pieces needs at
        // least one.
        case PropertyType::ProjectileCount: return skill == SkillType::SkillProjectileCountPassive ? 0.0f : 1.0f;
        case PropertyType::EffectRadius:
        case PropertyType::ProjectileSpeed:
        case PropertyType::Damage:
        case PropertyType::HealthRegeneration:
        case PropertyType::CollectionDistance:
        case PropertyType::MaxHp:
        case PropertyType::CooldownReduction:
        case PropertyType::DamageReduction: return 0.0f;
        // In effect no lower bound. Cooldown lands here too, because its limit excludes zero
        // itself and is tested separately in ParseSkillData.
        default: return -1e30f;
    }
}

}  // namespace

// What the level-1 entry of each skill has to list. The switch has no default, and the empty list
// at the end serves only values outside the named kinds.
std::vector<PropertyType> RequiredProperties(SkillType type) {
    using P = PropertyType;
    switch (type) {
        case SkillType::SkillDamageBoostPassive: return {P::Damage};
        case SkillType::SkillMovementSpeedPassive: return {P::MovementSpeed};
        case SkillType::SkillDamageReductionPassive: return {P::DamageReduction};
        // A passive that still needs a Cooldown, unlike the other passives here.
        case SkillType::SkillHealthRegenerationPassive: return {P::Cooldown, P::HealthRegeneration};
        case SkillType::SkillMaxHpBoostPassive: return {P::MaxHp};
        case SkillType::SkillCollectionDistancePassive: return {P::CollectionDistance};
        case SkillType::SkillSpellEffectRadiusPassive: return {P::EffectRadius};
        case SkillType::SkillCooldownReductionPassive: return {P::CooldownReduction};
        case SkillType::SkillProjectileCountPassive: return {P::ProjectileCount};
        case SkillType::SkillPennePastaActive: return {P::Damage, P::ProjectileCount, P::EffectRadius, P::ProjectileSpeed};
        case SkillType::SkillMeateorActive: return {P::Cooldown, P::Damage};
        case SkillType::SkillMeatHammersActive:
        case SkillType::SkillHomingKetchupActive:
        case SkillType::SkillChefKnivesActive: return {P::Cooldown, P::ProjectileCount, P::Damage};
        case SkillType::SkillStoveActive:
        case SkillType::SkillFireBreathActive: return {P::Cooldown, P::EffectRadius, P::Damage};
    }
    return {};
}

SkillData ParseSkillData(const AssetDocument& document) {
    const AssetNode root = document.Root();
    SkillData::Fields f;
    f.SkillType = ReadSkillType(root["skillType"]);
    f.Title = root["title"].String();
    f.Icon = ReadIcon(root["icon"]);
    f.IsActiveSkill = root["isActiveSkill"].Bool();
    // The flag repeats what the skill type already implies, so a file that contradicts its type is
    // refused. The controller picks the kind of bar slot by this flag.
    if (f.IsActiveSkill != IsActiveKind(f.SkillType))
        root["isActiveSkill"].Fail(std::string("must be ") + (IsActiveKind(f.SkillType) ? "true" : "false") + " for " +
                                   std::string(ToString(f.SkillType)));
    // Active skills must have a description; passive ones may leave it out.
    f.Description = f.IsActiveSkill ? root["description"].String() : root.StringOr("description", "");
    f.IsPercentage = root["isPercentage"].Bool();

    const AssetNode table = root["upgradeData"];
    // Later steps use the first entry without asking whether it exists, so an empty table has to
    // stop here.
    if (table.Size() == 0) table.Fail("must hold at least the level-1 entry");
    for (std::size_t i = 0; i < table.Size(); ++i) {
        const AssetNode entryNode = table[i];
        UpgradeDataClass entry;
        const AssetNode level = entryNode["level"];
        entry.Level = level.Int();
        // The entry at index 2 must say level 3. This also makes the table's size equal to the
        // highest level, which SkillBase::MaxLevel relies on.
        if (entry.Level != static_cast<int>(i) + 1)
            level.Fail("must be " + std::to_string(i + 1) + " (levels run 1..N without gaps)");
        const AssetNode list = entryNode["dataList"];
        if (list.Size() == 0) list.Fail("must hold at least one property");
        for (const AssetNode& itemNode : list.Elements()) {
            UpgradeData item;
            item.Type = ReadPropertyType(itemNode["type"]);
            const AssetNode value = itemNode["value"];
            item.Value = value.Float(MinimumOf(f.SkillType, item.Type));
            // The minimum passed to Float cannot express a strict limit, so a cooldown of exactly
            // 0 is caught here.
            if (item.Type == PropertyType::Cooldown && item.Value <= 0) value.Fail("must be above 0 seconds");
            // The index test must come first: while the level-1 entry is being read the table is
            // still empty and front() would be undefined. A property first listed at level 3
            // fails, because levels 1 and 2 would have no value to fall back on.
            if (i > 0 && !ListsProperty(f.UpgradeData.front(), item.Type))
                itemNode["type"].Fail("\"" + std::string(ToString(item.Type)) +
                                      "\" must also be listed in the level-1 entry");
            entry.DataList.push_back(item);
        }
        // Added only once complete, so from the second entry on the level-1 entry is in place for
        // the test above.
        f.UpgradeData.push_back(std::move(entry));
    }
    // Looking at the first entry is enough, as later ones cannot introduce a property.
    for (PropertyType required : RequiredProperties(f.SkillType))
        if (!ListsProperty(f.UpgradeData.front(), required))
            table[0]["dataList"].Fail("must list \"" + std::string(ToString(required)) + "\", which " +
                                      std::string(ToString(f.SkillType)) + " reads");
    return SkillData(std::move(f));
}

SkillData LoadSkillData(const std::filesystem::path& file, const std::string& displayName) {
    return ParseSkillData(AssetDocument::Load(file, displayName));
}

// The pointer does not own the data; it stays valid while the set or another shared owner holds
// the skill. Null when the set has no such type.
const SkillData* SkillSetData::Find(SkillType type) const {
    for (auto& data : Skills)
        if (data->SkillType() == type) return data.get();
    return nullptr;
}

SkillSetData LoadSkillSet(const std::filesystem::path& assetsDir) {
    const std::filesystem::path dir = assetsDir / "skills";
    const AssetDocument doc = AssetDocument::Load(dir / "skill_set.json", AssetDisplayName(assetsDir, "skills/skill_set.json"));
    const AssetNode root = doc.Root();
    SkillSetData set;
    std::array<bool, kSkillTypeCount> seen{};
    const AssetNode files = root["skills"];
    for (std::size_t i = 0; i < files.Size(); ++i) {
        const std::string file = files[i].String();
        // Both "sub/x.json" and "../x.json" are refused, on platforms with either separator.
        if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file.starts_with("."))
            files[i].Fail("must be a file name in the skills folder");
        auto data = std::make_shared<const SkillData>(
            LoadSkillData(dir / file, AssetDisplayName(assetsDir, "skills/" + file)));
        // The enum value serves as an index, so the types have to be numbered from 0 to
        // kSkillTypeCount - 1.
        auto index = static_cast<std::size_t>(data->SkillType());
        if (seen[index]) files[i].Fail("describes " + std::string(ToString(data->SkillType())) + " a second time");
        seen[index] = true;
        set.Skills.push_back(std::move(data));
    }
    // Together with the duplicate test this leaves exactly one file for each type.
    for (int t = 0; t < kSkillTypeCount; ++t)
        if (!seen[static_cast<std::size_t>(t)])
            files.Fail("must name a file for " + std::string(ToString(static_cast<SkillType>(t))));
    auto readList = [&](const char* key) {
        std::vector<SkillType> out;
        // A missing key gives an empty list instead of an error; the caller decides whether that
        // is acceptable.
        if (auto list = root.Find(key))
            for (const AssetNode& n : list->Elements()) {
                SkillType t = ReadSkillType(n);
                if (std::find(out.begin(), out.end(), t) != out.end()) n.Fail("is listed twice");
                out.push_back(t);
            }
        return out;
    };
    set.StarterSkills = readList("starterSkills");
    // Three is the size of a starter offer, and readList has already ruled out repeats, so these
    // are three different skills. A missing key ends up here as well.
    if (set.StarterSkills.size() < 3) root["starterSkills"].Fail("must name at least three skills");
    // No minimum here: the controller ignores a fixed offer that does not hold exactly three
    // types.
    set.DebugSkills = readList("debugSkills");
    const AssetNode bar = root["skillBar"];
    static constexpr std::string_view kSlotKinds[] = {"Passive", "Active"};
    // OneOf yields the position in kSlotKinds, so "Active" is stored as true and "Passive" as
    // false, in bar order.
    for (const AssetNode& slot : bar.Elements()) set.SkillBarSlots.push_back(slot.OneOf(kSlotKinds) == 1);
    // A new skill is offered only while the bar has space for its kind, so a bar lacking one kind
    // would shut out those skills for the whole run.
    for (bool kind : {true, false})
        if (std::find(set.SkillBarSlots.begin(), set.SkillBarSlots.end(), kind) == set.SkillBarSlots.end())
            bar.Fail(std::string("must hold at least one ") + (kind ? "\"Active\"" : "\"Passive\"") + " slot");
    return set;
}

}  // namespace chef
