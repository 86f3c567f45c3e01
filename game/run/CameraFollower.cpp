/*
 * Once per frame, places the camera at the hero's position plus a fixed offset, after moving the
 * anchor onto him. Without a level or a hero, both stay where they are.
 */
#include "game/run/CameraFollower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/run/LevelBehaviour.h"

namespace chef {

using namespace engine;

void CameraFollower::Awake() { GetTransform().SetRotation(math::Euler(_settings.Pitch, 0, 0)); }

void CameraFollower::LateUpdate() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    if (!hero) return;
    const Vector3 heroPosition = hero->GetTransform().Position();
    if (GameObject* anchor = _heroAnchor.Get()) anchor->GetTransform().SetPosition(heroPosition);
    const Vector3 wanted = heroPosition + _settings.Offset;
    Transform& t = GetTransform();
    if (_target.Get() != hero || _settings.FollowSharpness <= 0) {
        _target.Reset(hero);
        t.SetPosition(wanted);
        return;
    }
    // Frame-rate independent easing toward the wanted place.
    const float k = 1.0f - std::exp(-_settings.FollowSharpness * Time::DeltaTime());
    // At sharpness 8 and a frame of 1/60 s, k is about 0.125, so an eighth of the gap closes; k
    // never exceeds 1, so the camera cannot overshoot.
    t.SetPosition(t.Position() + (wanted - t.Position()) * k);
}

}  // namespace chef
