/*
 * Moves a displayed number to its target in linear steps, rewriting the label through a callback
 * after each one. UpdateValue fixes the difference and the duration, Advance adds the share of the
 * difference that the elapsed time earns, and Finish lands on the exact target and raises
 * UpdateComplete. A duration of 0 or less goes straight to Finish, so the division in Advance does
 * not meet it.
 */
#include "game/ui/ScientificNumberAnimator.h"

#include <utility>

namespace chef {

const ScientificFloatFormatter& ScientificNumberAnimator::DefaultFormatter() {
    static const ScientificFloatFormatter formatter = [](const ScientificFloat& value) {
        return Extensions::Beautify(value, 2);
    };
    return formatter;
}

ScientificNumberAnimator::ScientificNumberAnimator(TextSetter setText, ScientificFloat value,
                                                   ScientificFloatFormatter formatter)
    : SetText(std::move(setText)), Value(value) {
    SetFormat(std::move(formatter));
}

void ScientificNumberAnimator::SetFormat(ScientificFloatFormatter formatter) {
    _formatter = formatter ? std::move(formatter) : DefaultFormatter();
    Show();
}

void ScientificNumberAnimator::Show() {
    if (SetText) SetText(_formatter(Value));
}

void ScientificNumberAnimator::UpdateValue(ScientificFloat to, float timer, std::function<void()> onComplete) {
    _difference = to - Value;
    // Subscribed before the possible Finish below, so that a timer of 0 still runs onComplete,
    // within this call.
    UpdateComplete.SubscribeOnce([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
    _target = to;
    _total = timer;
    _remaining = timer;
    _counting = true;
    if (_remaining <= 0) Finish();
}

void ScientificNumberAnimator::Advance(float deltaTime) {
    if (!_counting) return;
    _remaining -= deltaTime;
    // From 100 to 200 over 2 seconds, a step of 0.5 adds 100 * 0.25 and shows 125. A long last
    // frame can overshoot; Finish then sets the target itself.
    Value = Value + _difference * ScientificFloat(deltaTime / _total);
    Show();
    if (_remaining <= 0) Finish();
}

void ScientificNumberAnimator::Finish() {
    // The setters raise PropertyChanged when a part differs, which the plain assignment in Advance
    // does not.
    Value.SetPrefix(_target.Prefix());
    Value.SetPower(_target.Power());
    Show();
    // Forgotten before the event, so that a handler may start the next count.
    _counting = false;
    UpdateComplete.Raise();
}

void ScientificNumberAnimator::Dispose() {
    _counting = false;
    if (UpdateComplete.HasSubscribers()) UpdateComplete.Raise();
}

}  // namespace chef
