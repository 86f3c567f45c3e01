/*
 * Keeps the game going from one run to the next. Waking opens the loading panel and defers
 * InitializeGame until the services layer is ready; that step sets the engine limits, marks the
 * controller initialised and calls LoadMiniGame. LoadMiniGame starts the crossfade, whose callback
 * has InGameController build the level and then uncovers the screen. GameEnded leads back to
 * OnGameEnded, which stores progress, disposes of the level and calls LoadMiniGame again.
 */
#include "game/run/GameController.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"
#include "game/run/CrossfadeBehaviour.h"
#include "game/run/GameContentTypes.h"
#include "game/run/InGameController.h"
#include "game/run/RunHooks.h"
#include "gm/TavGmControllerBase.h"
#include "navigation/Nav.h"

namespace chef {

using namespace engine;

void GameController::OnAwake() {
    PlayerStats::Initialize(PlayerData::Stats());
    if (auto* panels = tavlo::Nav::Panel()) panels->Open(GameContentTypes::LoadingPanel);
    tavlo::TavGmControllerBase::DoAfterInitialized([this] { InitializeGame(); });
}

void GameController::SetIsInitialized(bool value) {
    if (_isInitialized == value) return;
    _isInitialized = value;
    Initialized.Raise(value);
}

void GameController::InitializeGame() {
    Time::SetTargetFrameRate(kTargetFrameRate);
    Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
    // Comes before LoadMiniGame so that actions waiting in DoAfterInitialized hear of it before
    // the first level is requested.
    SetIsInitialized(true);
    LoadMiniGame();
}

void GameController::DoAfterInitialized(std::function<void()> action) {
    if (!action) return;
    if (_isInitialized) {
        action();
        return;
    }
    // The handler outlives this call, so it keeps its own handle to remove itself.
    auto handle = std::make_shared<EventHandle>();
    *handle = Initialized.Subscribe([this, handle, action = std::move(action)](bool) {
        // The event is also raised when the value changes back to false; the handler then stays
        // subscribed and waits for true.
        if (!_isInitialized) return;
        Initialized.Unsubscribe(*handle);
        action();
    });
}

void GameController::LoadMiniGame() {
    if (auto* cover = CrossfadeBehaviour::Instance()) {
        cover->BeginTransition([] {
            if (auto* run = InGameController::Instance())
                run->Initialize([] {
                    if (auto* c = CrossfadeBehaviour::Instance()) c->EndTransition();
                });
        });
    }
    PlayerData::Instance().SetIsFirstSkillSelected(false);
    // Dropping the old handles first keeps one subscription per event, so calling this again
    // cannot make one finished run settle twice.
    InGameController::GameStarted.Unsubscribe(_gameStartedHandle);
    InGameController::GameEnded.Unsubscribe(_gameEndedHandle);
    _gameStartedHandle = InGameController::GameStarted.Subscribe([this] { OnGameStarted(); });
    _gameEndedHandle = InGameController::GameEnded.Subscribe([this](bool success) { OnGameEnded(success); });
}

void GameController::OnGameStarted() { InGameController::GameStarted.Unsubscribe(_gameStartedHandle); }

void GameController::OnGameEnded(bool success) {
    InGameController::GameEnded.Unsubscribe(_gameEndedHandle);
    PlayerData& data = PlayerData::Instance();
    // The first finished run counts whether it was won or lost, and the stored flag keeps later
    // runs from reporting again.
    if (!data.FirstLevelCompleted()) {
        if (RunHooks::ReportFirstLevelCompleted) RunHooks::ReportFirstLevelCompleted();
        data.SetFirstLevelCompleted(true);
    }
    // Must precede LoadMiniGame, because InGameController::Initialize picks the level from this
    // number. Winning at 3 loads level 4 next; losing loads level 3 again.
    if (success) data.SetPlayerLevel(data.PlayerLevel() + 1);
    // The old level has to go before the next Initialize, which overwrites the controller's only
    // reference to it.
    if (auto* run = InGameController::Instance()) run->Dispose();
    if (auto* panels = tavlo::Nav::Panel()) panels->Close();
    LoadMiniGame();
}

void GameController::InsufficientFunds() {
    if (InsufficientFundOccured.HasSubscribers()) InsufficientFundOccured.Raise();
}

void GameController::OnApplicationPause(bool paused) {
    // A suspended application may be ended without a quit call, so unsaved stats are written on
    // the way into the pause.
    if (paused) PlayerStats::SaveDirtyStats();
}

void GameController::OnApplicationQuit() { PlayerStats::SaveDirtyStats(); }

// Both events are static and their handlers capture this object, so they must not stay subscribed
// after it is disabled.
void GameController::OnDisable() {
    InGameController::GameStarted.Unsubscribe(_gameStartedHandle);
    InGameController::GameEnded.Unsubscribe(_gameEndedHandle);
}

}  // namespace chef
