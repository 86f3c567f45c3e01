// Reading and checking the combat world's editor data.
#include <algorithm>
#include <cctype>
#include <string>

#include "game/combat/LevelPrefabs.h"
#include "game/data/AssetLoader.h"

namespace chef {

using namespace engine;

namespace {

// The enum value is the index into CombatData::Enemies. That holds only for enemy kinds, which
// fill places 0 (Apple) to 16 (Watermelon) of kObjectNames, so names from a file go through
// EnemyKind first.
int EnemyIndex(ObjectName kind) { return static_cast<int>(kind); }

// An enemy kind by name, or a failure that says what is wrong with it.
ObjectName EnemyKind(const AssetNode& node) {
    const std::string name = node.String();
    // The two checks tell a misspelt name from a real pool name of the wrong sort: 'Tomatoo' is
    // unknown, while 'Katana' is known but no enemy. Fail has to leave by throwing, because the
    // lines after it dereference the result.
    const auto kind = ObjectNameFromString(name);
    if (!kind) node.Fail("unknown enemy kind '" + name + "'");
    if (!IsEnemyKind(*kind)) node.Fail("'" + name + "' is not an enemy kind");
    return *kind;
}

// Serves the enums whose parser returns an optional-like result; `what` only words the error, as
// in "unknown weapon 'Spoon'".
template <class Enum, class Parse>
Enum NamedValue(const AssetNode& node, Parse parse, std::string_view what) {
    const std::string name = node.String();
    const auto value = parse(name);
    if (!value) node.Fail("unknown " + std::string(what) + " '" + name + "'");
    return *value;
}

LevelBox ParseBox(const AssetNode& node, bool needsColor) {
    LevelBox box;
    // The file gives two numbers, x and z on the ground. The second lands in z, and y stays 0
    // because a box's position marks its bottom.
    const Vector2 ground = node["position"].Vec2();
    box.Position = {ground.x, 0, ground.y};
    box.Size = node["size"].Vec3();
    if (box.Size.x <= 0 || box.Size.y <= 0 || box.Size.z <= 0) node["size"].Fail("every side must be > 0");
    box.Yaw = node.FloatOr("yaw", 0);
    // Destroyer walls pass needsColor as false, so theirs keep the default white and their entries
    // need no colour.
    if (needsColor) box.Color = node["color"].ColorValue();
    return box;
}

SkyGradient ParseSky(const AssetNode& node) {
    SkyGradient sky;
    sky.top = node["top"].ColorValue();
    sky.horizon = node["horizon"].ColorValue();
    sky.bottom = node["bottom"].ColorValue();
    sky.fogStart = node.FloatOr("fogStart", sky.fogStart, 0.0f);
    // The start just read is the lower bound for the end, so fogStart has to be read first. Fields
    // left out keep SkyGradient's own defaults.
    sky.fogEnd = node.FloatOr("fogEnd", sky.fogEnd, sky.fogStart);
    sky.fogMax = node.FloatOr("fogMax", sky.fogMax, 0.0f, 1.0f);
    return sky;
}

}  // namespace

// Fills the hero and the enemy table of `data` in place. The hero is read first because an enemy's
// default stopping distance includes the hero's radius. A failure part way leaves `data` half
// filled, so callers should drop it.
void ParseEnemyCatalog(const AssetDocument& document, CombatData& data) {
    const AssetNode root = document.Root();
    const AssetNode hero = root["hero"];
    data.Hero.MaxHealth = hero["maxHealth"].Int(1);
    data.Hero.MovementSpeed = hero["movementSpeed"].Int(1);
    data.Hero.CollectDistance = hero["collectDistance"].Float(0.1f);
    data.Hero.Radius = hero.FloatOr("radius", data.Hero.Radius, 0.1f, 2.0f);

    const AssetNode colorsNode = root["damageColors"];
    if (colorsNode.Size() != 5) colorsNode.Fail("must hold 5 colours, from the smallest hits to the largest");
    std::array<Color, 5> damageColors;
    for (std::size_t i = 0; i < 5; ++i) damageColors[i] = colorsNode[i].ColorValue();

    const AssetNode enemies = root["enemies"];
    // Marks the kinds already met. It catches a second entry inside the loop, and the gaps once
    // the loop is done.
    std::array<bool, kEnemyKindCount> seen{};
    for (const AssetNode& entry : enemies.Elements()) {
        const AssetNode kindNode = entry["kind"];
        const ObjectName kind = EnemyKind(kindNode);
        const int index = EnemyIndex(kind);
        if (seen[static_cast<std::size_t>(index)]) kindNode.Fail("'" + kindNode.String() + "' is listed twice");
        seen[static_cast<std::size_t>(index)] = true;

        EnemySettings s;
        s.Type = entry.StringOr("type", "Normal") == "Boss" ? EnemyType::Boss : EnemyType::Normal;
        // The line above turns everything except "Boss" into Normal, so a typo such as "boss"
        // would pass as a normal enemy if it were not refused here. Leaving the field out is
        // allowed and means Normal.
        if (auto type = entry.Find("type"); type && type->String() != "Boss" && type->String() != "Normal")
            type->Fail("must be \"Normal\" or \"Boss\"");
        s.Health = entry["health"].Int(1);
        s.Damage = entry["damage"].Int(0);
        s.Speed = entry["speed"].Float(0.1f, 30.0f);
        s.Radius = entry.FloatOr("radius", s.Radius, 0.1f, 3.0f);
        // The default is both radii plus a gap of 0.35: a hero of 0.45 and an enemy of 0.5 give
        // 1.3. The enemy's radius must therefore be read before this line.
        s.StoppingDistance = entry.FloatOr("stoppingDistance", data.Hero.Radius + s.Radius + 0.35f, 0.0f);
        s.ExperienceLevel = NamedValue<CollectibleExperienceLevel>(entry["experience"], ExperienceLevelFromString,
                                                                   "experience level");
        // Only a missing field means unarmed; a weapon name that does not parse is still an error.
        s.Weapon = entry.Has("weapon") ? NamedValue<WeaponType>(entry["weapon"], WeaponTypeFromString, "weapon")
                                       : WeaponType::None;
        const AssetNode blood = entry["blood"];
        if (blood.Size() != 2) blood.Fail("must be [lightest, darkest] colours");
        s.MinGradientColor = blood[std::size_t{0}].ColorValue();
        s.MaxGradientColor = blood[std::size_t{1}].ColorValue();
        s.DamageColors = damageColors;
        // Stored by kind and not by place in the file, so entries can come in any order.
        data.Enemies[static_cast<std::size_t>(index)] = s;
    }
    // A missing kind would otherwise keep default settings unnoticed. ParseLevel relies on a full
    // table when it looks up a kind's Type.
    for (int i = 0; i < kEnemyKindCount; ++i)
        if (!seen[static_cast<std::size_t>(i)])
            enemies.Fail("enemy kind '" + std::string(ToString(static_cast<ObjectName>(i))) + "' is missing");
}

PickupSettings ParsePickups(const AssetDocument& document) {
    const AssetNode root = document.Root();
    PickupSettings p;
    const AssetNode experience = root["experience"];
    // Each amount is looked up by the level's own name, so the order in the file does not matter,
    // but renaming a level changes the key the file must use.
    for (int i = 0; i < kExperienceLevelCount; ++i)
        p.ExpIncome[static_cast<std::size_t>(i)] =
            experience[ToString(static_cast<CollectibleExperienceLevel>(i))].Int(1);
    p.HealthIncreaseAmount = root["health"]["amount"].Int(1);
    p.DistanceIncreaseAmount = root["distanceBuff"]["distance"].Float(0.1f);
    return p;
}

LevelSettings ParseLevel(const AssetDocument& document, const CombatData& data) {
    const AssetNode root = document.Root();
    LevelSettings level;
    level.File = document.Name();
    level.Name = root["name"].String();
    // The name becomes part of the prefab key "Levels/Level_<name>". The lambda takes unsigned
    // char because std::isalnum is undefined for negative char values.
    if (!std::all_of(level.Name.begin(), level.Name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
        root["name"].Fail("must hold letters, digits and '_' only");
    level.Sky = ParseSky(root["sky"]);
    const AssetNode floor = root["floor"];
    level.Floor = floor["color"].ColorValue();
    level.FloorAccent = floor["accent"].ColorValue();
    level.Walls = floor["walls"].ColorValue();
    level.ArenaHalfSize = root["arenaHalfSize"].Float(10.0f, 500.0f);
    level.SpawnInterval = root["spawnInterval"].Float(0.1f, 60.0f);
    level.MaxEnemies = root.IntOr("maxEnemies", 0, 0, 100000);
    // Both spawner radii are capped by the arena size read above, so a half size of 55 allows 0 to
    // 55 and the circles do not reach past the walls.
    level.HealthSpawnerRadius = root["healthSpawnerRadius"].Float(0.0f, level.ArenaHalfSize);
    level.DistanceBuffSpawnerRadius = root["distanceBuffSpawnerRadius"].Float(0.0f, level.ArenaHalfSize);

    const AssetNode enemies = root["enemies"];
    if (enemies.Size() == 0) enemies.Fail("must hold at least one entry");
    for (const AssetNode& entry : enemies.Elements()) {
        const AssetNode kindNode = entry["kind"];
        Enemy e;
        e.EnemyName = EnemyKind(kindNode);
        // Bosses enter a level through its "boss" field alone; the check further down demands the
        // opposite of that field.
        if (data.Enemies[static_cast<std::size_t>(EnemyIndex(e.EnemyName))].Type == EnemyType::Boss)
            kindNode.Fail("'" + kindNode.String() + "' is a boss and cannot be in the enemy table");
        e.ProbabilityOfSpawning = entry["probability"].Float(0.0f, 1.0f);
        // Unlike the catalog, the table may name a kind twice; both entries are kept, in file
        // order.
        level.Enemies.Enemies.push_back(e);
    }
    const AssetNode boss = root["boss"];
    level.Enemies.BossEnemyName = EnemyKind(boss);
    if (data.Enemies[static_cast<std::size_t>(EnemyIndex(level.Enemies.BossEnemyName))].Type != EnemyType::Boss)
        boss.Fail("'" + boss.String() + "' is not a boss kind (its \"type\" in enemies.json is not \"Boss\")");

    // Obstacles and destroyer walls are optional, and a level without them gets empty lists.
    if (auto obstacles = root.Find("obstacles"))
        for (const AssetNode& node : obstacles->Elements()) level.Obstacles.push_back(ParseBox(node, true));
    if (auto walls = root.Find("destroyerWalls"))
        for (const AssetNode& node : walls->Elements()) level.DestroyerWalls.push_back(ParseBox(node, false));
    return level;
}

// The enemy catalog must be parsed before the levels, since ParseLevel asks it which kinds are
// bosses.
CombatData LoadCombatData(const std::filesystem::path& assetsDir, const std::string& displayDir) {
    namespace fs = std::filesystem;
    // Builds the name used in messages, apart from the path that is opened. generic_string gives
    // forward slashes on every platform, so errors read the same everywhere.
    auto shown = [&](const fs::path& relative) { return (fs::path(displayDir) / relative).generic_string(); };
    CombatData data;
    ParseEnemyCatalog(AssetDocument::Load(assetsDir / "enemies.json", shown("enemies.json")), data);
    data.Pickups = ParsePickups(AssetDocument::Load(assetsDir / "collectibles.json", shown("collectibles.json")));

    const fs::path levelsDir = assetsDir / "levels";
    std::error_code ec;
    std::vector<fs::path> files;
    // With `ec`, a folder that cannot be opened yields an empty loop instead of a
    // filesystem_error, and the check below reports it as an AssetError. Subfolders are not
    // searched.
    for (const auto& entry : fs::directory_iterator(levelsDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec || files.empty()) throw AssetError(shown("levels") + ": no level files (levels/*.json)");
    // Directory order is unspecified. Sorting fixes the order of data.Levels, and also which of
    // two files with the same name gets the blame.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const AssetDocument document = AssetDocument::Load(file, shown(fs::path("levels") / file.filename()));
        LevelSettings level = ParseLevel(document, data);
        // Two levels with one name would share a prefab key, and the later registration would
        // replace the earlier. The error points at the later file and names the first.
        for (const LevelSettings& other : data.Levels)
            if (other.Name == level.Name)
                document.Root()["name"].Fail("level '" + level.Name + "' is also defined in " + other.File);
        data.Levels.push_back(std::move(level));
    }
    return data;
}

}  // namespace chef
