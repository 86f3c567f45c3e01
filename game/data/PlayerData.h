#pragma once
// The game's typed player values over the stat store: the table of persistent values
// (keys, kinds, limits, defaults) and one property per value, so no other code spells a
// key or a type argument. Writes clamp integers to the table's limits, mark the stat
// changed (raising its Changed event) and are saved by the store's next save.
//
// PlayerStats::Initialize(PlayerData::Stats()) replaces the integer and bool stat
// objects by loaded ones: subscribe to a stat's Changed (fetched from Stats() by key)
// only after it. Reads before it return the table's defaults.

#include "game/data/StatDictionary.h"
#include "game/data/StatKeys.h"

namespace chef {

class PlayerData {
public:
    static PlayerData& Instance();
    // The persistent values with their defaults, built on first use.
    static StatDictionary& Stats();
    // Reserved for values that live for one run; the game puts nothing in it.
    static StatDictionary& TmpStats();

    bool Vibration() const;
    void SetVibration(bool value);
    bool SoundEnabled() const;
    void SetSoundEnabled(bool value);
    int CurrencyAmount() const;
    void SetCurrencyAmount(int value);
    int PlayerLevel() const;
    void SetPlayerLevel(int value);
    bool FirstLevelCompleted() const;
    void SetFirstLevelCompleted(bool value);
    // Stored under "LeaderboardLeagueTypeIndex"; -1 means no league yet.
    int LeaderboardLeagueIndex() const;
    void SetLeaderboardLeagueIndex(int value);
    int LeaderboardPosition() const;
    void SetLeaderboardPosition(int value);
    int Stage() const;
    void SetStage(int value);
    int CharacterLevel() const;
    void SetCharacterLevel(int value);
    bool IsFirstSkillSelected() const;
    void SetIsFirstSkillSelected(bool value);

    // Rebuilds both tables from the defaults, for tests.
    static void ResetForTests();

private:
    PlayerData() = default;
    static void FillDefaults(StatDictionary& stats);
};

}  // namespace chef
