#pragma once
// The pooled hit effect (BloodSplash): a burst of droplets that plays when the splash is
// spawned and returns itself to the pool half a second of real time later.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleEmitter;
}

namespace chef {

class BloodSplashBurst;

class BloodSplashBehaviour : public engine::Component {
public:
    static constexpr float kLifetime = 0.5f;  // seconds of real time

    engine::ParticleEmitter* ParticleSystem() const { return _particleSystem.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ParticleEmitter> _particleSystem;
    engine::Ref<BloodSplashBurst> _burst;
    engine::Tween _hide;
};

// The splash's companion that plays the burst. The spawner sets the colour after
// activation, so the burst waits for the frame's late update instead of leaving in the
// default colour. Having played it switches itself off until the splash is spawned
// again: the couple of hundred splashes up in a big fight are not called every frame.
class BloodSplashBurst : public engine::Component {
public:
    explicit BloodSplashBurst(BloodSplashBehaviour& splash) : _splash(splash) {}

    void LateUpdate() override;

private:
    BloodSplashBehaviour& _splash;  // on the same object
};

}  // namespace chef
