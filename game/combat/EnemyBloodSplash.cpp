#include "game/combat/EnemyBloodSplash.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

void BloodSplashBehaviour::Awake() { _particleSystem.Reset(GetComponent<ParticleEmitter>()); }

void BloodSplashBehaviour::OnEnable() {
    _playPending = true;
    // OnDisable kills the call, so it never outlives the splash; a bare pointer keeps
    // the closure small enough to need no allocation.
    _hide = Tweens::DelayedCall(
        kLifetime, [this] { GetGameObject().SetActive(false); }, UpdateType::Unscaled);
}

void BloodSplashBehaviour::LateUpdate() {
    if (!_playPending) return;
    _playPending = false;
    if (ParticleEmitter* p = _particleSystem.Get()) {
        p->Clear();
        p->Play();
    }
}

void BloodSplashBehaviour::OnDisable() {
    _playPending = false;
    _hide.Kill();
    if (ParticleEmitter* p = _particleSystem.Get()) p->Stop();
}

}  // namespace chef
