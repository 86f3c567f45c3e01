/*
 * Hosts the counting logic on a scene object: Awake builds the animator, UpdateValue starts a
 * count and notes the frame, and Update feeds it frame time. Until Awake has run there is no
 * animator, so SetFormat and UpdateValue have no effect.
 */
#include "game/ui/ScientificNumberText.h"

#include "engine/core/Time.h"

namespace chef {

using namespace engine;

ScientificNumberText::ScientificNumberText(ScientificFloat value, ScientificFloatFormatter formatter, Text* label)
    : _label(label), _initial(value), _formatter(std::move(formatter)) {}

void ScientificNumberText::Awake() {
    if (!_label) _label.Reset(GetGameObject().GetComponent<Text>());
    _animator = std::make_unique<ScientificNumberAnimator>(
        [label = _label](const std::string& text) {
            // Looked up at each write, so a label that is gone is skipped.
            if (Text* t = label.Get()) t->SetText(text);
        },
        _initial, std::move(_formatter));
}

void ScientificNumberText::SetFormat(ScientificFloatFormatter formatter) {
    if (_animator) _animator->SetFormat(std::move(formatter));
}

void ScientificNumberText::UpdateValue(ScientificFloat to, float timer, std::function<void()> onComplete) {
    if (!_animator) return;
    // A count asked for in frame 10 takes its first step in frame 11, even if Update has yet to
    // run in frame 10.
    _startFrame = Time::FrameCount();
    _animator->UpdateValue(to, timer, std::move(onComplete));
}

void ScientificNumberText::Update() {
    // The first step waits one frame, as a routine's first wait would.
    if (!_animator || !_animator->IsCounting() || Time::FrameCount() <= _startFrame) return;
    _animator->Advance(Time::DeltaTime());
}

void ScientificNumberText::OnDestroy() {
    // An onComplete still waiting runs here, with the count cut short of its target.
    if (_animator) _animator->Dispose();
}

}  // namespace chef
