// The skills' data files: the shipped tables keep the rules the lookups rely on, and a
// broken file fails at load with one message naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "game/data/AssetLoader.h"
#include "game/skills/SkillDataLoader.h"
#include "game/skills/SkillKinds.h"
#include "game/skills/SkillValues.h"

namespace chef {
namespace {

// Loads the shipped skill tables and checks the rules that value lookups depend on, then feeds the
// parser and the set loader broken input and compares the error text exactly. Single-skill cases
// edit one valid JSON text in memory; set cases write a new skill_set.json into a temporary copy
// of the shipped skills folder. This path climbs from the test's source folder to the assets
// beside the tests folder, so the shipped data is found without a setting.
const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path() / "../../../assets";

TEST(SkillDataFiles, TheSixteenSkillsLoadAndKeepTheTableRules) {
    const SkillSetData set = LoadSkillSet(kAssets);
    ASSERT_EQ(set.Skills.size(), 16u);
    // The largest cooldown reduction the tables can give (its levels add up).
    float maxReduction = 0;
    // Each entry is looked up as a table of its own, which yields that level's share for the sum.
    // Levels listing 5, 5 and 10 would give 20, where a lookup in the whole table at level 3 would
    // give just 10.
    for (auto& e : set.Find(SkillType::SkillCooldownReductionPassive)->UpgradeData())
        maxReduction += LookupValue({e}, e.Level, PropertyType::CooldownReduction);
    EXPECT_LT(maxReduction, 100.0f);

    // The cast walks the kinds by number, so a skill type without a data file shows up as a null
    // entry and ends the test.
    for (int t = 0; t < kSkillTypeCount; ++t) {
        const auto type = static_cast<SkillType>(t);
        const SkillData* data = set.Find(type);
        ASSERT_NE(data, nullptr) << ToString(type);
        SCOPED_TRACE(std::string(ToString(type)));
        EXPECT_EQ(data->IsActiveSkill(), IsActiveKind(type));
        EXPECT_FALSE(data->Title().empty());
        if (data->IsActiveSkill()) {
            EXPECT_FALSE(data->Description().empty());
        }
        const auto& table = data->UpgradeData();
        ASSERT_GE(table.size(), 3u) << "a skill should be worth upgrading a few times";
        // A lookup falls back to earlier levels, so a property first listed at level 2 would have
        // nothing to fall back to at level 1. Level 1 therefore has to list every property a later
        // level changes.
        std::set<PropertyType> atLevelOne;
        for (auto& item : table[0].DataList) atLevelOne.insert(item.Type);
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Entry i holds level i + 1, so levels run from 1 without gaps or repeats.
            EXPECT_EQ(table[i].Level, static_cast<int>(i) + 1);
            EXPECT_FALSE(table[i].DataList.empty());
            for (auto& item : table[i].DataList) EXPECT_TRUE(atLevelOne.count(item.Type)) << ToString(item.Type);
        }
        for (PropertyType p : RequiredProperties(type)) EXPECT_TRUE(atLevelOne.count(p)) << ToString(p);
        if (IsTimedSkill(type)) {
            // The worst case is checked at each level, with inherited cooldowns included: 3 s
            // under a total reduction of 20 percent leaves 2.4 s, which has to stay above the
            // floor.
            for (int level = 1; level <= static_cast<int>(table.size()); ++level)
                EXPECT_GT(LookupValue(table, level, PropertyType::Cooldown) * (1 - maxReduction / 100), kMinimumCooldown);
        }
        // Active skills never get weaker with a level.
        if (data->IsActiveSkill()) {
            // A level that does not list Damage inherits the earlier value and compares as equal,
            // which is allowed.
            for (int level = 2; level <= static_cast<int>(table.size()); ++level)
                EXPECT_GE(LookupValue(table, level, PropertyType::Damage), LookupValue(table, level - 1, PropertyType::Damage));
        }
    }
    EXPECT_GE(set.StarterSkills.size(), 3u);
    for (SkillType s : set.StarterSkills) EXPECT_TRUE(IsActiveKind(s)) << "the starter choice offers attacks";
    // The upgrade popup shows a new passive by the first property of its level-1 entry.
    EXPECT_EQ(set.Find(SkillType::SkillHealthRegenerationPassive)->UpgradeData()[0].DataList[0].Type,
              PropertyType::HealthRegeneration);
}

// The base text for the broken rows. Their snippets have to match it character for character,
// spacing included, so a change in its layout means changing the rows too.
const char* kValid = R"({
  "skillType": "SkillStoveActive", "title": "Stove", "description": "Flames.",
  "icon": {"glyph": "Stove", "color": "#6C7A89", "accent": "#FF7A1AFF"},
  "isActiveSkill": true, "isPercentage": false,
  "upgradeData": [
    {"level": 1, "dataList": [{"type": "Cooldown", "value": 3}, {"type": "EffectRadius", "value": 6}, {"type": "Damage", "value": 14}]},
    {"level": 2, "dataList": [{"type": "Damage", "value": 18}]}
  ]})";

// Changes the first match alone, so a snippet must be long enough to pick its place: "Damage"
// followed by 18 skips the level-1 entry with 14. A snippet that is not found fails the test
// instead of leaving the text valid unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SkillDataFiles, AValidFileReadsAsWritten) {
    // The path is just the name used in messages here; the text itself comes from memory.
    SkillData data = ParseSkillData(AssetDocument::Parse(kValid, "assets/skills/stove.json"));
    EXPECT_EQ(data.SkillType(), SkillType::SkillStoveActive);
    EXPECT_EQ(data.Title(), "Stove");
    EXPECT_EQ(data.IconData().Glyph, IconGlyph::Stove);
    // The accent has eight hex digits, the last two being alpha, hence the flag; the other colour
    // in the text has six.
    EXPECT_EQ(data.IconData().Accent, engine::Color::FromHex(0xFF7A1AFF, true));
    ASSERT_EQ(data.UpgradeData().size(), 2u);
    EXPECT_FLOAT_EQ(data.UpgradeData()[1].DataList[0].Value, 18);
}

TEST(SkillDataFiles, BrokenFilesNameTheFileAndTheField) {
    const std::string F = "assets/skills/stove.json: ";
    struct Row {
        std::string from, to, message;
    };
    // Indices in the messages count from 0 and levels from 1, so upgradeData[1] is the level-2
    // entry. Changing its level to 3 leaves a gap, and the message asks for 2.
    const Row rows[] = {
        {"\"SkillStoveActive\"", "\"SkillOven\"", F + "skillType: unknown skill \"SkillOven\""},
        {"\"level\": 2", "\"level\": 3", F + "upgradeData[1].level: must be 2 (levels run 1..N without gaps)"},
        {"{\"type\": \"Damage\", \"value\": 18}", "{\"type\": \"ProjectileCount\", \"value\": 2}",
         F + "upgradeData[1].dataList[0].type: \"ProjectileCount\" must also be listed in the level-1 entry"},
        {"{\"type\": \"Cooldown\", \"value\": 3}, ", "",
         F + "upgradeData[0].dataList: must list \"Cooldown\", which SkillStoveActive reads"},
        {"\"value\": 3}", "\"value\": 0}", F + "upgradeData[0].dataList[0].value: must be above 0 seconds"},
        {"\"value\": 18", "\"value\": -1", F + "upgradeData[1].dataList[0].value: must be >= 0"},
        {"\"isActiveSkill\": true", "\"isActiveSkill\": false", F + "isActiveSkill: must be true for SkillStoveActive"},
        {"\"Damage\", \"value\": 18", "\"Dmg\", \"value\": 18", F + "upgradeData[1].dataList[0].type: unknown property \"Dmg\""},
        {"\"Damage\", \"value\": 18", "\"None\", \"value\": 18",
         F + "upgradeData[1].dataList[0].type: \"None\" is not a property of a table"},
        {"\"#6C7A89\"", "\"grey\"", F + "icon.color: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"\"Stove\", \"color\"", "\"Oven\", \"color\"", F + "icon.glyph: unknown glyph \"Oven\""},
        {"\"title\": \"Stove\", ", "", F + "title: is missing"},
        {"\"description\": \"Flames.\"", "\"description\": \"\"", F + "description: must not be empty"},
    };
    for (const Row& row : rows) {
        std::string text = Replace(kValid, row.from, row.to);
        try {
            ParseSkillData(AssetDocument::Parse(text, "assets/skills/stove.json"));
            // Reached when the parser throws nothing; without it an accepted broken file would
            // pass the test.
            ADD_FAILURE() << "accepted: " << row.message;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
}

TEST(SkillDataFiles, TheSkillSetMustNameEverySkillOnce) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("chef-skillset-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "skills");
    // The real skill files are copied so that a row can fail through its set file alone.
    // Overwriting copes with a folder left behind under the same process id.
    for (auto& entry : std::filesystem::directory_iterator(kAssets / "skills"))
        std::filesystem::copy_file(entry.path(), dir / "skills" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    auto writeSet = [&](const std::string& text) {
        // The stream is a temporary that truncates the old file and closes at the end of the
        // statement, so the text is complete on disk before the loader opens it.
        std::ofstream(dir / "skills" / "skill_set.json") << text;
    };
    // Fifteen of the sixteen files: fire_breath.json is left out. Used alone the list lacks one
    // skill, and a second stove.json appended to it lands at index 15, the place named in the
    // message.
    const std::string all =
        R"("damage_boost.json","movement_speed.json","damage_reduction.json","health_regeneration.json",)"
        R"("max_hp_boost.json","collection_distance.json","spell_effect_radius.json","cooldown_reduction.json",)"
        R"("projectile_count.json","penne_pasta.json","meateor.json","meat_hammers.json","homing_ketchup.json",)"
        R"("stove.json","chef_knives.json")";
    // Exactly the minimum of three starters, so rows using it do not fail on that rule.
    const std::string starters = R"("starterSkills": ["SkillStoveActive","SkillMeateorActive","SkillChefKnivesActive"])";
    // Forward slashes on every platform, as the expected messages spell the path.
    const std::string name = (dir / "skills/skill_set.json").generic_string();
    struct Row {
        std::string text, message;
    };
    const Row rows[] = {
        {"{\"skills\": [" + all + "], " + starters + "}",
         name + ": skills: must name a file for SkillFireBreathActive"},
        {"{\"skills\": [" + all + ",\"stove.json\"], " + starters + "}",
         name + ": skills[15]: describes SkillStoveActive a second time"},
        {"{\"skills\": [\"../secret.json\"], " + starters + "}", name + ": skills[0]: must be a file name in the skills folder"},
        {"{\"skills\": [" + all + ",\"fire_breath.json\"], \"starterSkills\": [\"SkillStoveActive\"]}",
         name + ": starterSkills: must name at least three skills"},
        {"{\"skills\": [" + all + ",\"fire_breath.json\"], " + starters + ", \"skillBar\": [\"Active\", \"Active\"]}",
         name + ": skillBar: must hold at least one \"Passive\" slot"},
        {"{\"skills\": [" + all + ",\"fire_breath.json\"], " + starters + ", \"skillBar\": [\"Active\", \"Big\"]}",
         name + ": skillBar[1]: unknown value \"Big\""},
    };
    for (const Row& row : rows) {
        writeSet(row.text);
        try {
            LoadSkillSet(dir);
            ADD_FAILURE() << "accepted: " << row.message;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
    // Failed EXPECT checks do not leave the test, so the folder is removed after mismatched
    // messages too.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace chef
