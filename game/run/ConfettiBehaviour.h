#pragma once
// Confetti for a successful run: any number of components, each playing its batches of
// particle emitters in order when ConfettiBehaviour::Launch() is called.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class ParticleEmitter;
}

namespace chef {

struct ConfettiBatch {
    std::vector<engine::Ref<engine::ParticleEmitter>> Confettis;
    // Seconds of game time waited before the batch plays; 0.01 or less plays at once.
    float Delay = 0.0f;
};

class ConfettiBehaviour : public engine::Component {
public:
    // Raised by Launch(); every enabled confetti component listens.
    static inline engine::Event<> LaunchBegin;
    // Raised by a component when its whole sequence has played.
    static inline engine::Event<> LaunchEnd;

    static void Launch();
    static bool SceneHasConfetti() { return LaunchBegin.HasSubscribers(); }

    ConfettiBehaviour() = default;
    ConfettiBehaviour(std::vector<ConfettiBatch> batches, float delayAfterSequence)
        : _batches(std::move(batches)), _delayAfterSequence(delayAfterSequence) {}

    std::vector<ConfettiBatch>& Batches() { return _batches; }
    void SetDelayAfterSequence(float seconds) { _delayAfterSequence = seconds; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kMinimumWait = 0.01f;  // seconds; shorter waits are skipped

    void OnLaunchBegin();
    engine::Routine LaunchConfettis();

    std::vector<ConfettiBatch> _batches;
    float _delayAfterSequence = 0.0f;
    engine::RoutineHandle _confettiRoutine;
    engine::EventHandle _launchHandle;
};

}  // namespace chef
