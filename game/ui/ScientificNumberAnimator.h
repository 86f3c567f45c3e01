#pragma once
// Counts a scientific number on a text label from its value to a new one over time.
//
// This is the stepping logic only: whoever owns the label calls Advance with each
// frame's scaled delta time, starting the frame after UpdateValue. The component that
// hosts it on a UI text (and stops it with the text's object) comes with the engine's
// UI layer.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/ui/ScientificNumber.h"

namespace chef {

class ScientificNumberAnimator {
public:
    using TextSetter = std::function<void(const std::string&)>;

    // Beautify(value, 2).
    static const ScientificFloatFormatter& DefaultFormatter();

    // Raised when a count finishes, and by Dispose.
    engine::Event<> UpdateComplete;
    // Writes the label's text.
    TextSetter SetText;
    // The number shown.
    ScientificFloat Value;

    // Shows `value` at once with `formatter` (the default one when empty).
    ScientificNumberAnimator(TextSetter setText, ScientificFloat value, ScientificFloatFormatter formatter = {});

    // Stores the formatter (the default one when empty) and rewrites the label.
    void SetFormat(ScientificFloatFormatter formatter);
    const ScientificFloatFormatter& Formatter() const { return _formatter; }
    ScientificFloat GetValue() const { return Value; }

    // Counts from Value to `to` in `timer` seconds, replacing a running count; onComplete
    // runs once when a count ends (a replaced count's onComplete waits for the count that
    // replaced it). A timer of 0 or less jumps to `to` at once.
    void UpdateValue(ScientificFloat to, float timer, std::function<void()> onComplete);
    // One frame of a running count: `deltaTime` scaled seconds.
    void Advance(float deltaTime);
    bool IsCounting() const { return _counting; }

    // Stops a running count and raises UpdateComplete when it has handlers.
    void Dispose();

private:
    void Show();
    void Finish();

    ScientificFloatFormatter _formatter;
    bool _counting = false;
    ScientificFloat _target;
    ScientificFloat _difference;
    float _total = 0;
    float _remaining = 0;
};

}  // namespace chef
