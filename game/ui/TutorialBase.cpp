/*
 * Shows a hint, waits for IsClicked, then hides it and calls back. Animate hands a condition and
 * an action to CoroutineController; OnFinish just sets the flag, so hiding and the callback come
 * when the condition is next found true, not inside OnFinish. The kinds of hint build their loop
 * on top of this and tie OnFinish to a gesture.
 */
#include "game/ui/TutorialBase.h"

#include "engine/tween/Tweens.h"
#include "foundation/CoroutineController.h"

namespace chef {

using namespace engine;

TutorialBase::TutorialBase() : TutorialBase(Parts{}) {}

TutorialBase::TutorialBase(const Parts& parts) : HandImage(parts.handImage), Text(parts.text) {}

void TutorialBase::Animate(std::function<void()> onComplete, std::string text, float speedMultiplier) {
    IsClicked = false;
    GetGameObject().SetActive(true);
    SpeedMultiplier = speedMultiplier;
    // An empty text keeps the line the label already shows.
    if (engine::Text* label = Text.Get(); label && !text.empty()) label->SetText(std::move(text));
    const Ref<TutorialBase> self(this);
    tavlo::CoroutineController::DoAfterCondition(
        [self] {
            TutorialBase* hint = self.Get();
            // A destroyed hint also ends the wait, so onComplete still runs for a caller that
            // depends on it.
            return !hint || hint->IsClicked;
        },
        [self, onComplete = std::move(onComplete)] {
            if (TutorialBase* hint = self.Get()) hint->Hide();
            if (onComplete) onComplete();
        });
}

void TutorialBase::Hide() {
    GetGameObject().SetActive(false);
    _loop.Kill(true);
    if (RectTransform* hand = HandImage.Get()) Tweens::Kill(&hand->GetTransform(), true);
}

void TutorialBase::OnFinish() {
    IsClicked = true;
}

void TutorialBase::UnsubscribeGesture() {
    // Handle ids are unique across events, so asking both is safe.
    if (TutorialGestures::PointerDown)
        TutorialGestures::PointerDown->Unsubscribe(EventHandle{_gestureHandle.id});
    if (TutorialGestures::DragBegin) TutorialGestures::DragBegin->Unsubscribe(EventHandle{_gestureHandle.id});
    _gestureHandle = {};
}

void TutorialBase::OnDestroy() {
    UnsubscribeGesture();
    _loop.Kill();
}

}  // namespace chef
