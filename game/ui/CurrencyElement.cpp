/*
 * Keeps a coin text in step with the stored currency amount and moves the bar that holds it. Start
 * reads the amount and subscribes to the currency stat and, if one is set, the insufficient-funds
 * event; OnDestroy removes both. A change starts a count from the remembered amount, which catches
 * up after a delay. Callbacks reach the component through a Ref, so they do nothing once it is
 * gone.
 */
#include "game/ui/CurrencyElement.h"

#include "engine/tween/Tweens.h"
#include "foundation/CoroutineController.h"
#include "game/data/PlayerData.h"
#include "game/ui/KiloFormatter.h"

namespace chef {

using namespace engine;

CurrencyElement::CurrencyElement() : CurrencyElement(Parts{}) {}

CurrencyElement::CurrencyElement(const Parts& parts)
    : _currencyText(parts.currencyText),
      _coinContainer(parts.coinContainer),
      _tweenLeftParent(parts.tweenLeftParent),
      _tweenRightParent(parts.tweenRightParent) {}

void CurrencyElement::Start() {
    _currentCoin = PlayerData::Instance().CurrencyAmount();
    if (Text* text = _currencyText.Get()) text->SetText(KiloFormatter::KiloFormat(_currentCoin));
    // Held, so the subscription can be removed even after the store swapped the stat.
    _stat = PlayerData::Stats().At(StatKeys::CurrencyAmount);
    _changedHandle = _stat->Changed.Subscribe([self = Ref<CurrencyElement>(this)] {
        if (CurrencyElement* bar = self.Get()) bar->OnCurrencyChanged();
    });
    // The source is copied, so OnDestroy unsubscribes from the same event even if the static
    // pointer is changed in between. A source set after Start is not picked up.
    if ((_fundSource = InsufficientFundSource))
        _fundHandle = _fundSource->Subscribe([self = Ref<CurrencyElement>(this)] {
            if (CurrencyElement* bar = self.Get()) bar->ShakeElement();
        });
}

void CurrencyElement::OnDestroy() {
    if (_stat) _stat->Changed.Unsubscribe(_changedHandle);
    _stat.reset();
    if (_fundSource) _fundSource->Unsubscribe(_fundHandle);
    _fundSource = nullptr;
}

void CurrencyElement::OnCurrencyChanged() {
    const int target = PlayerData::Instance().CurrencyAmount();
    // A count still running is replaced; the new one starts from the remembered amount.
    _countTween.Kill();
    // The remembered amount lags behind by the delay below. If 100 becomes 150 and half a second
    // later 170, the second count starts again from 100 and runs to 170.
    _counter = _currentCoin;
    if (Text* text = _currencyText.Get()) {
        _countTween = Tweens::To(
            *text, [this] { return _counter; },
            [this, text](int v) {
                _counter = v;
                text->SetText(KiloFormatter::KiloFormat(v));
            },
            target, kCountTime);
    }
    // The amount is read when the delay ends, not captured now, so overlapping changes settle on
    // the latest one.
    tavlo::CoroutineController::DoAfterGivenTime(
        kRememberDelay,
        [self = Ref<CurrencyElement>(this)] {
            if (CurrencyElement* bar = self.Get())
                bar->_currentCoin = PlayerData::Instance().CurrencyAmount();
        },
        {}, false, true);
}

void CurrencyElement::ShakeElement() {
    RectTransform* bar = _coinContainer.Get();
    if (!bar) return;
    Transform& t = bar->GetTransform();
    // Running tweens on the bar are ended first, so that repeated signals do not leave two shakes
    // driving one rotation.
    Tweens::Kill(&t, true);
    t.SetLocalEulerAngles({0, 0, kShakeAngle});
    // Each of the three loops jumps back to +5 degrees and swings to -5, about 0.3 seconds in all.
    // The bar would stay tilted at -5 without the reset on completion.
    DOLocalRotate(t, {0, 0, -kShakeAngle}, kShakeTime)
        .SetLoops(kShakeLoops, LoopType::Restart)
        .OnComplete([self = Ref<RectTransform>(bar)] {
            if (RectTransform* b = self.Get()) b->GetTransform().SetLocalEulerAngles({0, 0, 0});
        });
}

void CurrencyElement::TweenLeftCoinView() {
    Slide(CoinBarPos::CoinBarLeft);
}
void CurrencyElement::TweenRightCoinView() {
    Slide(CoinBarPos::CoinBarRight);
}

// Asking for the side the bar is already on does nothing, so the offset is not added twice. The
// move is relative: from x 0, left leads to -300.
void CurrencyElement::Slide(CoinBarPos side) {
    RectTransform* bar = _coinContainer.Get();
    if (_coinBarPos == side || !bar) return;
    _coinBarPos = side;
    const bool left = side == CoinBarPos::CoinBarLeft;
    Transform& t = bar->GetTransform();
    const float x = t.LocalPosition().x + (left ? -kSlideDistance : kSlideDistance);
    Ref<RectTransform> rest(left ? _tweenLeftParent.Get() : _tweenRightParent.Get());
    DOLocalMoveX(t, x, kSlideTime)
        .SetEase(left ? Ease::OutBack : Ease::InBack)
        .SetSnapping(true)
        .OnComplete([barRef = Ref<RectTransform>(bar), rest] {
            // The relative slide only gets the bar near its place; the marker's world position
            // then fixes it exactly. Without a marker the bar stays where the slide ended.
            tavlo::CoroutineController::DoAfterGivenTime(
                kSlideSettleDelay,
                [barRef, rest] {
                    RectTransform* b = barRef.Get();
                    RectTransform* r = rest.Get();
                    if (b && r) b->GetTransform().SetPosition(r->GetTransform().Position());
                },
                {}, false, true);
        });
}

}  // namespace chef
