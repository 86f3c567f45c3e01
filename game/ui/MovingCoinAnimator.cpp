/*
 * Runs a burst of coins as two chained tweens per coin: a scatter in local space, then a flight to
 * the target in world space. Move resets the coins, swaps the callbacks and starts the scatters;
 * each finished scatter starts its flight, and each finished flight calls Arrived, which hides the
 * coin and raises the events by index. The tween callbacks hold Refs and check them, so a
 * destroyed animator or coin just ends its chain.
 */
#include "game/ui/MovingCoinAnimator.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

MovingCoinAnimator::MovingCoinAnimator() : MovingCoinAnimator(Parts{}) {}

MovingCoinAnimator::MovingCoinAnimator(const Parts& parts) : _targetPosition(parts.targetPosition) {
    for (GameObject* coin : parts.coins) _coins.emplace_back(coin);
}

void MovingCoinAnimator::Start() {
    // A burst launched before the first frame keeps its coins.
    if (_moved) return;
    for (auto& coin : _coins)
        if (GameObject* c = coin.Get()) c->SetActive(false);
}

void MovingCoinAnimator::Move(std::function<void()> onFirstCoinCollected,
                              std::function<void()> onLastCoinCollected) {
    _moved = true;
    for (auto& coin : _coins) {
        if (GameObject* c = coin.Get()) {
            // The coins of a burst still in the air stop where they are.
            Tweens::Kill(&c->GetTransform());
            // The flight before left the coin at the target, so it has to be brought back to the
            // animator's origin.
            c->GetTransform().SetLocalPosition({0, 0, 0});
            c->GetTransform().SetLocalScale(1.0f);
        }
    }
    if (RectTransform* start = _initialTransform.Get())
        GetTransform().SetPosition(start->GetTransform().Position());

    // Callbacks stay subscribed after a burst, so without the clearing they would run again with
    // this one.
    _firstCoinCollected.Clear();
    _lastCoinCollected.Clear();
    if (onFirstCoinCollected) _firstCoinCollected.Subscribe(std::move(onFirstCoinCollected));
    if (onLastCoinCollected) _lastCoinCollected.Subscribe(std::move(onLastCoinCollected));

    if (_coins.empty()) {
        // Nothing flies: the reward still arrives and the panel still completes.
        _firstCoinCollected.Raise();
        _lastCoinCollected.Raise();
        return;
    }
    const Ref<MovingCoinAnimator> self(this);
    for (std::size_t i = 0; i < _coins.size(); ++i) {
        GameObject* coin = _coins[i].Get();
        if (!coin) continue;
        // The upper bound is exclusive: Range(-150, 150) gives -150 to 149.
        const float dx = static_cast<float>(Random::Range(kScatterMin, kScatterMax + 1));
        const float dy = static_cast<float>(Random::Range(kScatterMin, kScatterMax + 1));
        coin->SetActive(true);
        Transform& t = coin->GetTransform();
        // The staggered delay spaces the landings. With 10 coins the last waits 0.5 s, scatters
        // 0.5 s, pauses 0.2 s and flies 1 s, landing at 2.2 s.
        DOLocalMove(t, {dx, dy, 0}, kScatterTime)
            .SetDelay(kLaunchInterval * static_cast<float>(i + 1))
            .OnComplete([self, i, coinRef = Ref<GameObject>(coin)] {
                MovingCoinAnimator* animator = self.Get();
                GameObject* c = coinRef.Get();
                if (!animator || !c) return;
                animator->duration = kFlightTime;
                // The target is read when the scatter ends, so a move of it since the launch
                // counts. With no target set, the offset alone is the destination.
                Vector3 target = animator->TargetPositionOffset;
                if (RectTransform* to = animator->_targetPosition.Get())
                    target += to->GetTransform().Position();
                DOMove(c->GetTransform(), target, kFlightTime)
                    .SetEase(Ease::InSine)
                    .SetDelay(kFlightDelay)
                    .OnComplete([self, i] {
                        if (MovingCoinAnimator* a = self.Get()) a->Arrived(i);
                    });
            });
    }
}

void MovingCoinAnimator::Arrived(std::size_t index) {
    if (GameObject* coin = _coins[index].Get()) {
        coin->SetActive(false);
        Tweens::Kill(&coin->GetTransform());
    }
    // All coins take equally long after their delay, so they land in index order. A single coin
    // raises both events, the first one first.
    if (index == 0) _firstCoinCollected.Raise();
    if (index + 1 == _coins.size()) _lastCoinCollected.Raise();
}

// Moves the target object itself to where `target` is now; later moves of `target` are not
// followed.
void MovingCoinAnimator::SetTargetPosition(const Transform& target) {
    if (RectTransform* to = _targetPosition.Get()) to->GetTransform().SetPosition(target.Position());
}

}  // namespace chef
