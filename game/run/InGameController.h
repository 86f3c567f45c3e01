#pragma once
// The run controller: loads the level for the player's level number, starts the run,
// ends it when the level completes and hands the outcome to the results panel. Lives
// for the whole application.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/TavLog.h"

namespace chef {

class LevelBehaviour;

class InGameController final : public tavlo::SingletonBehaviour<InGameController> {
public:
    static constexpr const char* kLevelPathPrefix = "Levels/Level_";
    static constexpr int kMinCoinReward = 100;  // inclusive
    static constexpr int kMaxCoinReward = 199;  // inclusive
    static constexpr double kEndOfRunWait = 1.0;  // seconds of game time before the results

    static inline engine::Event<> GameStarted;
    static inline engine::Event<bool> GameEnded;

    explicit InGameController(std::vector<std::string> levels = {}) : _levelList(std::move(levels)) {}

    const std::vector<std::string>& Levels() const { return _levelList; }
    void SetLevels(std::vector<std::string> levels) { _levelList = std::move(levels); }
    LevelBehaviour* CurrentLevel() const { return _currentLevel.Get(); }

    // Index into the level list for a player level: level 1 plays the first entry and
    // the list repeats after its last.
    static int LevelIndexFor(int playerLevel, int levelCount);
    std::string LevelPathFor(int playerLevel) const;

    // Creates the level for the stored player level, starts the run and then calls
    // `callback`.
    void Initialize(std::function<void()> callback);
    // Builds the level asset for `playerLevel`; null (logged) when the list is empty or
    // the asset is missing.
    LevelBehaviour* GetLevelToLoad(int playerLevel);
    void StartGame();
    void EndGame(bool success);
    void Dispose();

    void OnDisable() override;

protected:
    void OnAwake() override {}

private:
    static engine::Routine EndGameRoutine(bool success);
    void OnLevelCompleted(bool isSuccess);
    void RegisterEvents();
    void UnRegisterEvents();

    std::vector<std::string> _levelList;
    engine::Ref<LevelBehaviour> _currentLevel;
    engine::EventHandle _completedHandle;
    tavlo::TavLog _log{"InGameController", tavlo::DebugLevels::Info};
};

}  // namespace chef
