#pragma once
// Paces one level: when the in-game panel's top bar comes up it starts the stage timer;
// every quarter of the stage it unlocks one more enemy kind and scatters health and reach
// pickups, and at the end it calls the boss.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace chef {

class InGamePanel;

class StageController : public engine::Component {
public:
    static constexpr int kPickupsPerUnlock = 10;

    int Stage = 1;

    void Initialize();
    void OnStageComplete();
    void OnDifferentEnemyStageComplete();
    void IncreaseProbabilityOfDifferentEnemies();
    void IncreaseStage();

    void Awake() override;
    void OnDisable() override;

private:
    void OnTopBarsActivated() { Initialize(); }

    engine::Ref<InGamePanel> _inGamePanel;
    engine::EventHandle _activatedHandle;
};

}  // namespace chef
