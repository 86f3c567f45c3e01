#pragma once
// The coin counter bar: shows the persistent coin amount and counts to the new amount
// whenever it changes; shakes when the game reports insufficient funds; can slide to a
// resting place on the left or the right.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace chef {

class BaseStat;

enum class CoinBarPos { None = 0, CoinBarLeft = 1, CoinBarRight = 2 };

class CurrencyElement : public engine::Component {
public:
    static constexpr float kCountTime = 1.0f;      // seconds of game time
    static constexpr double kRememberDelay = 1.0;  // seconds of real time
    static constexpr float kShakeAngle = 5.0f;     // degrees each way
    static constexpr float kShakeTime = 0.1f;      // seconds per swing
    static constexpr int kShakeLoops = 3;
    static constexpr float kSlideDistance = 300.0f;   // canvas units
    static constexpr float kSlideTime = 0.75f;        // seconds
    static constexpr double kSlideSettleDelay = 0.1;  // seconds of real time

    // The game's "insufficient funds" signal (GameController::InsufficientFundOccured).
    // The run cycle sits beside this library, so the program points this at it.
    static inline engine::Event<>* InsufficientFundSource = nullptr;

    struct Parts {
        engine::Text* currencyText = nullptr;
        engine::RectTransform* coinContainer = nullptr;  // the bar that shakes and slides
        engine::RectTransform* tweenLeftParent = nullptr;
        engine::RectTransform* tweenRightParent = nullptr;
    };

    CurrencyElement();
    explicit CurrencyElement(const Parts& parts);

    void ShakeElement();
    void TweenLeftCoinView();
    void TweenRightCoinView();

    // The amount the counter shows when no count runs.
    int CurrentCoin() const { return _currentCoin; }
    CoinBarPos BarPos() const { return _coinBarPos; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnCurrencyChanged();
    void Slide(CoinBarPos side);

    engine::Ref<engine::Text> _currencyText;
    engine::Ref<engine::RectTransform> _coinContainer, _tweenLeftParent, _tweenRightParent;
    CoinBarPos _coinBarPos = CoinBarPos::None;
    int _currentCoin = 0;
    int _counter = 0;
    engine::Tween _countTween;
    std::shared_ptr<BaseStat> _stat;
    engine::EventHandle _changedHandle;
    engine::Event<>* _fundSource = nullptr;
    engine::EventHandle _fundHandle;
};

}  // namespace chef
