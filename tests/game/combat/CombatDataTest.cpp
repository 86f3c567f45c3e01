// The combat world's editor data: the shipped tables load and make good levels, and bad
// data stops the load with one message naming the file and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/Resources.h"
#include "game/combat/LevelPrefabs.h"
#include "game/data/AssetLoader.h"
#include "game/run/RunData.h"

namespace {

using namespace chef;
using ::testing::HasSubstr;

// Built from this source file's own path, three folders up. If the compiler was given a relative
// path, the result depends on the working directory.
std::filesystem::path Assets() { return std::filesystem::path(__FILE__).parent_path() / "../../../assets"; }

// A file that cannot be opened gives an empty string, not an error; the Replace that follows then
// reports the snippet it could not find.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes the first match only. A snippet that is no longer in the shipped file fails the test
// instead of silently leaving good data in place, so edits to the assets may require edits to the
// rows below.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Catches AssetError alone; any other exception escapes and fails the test. When nothing is
// thrown, the fixed text matches no expected message and shows up in the failure output.
template <class Fn>
std::string ErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CombatData, ShippedLevelsAreDistinctAndUseEveryKind) {
    const CombatData data = LoadCombatData(Assets());
    // Fatal, unlike the checks below, because they mean little without enough levels to compare.
    ASSERT_GE(data.Levels.size(), 3u);
    std::set<ObjectName> used;
    std::set<unsigned> skies;
    for (const LevelSettings& level : data.Levels) {
        EXPECT_GE(level.Enemies.Enemies.size(), 5u) << level.Name << ": one kind per quarter of the stage";
        EXPECT_FLOAT_EQ(level.Enemies.Enemies.front().ProbabilityOfSpawning, 1.0f) << level.Name;
        for (const Enemy& e : level.Enemies.Enemies) used.insert(e.EnemyName);
        used.insert(level.Enemies.BossEnemyName);
        // The enemy table is indexed by the kind's enum value, so the boss's name leads straight
        // to its row.
        EXPECT_EQ(data.Enemies[static_cast<std::size_t>(level.Enemies.BossEnemyName)].Type, EnemyType::Boss);
        // Folds both sky colours into one number. The shift keeps them from cancelling: without
        // it, every sky whose top equals its horizon would give 0, and swapping the two colours
        // would go unnoticed.
        skies.insert(engine::PackColor(level.Sky.top) ^ (engine::PackColor(level.Sky.horizon) << 1));
    }
    // The set gathers regular kinds and bosses over all levels, so a kind may be absent from one
    // level but not from all of them.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kEnemyKindCount));
    EXPECT_EQ(skies.size(), data.Levels.size());
    for (const EnemySettings& e : data.Enemies) {
        EXPECT_NE(e.Weapon, WeaponType::None) << "every enemy holds a kitchen weapon";
    }
}

TEST(CombatData, EveryLevelOfTheRunHasAnAsset) {
    // Prefabs are held in a static registry. Without clearing it, one registered by an earlier
    // test could hide a level that is missing now.
    engine::Resources::Clear();
    RegisterCombatPrefabs(LoadCombatData(Assets()));
    const RunData run = LoadRunData(Assets() / "run.json", "assets/run.json", true);
    for (const std::string& name : run.Levels) EXPECT_TRUE(engine::Resources::Exists(kLevelPrefabPrefix + name));
    // A level that nothing builds stops the load.
    const std::string missing = ErrorOf([] {
        // Kitchen is registered and passes, so the error must point at index 1 and also name the
        // prefab that was looked up.
        ParseRunData(AssetDocument::Parse(R"({"levels": ["Kitchen", "Atlantis"]})", "assets/run.json"), true);
    });
    EXPECT_THAT(missing, HasSubstr("assets/run.json: levels[1]"));
    EXPECT_THAT(missing, HasSubstr("Levels/Level_Atlantis"));
}

TEST(CombatData, BadLevelDataNamesTheFileAndField) {
    CombatData data;
    // The catalogue has to be parsed first: a level is checked against it, for example to tell
    // that Watermelon is a boss and Tomato is not.
    ParseEnemyCatalog(AssetDocument::Load(Assets() / "enemies.json", "assets/enemies.json"), data);
    const std::string kitchen = Read(Assets() / "levels/kitchen.json");
    struct Row {
        std::string from, to, message;
    };
    // Each row breaks one value, and indexes in the messages count from zero. The first 0.6 in the
    // file belongs to the second enemy, hence enemies[1]; replacing the boss entry with nothing
    // tests a missing field. The probability rows step outside 0 to 1 on either side.
    const Row rows[] = {
        {R"("kind": "Carrot")", R"("kind": "Tomatoo")", "enemies[2].kind: unknown enemy kind 'Tomatoo'"},
        {R"("probability": 0.6)", R"("probability": -0.2)", "enemies[1].probability: must be >= 0"},
        {R"("probability": 0.6)", R"("probability": 1.5)", "enemies[1].probability: must be <= 1"},
        {R"("kind": "Carrot")", R"("kind": "Watermelon")", "enemies[2].kind: 'Watermelon' is a boss"},
        {R"("kind": "Carrot")", R"("kind": "DamageText")", "enemies[2].kind: 'DamageText' is not an enemy kind"},
        {R"("boss": "Watermelon")", R"("boss": "Tomato")", "boss: 'Tomato' is not a boss kind"},
        {R"("boss": "Watermelon",)", "", "boss: is missing"},
        {R"("top": "#5B8DD9")", R"("top": "blue")", "sky.top: must be a colour"},
        {R"("spawnInterval": 2.5)", R"("spawnInterval": 0)", "spawnInterval: must be >= 0.1"},
        {R"("maxEnemies": 600)", R"("maxEnemies": -1)", "maxEnemies: must be >= 0"},
    };
    for (const Row& r : rows) {
        // Starts again from the shipped text, so each row carries one fault only.
        const std::string text = Replace(kitchen, r.from, r.to);
        const std::string error =
            ErrorOf([&] { ParseLevel(AssetDocument::Parse(text, "assets/levels/kitchen.json"), data); });
        // The path is only the label passed to Parse, since the text comes from memory. A
        // substring match leaves room for further wording after the message.
        EXPECT_THAT(error, HasSubstr("assets/levels/kitchen.json: " + r.message)) << r.to;
    }
}

TEST(CombatData, BadEnemyAndPickupDataNamesTheFileAndField) {
    const std::string enemies = Read(Assets() / "enemies.json");
    struct Row {
        std::string from, to, message;
    };
    // Renaming Apple to Tomato creates a duplicate, and the error names the later entry, index 1,
    // not the first Tomato.
    const Row rows[] = {
        {R"("weapon": "Knife01")", R"("weapon": "Spoon")", "enemies[0].weapon: unknown weapon 'Spoon'"},
        {R"("kind": "Apple")", R"("kind": "Tomato")", "enemies[1].kind: 'Tomato' is listed twice"},
        {R"("health": 10,)", R"("health": 0,)", "enemies[0].health: must be >= 1"},
        {R"("experience": "LowExperienceLevel",)", R"("experience": "Lots",)",
         "enemies[0].experience: unknown experience level 'Lots'"},
        {R"("maxHealth": 100)", R"("maxHealth": -5)", "hero.maxHealth: must be >= 1"},
    };
    for (const Row& r : rows) {
        const std::string text = Replace(enemies, r.from, r.to);
        // A new object for each row, so that entries read before one row's error cannot affect the
        // next.
        CombatData data;
        const std::string error =
            ErrorOf([&] { ParseEnemyCatalog(AssetDocument::Parse(text, "assets/enemies.json"), data); });
        EXPECT_THAT(error, HasSubstr("assets/enemies.json: " + r.message)) << r.to;
    }
    const std::string pickups = ErrorOf([] {
        ParsePickups(AssetDocument::Parse(R"({"experience": {"LowExperienceLevel": 1, "HighExperienceLevel": 5},
                                              "health": {"amount": 10}, "distanceBuff": {"distance": 9}})",
                                          "assets/collectibles.json"));
    });
    // Compared in full: the other fields in this document are valid, so the missing middle level
    // is the only thing to report.
    EXPECT_EQ(pickups, "assets/collectibles.json: experience.IntermediateExperienceLevel: is missing");
}

TEST(CombatData, AMissingLevelFolderStopsTheLoad) {
    const auto dir = std::filesystem::temp_directory_path() / "chef-combat-nolevels";
    std::filesystem::create_directories(dir);
    // Both catalogues are supplied so that the load gets as far as the levels. Overwriting lets
    // the test run even if an interrupted run left its copies behind.
    std::filesystem::copy_file(Assets() / "enemies.json", dir / "enemies.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(Assets() / "collectibles.json", dir / "collectibles.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The second argument stands in for the real folder in messages, which keeps the temporary
    // path out of the expected text. A failure here does not end the test, so the folder is still
    // removed.
    EXPECT_EQ(ErrorOf([&] { LoadCombatData(dir, "assets"); }), "assets/levels: no level files (levels/*.json)");
    std::filesystem::remove_all(dir);
}

}  // namespace
