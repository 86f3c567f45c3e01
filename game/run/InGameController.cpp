/*
 * Carries one run from creating its level to settling its result. Initialize builds the level for
 * the stored player level and, from the level's own callback, switches to the in-game panel,
 * raises GameStarted and calls the caller back. LevelBehaviour::Completed leads to EndGame, whose
 * coroutine waits, draws a coin reward and passes it to the results panel with the callback that
 * raises GameEnded. Dispose then removes the level and has to run before the next Initialize.
 */
#include "game/run/InGameController.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "foundation/CoroutineController.h"
#include "game/data/PlayerData.h"
#include "game/run/GameContentTypes.h"
#include "game/ui/GameOverPanelParams.h"
#include "game/run/LevelBehaviour.h"
#include "game/run/RunHooks.h"
#include "navigation/Nav.h"

namespace chef {

using namespace engine;

// Wraps the one-based player level into a zero-based index. With 5 levels, player level 5 gives 4
// % 5 = 4 and player level 6 gives 5 % 5 = 0. An empty list gives -1, which LevelPathFor turns
// into an empty path.
int InGameController::LevelIndexFor(int playerLevel, int levelCount) {
    if (levelCount <= 0) return -1;
    // The player level never drops below 1, but a negative remainder must not index.
    const int index = (playerLevel - 1) % levelCount;
    // The C++ remainder keeps the sign of the dividend: player level 0 with 5 levels gives -1,
    // which becomes 4.
    return index < 0 ? index + levelCount : index;
}

std::string InGameController::LevelPathFor(int playerLevel) const {
    const int index = LevelIndexFor(playerLevel, static_cast<int>(_levelList.size()));
    if (index < 0) return {};
    return kLevelPathPrefix + _levelList[static_cast<std::size_t>(index)];
}

LevelBehaviour* InGameController::GetLevelToLoad(int playerLevel) {
    const std::string path = LevelPathFor(playerLevel);
    if (path.empty()) {
        _log.Error("The level list is empty");
        return nullptr;
    }
    GameObject* root = Resources::Instantiate(path);
    if (!root) {
        _log.Error("No level asset under " + path);
        return nullptr;
    }
    auto* level = root->GetComponent<LevelBehaviour>();
    if (!level) {
        _log.Error("The level asset " + path + " has no LevelBehaviour");
        // The object already exists at this point, so it is destroyed rather than left in the
        // scene; the caller gets null.
        GameObject::Destroy(root);
    }
    return level;
}

// The callback runs after GameStarted has been raised, and only if a level was built.
void InGameController::Initialize(std::function<void()> callback) {
    LevelBehaviour* level = GetLevelToLoad(PlayerData::Instance().PlayerLevel());
    if (!level) return;
    // Stored before the level starts, so CurrentLevel() is already valid for listeners of
    // GameStarted.
    _currentLevel.Reset(level);
    level->Initialize([this, callback = std::move(callback)] {
        if (auto* panels = tavlo::Nav::Panel()) panels->ChangePanel(GameContentTypes::InGamePanel);
        StartGame();
        if (callback) callback();
    });
}

void InGameController::StartGame() {
    RegisterEvents();
    GameStarted.Raise();
}

void InGameController::RegisterEvents() {
    // Clears an earlier subscription so that one Completed event cannot be handled twice.
    UnRegisterEvents();
    _completedHandle = LevelBehaviour::Completed.Subscribe([this](bool isSuccess) { OnLevelCompleted(isSuccess); });
}

void InGameController::UnRegisterEvents() { LevelBehaviour::Completed.Unsubscribe(_completedHandle); }

void InGameController::OnDisable() { UnRegisterEvents(); }

void InGameController::OnLevelCompleted(bool isSuccess) {
    EndGame(isSuccess);
    if (RunHooks::StopActiveTutorial) RunHooks::StopActiveTutorial();
}

void InGameController::EndGame(bool success) {
    // Unsubscribing at once means a second Completed, for instance from another delayed ending of
    // the same level, no longer ends the run again.
    UnRegisterEvents();
    tavlo::CoroutineController::StartCoroutine(EndGameRoutine(success).Named("InGameController", "EndGameRoutine"),
                                               false);
}

Routine InGameController::EndGameRoutine(bool success) {
    co_await WaitForSeconds{kEndOfRunWait};
    LogSink::Info("GameoverPanel");
    // The upper bound of the integer range is exclusive, so the + 1 makes 199 reachable: the draw
    // is from 100 up to, but not including, 200.
    const int earnedCoin = Random::Range(kMinCoinReward, kMaxCoinReward + 1);
    auto onCompleted = [success] { GameEnded.Raise(success); };
    tavlo::PanelManager* panels = tavlo::Nav::Panel();
    bool hasResultsPanel = false;
    if (panels) {
        try {
            // A null view and the exception caught below are treated alike: either way there is no
            // results panel to show.
            hasResultsPanel = panels->GetPanelView(GameContentTypes::GameOverPanel) != nullptr;
        } catch (const std::invalid_argument&) {
            hasResultsPanel = false;
        }
    }
    if (!hasResultsPanel) {
        // A program built without the results panel settles the run at once so the
        // cycle goes on.
        LogSink::Warning("No GameOverPanel is defined; the run ends without the results panel");
        onCompleted();
        co_return;
    }
    // GameEnded is not raised here; it travels as a callback in the params, so the run settles
    // when that callback is called.
    panels->ChangePanel(std::make_shared<GameOverPanelParams>(success, earnedCoin, std::move(onCompleted)));
}

void InGameController::Dispose() {
    LevelBehaviour* level = _currentLevel.Get();
    if (!level) return;
    // Pooled objects go back while the level still exists. Clearing the reference afterwards makes
    // a second Dispose do nothing.
    level->Dispose();
    GameObject::Destroy(&level->GetGameObject());
    _currentLevel.Reset();
}

}  // namespace chef
