#pragma once
// The keys of the player data in the stat store and the preferences store.

namespace chef {

struct StatKeys {
    static constexpr const char* CurrencyAmount = "CurrencyAmount";
    static constexpr const char* PlayerLevel = "PlayerLevel";
    static constexpr const char* Vibration = "Vibration";
    static constexpr const char* SoundEnabled = "SoundEnabled";
    static constexpr const char* FirstLevelCompleted = "FirstLevelCompleted";
    static constexpr const char* LeaderboardLeagueTypeIndex = "LeaderboardLeagueTypeIndex";
    static constexpr const char* LeaderboardPosition = "LeaderboardPosition";
    static constexpr const char* Stage = "Stage";
    static constexpr const char* CharacterLevel = "CharacterLevel";
    static constexpr const char* IsFirstSkillSelected = "IsFirstSkillSelected";
};

}  // namespace chef
