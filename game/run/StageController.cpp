/*
 * Turns the top bar's signals into the events of a level. Awake subscribes to the bar's Activated,
 * and each time that is raised Initialize resets the bar and hands its stage timer two callbacks,
 * which act on the level's spawners through LevelBehaviour::Instance(). Where the panel, the bar,
 * the level or a spawner is missing, the step that needs it does nothing.
 */
#include "game/run/StageController.h"

#include "game/combat/CollectibleDistanceBuffSpawnerController.h"
#include "game/combat/CollectibleHealthSpawnerController.h"
#include "game/combat/EnemySpawnerController.h"
#include "game/data/PlayerData.h"
#include "game/run/InGamePanel.h"
#include "game/run/LevelBehaviour.h"
#include "game/run/TopBarController.h"

namespace chef {

void StageController::Awake() {
    _inGamePanel.Reset(InGamePanel::Find());
    if (InGamePanel* panel = _inGamePanel.Get())
        if (TopBarController* bar = panel->TopBars.Get())
            _activatedHandle = bar->Activated.Subscribe([this] { OnTopBarsActivated(); });
}

void StageController::OnDisable() {
    if (InGamePanel* panel = _inGamePanel.Get())
        if (TopBarController* bar = panel->TopBars.Get()) bar->Activated.Unsubscribe(_activatedHandle);
}

// Runs again each time the bar is enabled, so it puts both bars back to empty; StartStageTimer
// replaces a timer that is still running.
void StageController::Initialize() {
    InGamePanel* panel = _inGamePanel.Get();
    TopBarController* bar = panel ? panel->TopBars.Get() : nullptr;
    if (!bar) return;
    bar->SetStageText(PlayerData::Instance().PlayerLevel());
    bar->SetStageBarValue(0, false, 0);
    bar->StartStageTimer([this] { OnStageComplete(); }, [this] { OnDifferentEnemyStageComplete(); });
    bar->SetLevelText(1);
    bar->SetLevelBarValue({}, 0, false, 0.1f);
}

void StageController::OnDifferentEnemyStageComplete() {
    IncreaseProbabilityOfDifferentEnemies();
    LevelBehaviour* level = LevelBehaviour::Instance();
    if (!level) return;
    // The two spawners are checked separately, so a level with just one of them still gets its
    // pickups.
    if (auto* health = level->CollectibleHealthSpawner.Get()) health->SpawnCollectibleHealth(kPickupsPerUnlock);
    if (auto* reach = level->CollectibleDistanceBuffSpawner.Get()) reach->SpawnCollectibleDistanceBuff(kPickupsPerUnlock);
}

void StageController::IncreaseProbabilityOfDifferentEnemies() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    if (auto* spawner = level ? level->EnemySpawner.Get() : nullptr) spawner->AddEnemy();
}

void StageController::OnStageComplete() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    if (auto* spawner = level ? level->EnemySpawner.Get() : nullptr) spawner->SpawnBossEnemy();
}

// The count goes to PlayerData because StartStageTimer looks up the stage length from there. A
// timer already running keeps the length it started with.
void StageController::IncreaseStage() {
    Stage += 1;
    PlayerData::Instance().SetStage(Stage);
}

}  // namespace chef
