#include "game/combat/EnemyBloodSplash.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

void BloodSplashBehaviour::Awake() {
    _particleSystem.Reset(GetComponent<ParticleEmitter>());
    // Added as the splash first wakes, after the emitter: the burst's late update comes
    // after the emitter's, so the burst's first frame of flight is the next one.
    _burst.Reset(GetGameObject().AddComponent<BloodSplashBurst>(*this));
}

void BloodSplashBehaviour::OnEnable() {
    // Switched on now, the burst takes its turn in the late updates right after the
    // emitter, as when it was woken with the splash.
    if (BloodSplashBurst* burst = _burst.Get()) burst->SetEnabled(true);
    // OnDisable kills the call, so it never outlives the splash; a bare pointer keeps
    // the closure small enough to need no allocation.
    _hide = Tweens::DelayedCall(
        kLifetime, [this] { GetGameObject().SetActive(false); }, UpdateType::Unscaled);
}

void BloodSplashBehaviour::OnDisable() {
    _hide.Kill();
    if (ParticleEmitter* p = _particleSystem.Get()) p->Stop();
}

void BloodSplashBurst::LateUpdate() {
    if (ParticleEmitter* p = _splash.ParticleSystem()) {
        p->Clear();
        p->Play();
    }
    SetEnabled(false);
}

}  // namespace chef
