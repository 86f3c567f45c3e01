#pragma once
// The simulated league: one record per league, in ascending order. Nothing here talks
// to a server; the player's league and place are two persistent integers of the player
// data (LeaderboardLeagueIndex, LeaderboardPosition).
#include <string>

namespace chef {

struct LeagueData {
    std::string LeagueName;
    // The place at which the player enters the league (its size).
    int PlayerCount = 100;
    // Places climbed per run, both inclusive.
    int MINProgressAmount = 1;
    int MAXProgressAmount = 1;
};

enum class LeagueIndicatorState { Locked = 0, Current = 1, Passed = 2 };

}  // namespace chef
