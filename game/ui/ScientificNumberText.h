#pragma once
// A UI text that shows a scientific number and counts it to new values: the component
// that hosts a ScientificNumberAnimator on the label's object and steps it every frame
// with the scaled frame time, starting the frame after a count was asked for. A count
// pauses while the object is inactive and is disposed with it.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/ScientificNumberAnimator.h"

namespace chef {

class ScientificNumberText : public engine::Component {
public:
    // The label is the Text on the same object unless one is given.
    explicit ScientificNumberText(ScientificFloat value = ScientificFloat::Zero, ScientificFloatFormatter formatter = {},
                                  engine::Text* label = nullptr);

    ScientificNumberAnimator& Animator() { return *_animator; }
    ScientificFloat GetValue() const { return _animator ? _animator->GetValue() : _initial; }
    void SetFormat(ScientificFloatFormatter formatter);
    void UpdateValue(ScientificFloat to, float timer, std::function<void()> onComplete = {});

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _label;
    ScientificFloat _initial;
    ScientificFloatFormatter _formatter;
    std::unique_ptr<ScientificNumberAnimator> _animator;
    long long _startFrame = -1;
};

}  // namespace chef
