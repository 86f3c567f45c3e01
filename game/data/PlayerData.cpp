/*
 * Keeps the table of persistent stats with their defaults and gives typed access to it. Each
 * property passes its key to Read or Write, which look the stat up anew on every call, through
 * PlayerStats once that is initialized and directly in the table before. Both paths reach the same
 * values only if PlayerStats::Initialize was given Stats().
 */
#include "game/data/PlayerData.h"

#include <climits>
#include <memory>

#include "game/data/PlayerStats.h"
#include "game/data/ScalarStats.h"

namespace chef {

namespace {

// Through the store once it is initialized on this table, else straight from the defaults.
template <class T>
T Read(const char* key) {
    if (PlayerStats::IsInitialized()) return PlayerStats::Get<T>(key);
    return PlayerData::Stats().At(key)->Get<T>();
}

template <class T>
void Write(const char* key, T value) {
    // A write made before Initialize changes the table alone. Initialize then replaces it by the
    // stored value if the preferences store has the key, and otherwise saves it as if it were the
    // default.
    if (PlayerStats::IsInitialized())
        PlayerStats::Set<T>(key, value);
    else
        PlayerData::Stats().At(key)->Set<T>(value);
}

}  // namespace

PlayerData& PlayerData::Instance() {
    // Built on the first call. The object has no fields: all state is in the static tables, so the
    // properties work on shared data.
    static PlayerData instance;
    return instance;
}

void PlayerData::FillDefaults(StatDictionary& stats) {
    // Clearing first lets ResetForTests refill a used table. The stats are new objects, so
    // subscriptions made on the old ones do not carry over.
    stats.Clear();
    // The two-argument IntStat starts at its minimum, so the first number is both default and
    // lower limit: setting -5 here gives max(0, -5) = 0.
    stats.Add(StatKeys::CurrencyAmount, std::make_shared<IntStat>(0, INT_MAX));
    stats.Add(StatKeys::PlayerLevel, std::make_shared<IntStat>(1, INT_MAX));
    stats.Add(StatKeys::FirstLevelCompleted, std::make_shared<BoolStat>(false));
    stats.Add(StatKeys::Vibration, std::make_shared<BoolStat>(true));
    stats.Add(StatKeys::SoundEnabled, std::make_shared<BoolStat>(true));
    // The minimum has to be -1 for the "no league" value to pass the clamp; setting -3 also ends
    // as -1.
    stats.Add(StatKeys::LeaderboardLeagueTypeIndex, std::make_shared<IntStat>(-1, INT_MAX));
    stats.Add(StatKeys::LeaderboardPosition, std::make_shared<IntStat>(1, INT_MAX));
    stats.Add(StatKeys::Stage, std::make_shared<IntStat>(1, INT_MAX));
    stats.Add(StatKeys::CharacterLevel, std::make_shared<IntStat>(1, INT_MAX));
    stats.Add(StatKeys::IsFirstSkillSelected, std::make_shared<BoolStat>(false));
}

StatDictionary& PlayerData::Stats() {
    // The lambda runs once, on the first call. It hands the table to FillDefaults as an argument
    // because calling Stats() from inside its own initializer would be undefined behaviour.
    static StatDictionary* stats = [] {
        auto* table = new StatDictionary();  // never destroyed: stats may be read during shutdown
        FillDefaults(*table);
        return table;
    }();
    return *stats;
}

StatDictionary& PlayerData::TmpStats() {
    static StatDictionary* stats = new StatDictionary();
    return *stats;
}

void PlayerData::ResetForTests() {
    // Refills the same dictionary object, so a pointer PlayerStats holds to it stays valid.
    // PlayerStats itself has its own reset.
    FillDefaults(Stats());
    TmpStats().Clear();
}

bool PlayerData::Vibration() const { return Read<bool>(StatKeys::Vibration); }
// Write deduces its type from the setter's parameter, which must therefore match the stat kind
// chosen in FillDefaults, as must the type given to Read.
void PlayerData::SetVibration(bool value) { Write(StatKeys::Vibration, value); }
bool PlayerData::SoundEnabled() const { return Read<bool>(StatKeys::SoundEnabled); }
void PlayerData::SetSoundEnabled(bool value) { Write(StatKeys::SoundEnabled, value); }
int PlayerData::CurrencyAmount() const { return Read<int>(StatKeys::CurrencyAmount); }
void PlayerData::SetCurrencyAmount(int value) { Write(StatKeys::CurrencyAmount, value); }
int PlayerData::PlayerLevel() const { return Read<int>(StatKeys::PlayerLevel); }
void PlayerData::SetPlayerLevel(int value) { Write(StatKeys::PlayerLevel, value); }
bool PlayerData::FirstLevelCompleted() const { return Read<bool>(StatKeys::FirstLevelCompleted); }
void PlayerData::SetFirstLevelCompleted(bool value) { Write(StatKeys::FirstLevelCompleted, value); }
int PlayerData::LeaderboardLeagueIndex() const { return Read<int>(StatKeys::LeaderboardLeagueTypeIndex); }
void PlayerData::SetLeaderboardLeagueIndex(int value) { Write(StatKeys::LeaderboardLeagueTypeIndex, value); }
int PlayerData::LeaderboardPosition() const { return Read<int>(StatKeys::LeaderboardPosition); }
void PlayerData::SetLeaderboardPosition(int value) { Write(StatKeys::LeaderboardPosition, value); }
int PlayerData::Stage() const { return Read<int>(StatKeys::Stage); }
void PlayerData::SetStage(int value) { Write(StatKeys::Stage, value); }
int PlayerData::CharacterLevel() const { return Read<int>(StatKeys::CharacterLevel); }
void PlayerData::SetCharacterLevel(int value) { Write(StatKeys::CharacterLevel, value); }
bool PlayerData::IsFirstSkillSelected() const { return Read<bool>(StatKeys::IsFirstSkillSelected); }
void PlayerData::SetIsFirstSkillSelected(bool value) { Write(StatKeys::IsFirstSkillSelected, value); }

}  // namespace chef
