#include "game/combat/CollectibleBase.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/run/LevelBehaviour.h"

namespace chef {

using namespace engine;

void CollectibleBase::Awake() { _initialScale = GetTransform().LocalScale(); }

void CollectibleBase::OnEnable() {
    Collected = false;
    _isFollow = false;
    _isMoveAnimationPlayed = false;
    GetTransform().SetLocalScale(_initialScale);
}

void CollectibleBase::OnDisable() {
    _moveTween.Kill();
    Tweens::Kill(&GetTransform());
}

void CollectibleBase::StartMotion(const Vector3& position) {
    Transform& t = GetTransform();
    t.SetRotation(math::Euler(0.0f, static_cast<float>(Random::Range(0, 360)), 0.0f));
    t.SetPosition(position);
}

void CollectibleBase::Collect(bool withScale, std::function<void()> onComplete) {
    // One collection per pickup: a second touch while it hops, pops or flies does nothing.
    if (_isMoveAnimationPlayed) return;
    _isMoveAnimationPlayed = true;
    Transform& t = GetTransform();
    if (withScale) {
        Sequence pop = Tweens::CreateSequence();
        pop.Append(DOScale(t, kPopScale, kPopSeconds));
        pop.Append(DOScale(t, 0.0f, kPopSeconds));
        // Targeted at the transform, so deactivation kills it with the other tweens.
        pop.SetTarget(&t).SetLink(&GetGameObject());
        // The effect waits in a member: a closure of `this` alone needs no allocation.
        _onCollected = std::move(onComplete);
        pop.OnComplete([this] {
            Collected = true;
            GetGameObject().SetActive(false);
            if (auto grant = std::exchange(_onCollected, nullptr)) grant();
        });
        return;
    }
    _onCollected = std::move(onComplete);
    _moveTween = DOMoveY(t, t.Position().y + kHopHeight, kHopSeconds).OnComplete([this] {
        Collected = true;
        _isFollow = true;
        _moveTween.Kill();
        if (auto grant = std::exchange(_onCollected, nullptr)) grant();
    });
}

void CollectibleBase::Update() {
    Transform& t = GetTransform();
    if (!_isFollow) {
        // What Rotate(Up, degrees, Space::World) does, with the turn of a frame made once
        // rather than by a thousand pickups every frame.
        static const Quaternion spin = math::AngleAxis(kSpinDegrees, math::Up());
        static const Quaternion buffSpin = math::AngleAxis(kBuffSpinDegrees, math::Up());
        t.SetRotation((CollectibleType == Collectible::DistanceBuff ? buffSpin : spin) * t.Rotation());
    }
    if (!Collected || !_isFollow) return;
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    if (!hero) return;
    const Vector3 target = hero->GetTransform().Position() + Vector3{0, kFlightHeight, 0};
    const Vector3 position = math::MoveTowards(t.Position(), target, _speed * Time::DeltaTime());
    t.SetPosition(position);
    if (math::Distance(position, target) < kArrivalDistance) Arrive();
}

void CollectibleBase::Arrive() {
    _isFollow = false;
    Collected = false;
    GameObject* self = &GetGameObject();
    DOScale(GetTransform(), 0.0f, kShrinkSeconds).OnComplete([self] { self->SetActive(false); });
}

}  // namespace chef
