#pragma once
// The top of the run cycle. When it wakes it loads the player data, shows the loading
// panel and waits for the services layer; then it loads the first level behind the
// crossfade, and after every run it saves progress, throws the level away and loads the
// next one. Lives for the whole application.
#include <functional>

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/TavLog.h"

namespace chef {

class GameController final : public tavlo::SingletonBehaviour<GameController> {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kTweenCapacity = 2000;
    static constexpr int kSequenceCapacity = 200;

    static inline engine::Event<> InsufficientFundOccured;
    static inline engine::Event<bool> Initialized;

    bool IsInitialized() const { return _isInitialized; }
    // Raises Initialized(value) only when the value changes.
    void SetIsInitialized(bool value);

    void InitializeGame();
    // Runs `action` now when initialised, else once when Initialized(true) is raised.
    void DoAfterInitialized(std::function<void()> action);
    void LoadMiniGame();
    void InsufficientFunds();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDisable() override;

protected:
    void OnAwake() override;

private:
    void OnGameStarted();
    void OnGameEnded(bool success);

    bool _isInitialized = false;
    engine::EventHandle _gameStartedHandle;
    engine::EventHandle _gameEndedHandle;
    tavlo::TavLog _log{"GameController", tavlo::DebugLevels::Info};
};

}  // namespace chef
