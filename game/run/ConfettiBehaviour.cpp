/*
 * A static launch event starts a coroutine in every enabled component, which restarts its emitters
 * batch by batch and then raises the end event.
 */
#include "game/run/ConfettiBehaviour.h"

#include "engine/graphics/Graphics.h"

namespace chef {

using namespace engine;

void ConfettiBehaviour::Launch() { LaunchBegin.Raise(); }

void ConfettiBehaviour::OnEnable() {
    _launchHandle = LaunchBegin.Subscribe([this] { OnLaunchBegin(); });
}

void ConfettiBehaviour::OnDisable() { LaunchBegin.Unsubscribe(_launchHandle); }

void ConfettiBehaviour::OnLaunchBegin() {
    if (_confettiRoutine) StopCoroutine(_confettiRoutine);
    _confettiRoutine = StartCoroutine(LaunchConfettis().Named("ConfettiBehaviour", "LaunchConfettis"));
}

Routine ConfettiBehaviour::LaunchConfettis() {
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        // Delays add up: batches with delays 0.5 and 0.3 play at about 0.5 s and 0.8 s.
        if (_batches[i].Delay > kMinimumWait) co_await WaitForSeconds{_batches[i].Delay};
        for (auto& ref : _batches[i].Confettis) {
            ParticleEmitter* emitter = ref.Get();
            if (!emitter) continue;
            emitter->Stop();
            emitter->Clear();
            emitter->Play();
        }
    }
    if (_delayAfterSequence > kMinimumWait) co_await WaitForSeconds{_delayAfterSequence};
    // Cleared before the event, so a listener that launches again neither stops this routine nor
    // has its new handle wiped.
    _confettiRoutine = {};
    if (LaunchEnd.HasSubscribers()) LaunchEnd.Raise();
}

}  // namespace chef
