#pragma once
// The burst of coins on the results panel: the coins scatter from a start point and fly
// into the coin counter, with one callback when the first coin arrives and one when the
// last does. All of it runs on game time: the first coin lands 1.75 s after Move, the
// last 1.7 + 0.05 n s after it (n coins).
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace chef {

class MovingCoinAnimator : public engine::Component {
public:
    static constexpr int kScatterMin = -150;         // canvas units, inclusive
    static constexpr int kScatterMax = 149;          // inclusive
    static constexpr float kScatterTime = 0.5f;      // seconds
    static constexpr float kLaunchInterval = 0.05f;  // seconds between coins
    static constexpr float kFlightDelay = 0.2f;      // seconds
    static constexpr float kFlightTime = 1.0f;       // seconds

    struct Parts {
        std::vector<engine::GameObject*> coins;  // in launch order
        engine::RectTransform* targetPosition = nullptr;
    };

    MovingCoinAnimator();
    explicit MovingCoinAnimator(const Parts& parts);

    // Resets the coins and launches them; a running burst is replaced with its callbacks.
    void Move(std::function<void()> onFirstCoinCollected, std::function<void()> onLastCoinCollected);
    void SetTargetPosition(const engine::Transform& target);
    void SetInitialTransform(engine::RectTransform* rectTransform) { _initialTransform.Reset(rectTransform); }
    float GetDuration() const { return duration; }

    // Added to the target position.
    engine::Vector3 TargetPositionOffset{0, 0, 0};
    std::size_t CoinCount() const { return _coins.size(); }

    void Start() override;

    float duration = 0;

private:
    void Arrived(std::size_t index);

    std::vector<engine::Ref<engine::GameObject>> _coins;
    engine::Ref<engine::RectTransform> _targetPosition;
    engine::Ref<engine::RectTransform> _initialTransform;
    engine::Event<> _firstCoinCollected;
    engine::Event<> _lastCoinCollected;
    bool _moved = false;
};

}  // namespace chef
