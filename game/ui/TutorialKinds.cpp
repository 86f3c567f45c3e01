/*
 * Builds the endless hand loops on top of TutorialBase::Animate, which shows the hint and sets up
 * the wait for its end. With a hand to move, Animate drops an old gesture subscription, subscribes
 * again when gestures are available, and replaces the loop. When the gesture comes, the handler
 * unsubscribes and calls OnFinish, and the base then hides the hint. Handlers hold a Ref and check
 * it, because the event can outlive the hint.
 */
#include "game/ui/TutorialKinds.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace chef {

using namespace engine;

void TapTutorial::Animate(std::function<void()> onComplete, std::string text, float speedMultiplier) {
    TutorialBase::Animate(std::move(onComplete), std::move(text), 1);
    RectTransform* hand = HandImage.Get();
    if (!hand) return;
    Transform& t = hand->GetTransform();
    // The pulse target below is taken from the current scale, so a replay has to start from the
    // full one; a hand left at 0.8 would otherwise pulse towards 0.64.
    t.SetLocalScale(_initialScale);
    UnsubscribeGesture();
    if (TutorialGestures::Available() && TutorialGestures::PointerDown) {
        _gestureHandle = TutorialGestures::PointerDown->Subscribe([self = Ref<TapTutorial>(this)](Vector2) {
            TapTutorial* hint = self.Get();
            if (!hint) return;
            hint->UnsubscribeGesture();
            hint->OnFinish();
            if (RectTransform* h = hint->HandImage.Get())
                h->GetTransform().SetLocalScale(hint->_initialScale);
        });
    }
    // Zero or a negative speed falls back to 1, which keeps the division below valid. At speed 1
    // the hand goes from 1 to 0.8 in 0.6 s and back in another 0.6 s; at speed 2 each way takes
    // 0.3 s.
    const float speed = speedMultiplier > 0 ? speedMultiplier : 1;
    _loop.Kill();
    _loop = DOScale(t, t.LocalScale() * kPulseScale, kPulseTime / speed)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
}

DragTutorial::DragTutorial(const Parts& parts, std::vector<RectTransform*> pathTransforms)
    : TutorialBase(parts) {
    for (RectTransform* point : pathTransforms) _pathTransforms.emplace_back(point);
}

void DragTutorial::Animate(std::function<void()> onComplete, std::string text, float /*speedMultiplier*/) {
    TutorialBase::Animate(std::move(onComplete), std::move(text), 1);
    // The points were hidden with the hint until now: lay them out before reading them.
    Canvas::ForceUpdateCanvases();
    RectTransform* hand = HandImage.Get();
    std::vector<Vector3> path;
    for (auto& ref : _pathTransforms)
        if (RectTransform* point = ref.Get()) path.push_back(point->GetTransform().Position());
    if (hand && !path.empty()) hand->GetTransform().SetPosition(path.front());
    UnsubscribeGesture();
    // Subscribed before the path check below, so the gesture ends the hint even when there is
    // nothing to animate.
    if (TutorialGestures::Available() && TutorialGestures::DragBegin) {
        _gestureHandle = TutorialGestures::DragBegin->Subscribe([self = Ref<DragTutorial>(this)](Vector3) {
            if (DragTutorial* hint = self.Get()) {
                hint->UnsubscribeGesture();
                hint->OnFinish();
            }
        });
    }
    _loop.Kill();
    // With a single point the hand just rests on it; a path needs two.
    if (!hand || path.size() < 2) return;
    // Straight segments in full 3D, restarting from the first point.
    _loop = DOPath(hand->GetTransform(), path, kPathTime, PathType::Linear)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart);
}

HoldTutorial::HoldTutorial(const Parts& parts, RectTransform* holdPointTransform)
    : TutorialBase(parts), holdPoint(holdPointTransform) {}

void HoldTutorial::Animate(std::function<void()> onComplete, std::string text, float speedMultiplier) {
    TutorialBase::Animate(std::move(onComplete), std::move(text), 1);
    RectTransform* hand = HandImage.Get();
    if (!hand) return;
    Transform& handT = hand->GetTransform();
    handT.SetLocalScale(_initialScale);
    UnsubscribeGesture();
    if (TutorialGestures::Available() && TutorialGestures::PointerDown) {
        _gestureHandle = TutorialGestures::PointerDown->Subscribe([self = Ref<HoldTutorial>(this)](Vector2) {
            HoldTutorial* hint = self.Get();
            if (!hint) return;
            hint->UnsubscribeGesture();
            hint->OnFinish();
            if (RectTransform* h = hint->HandImage.Get())
                h->GetTransform().SetLocalScale(hint->_initialScale);
        });
    }
    // A factor for the durations: speed 2 gives 0.5. The hold pause is not multiplied by it.
    const float d = 1.0f / (speedMultiplier > 0 ? speedMultiplier : 1);
    _loop.Kill();
    Sequence loop = Tweens::CreateSequence();
    loop.Append(DOScale(handT, _initialScale * kPressScale, kStepTime * d).SetEase(Ease::Linear));
    // At speed 1 a round is 0.9 s of press, 0.9 s of marker growth, 0.5 s of pause and 0.6 s of
    // release, 2.9 s in all.
    if (RectTransform* marker = holdPoint.Get()) {
        Transform& markerT = marker->GetTransform();
        loop.Append(DOScale(markerT, _initialScale * kMarkerScale, kStepTime * d).SetEase(Ease::Linear));
        loop.AppendInterval(kHoldPause);
        loop.Append(DOScale(handT, _initialScale, kReleaseTime * d).SetEase(Ease::Linear));
        // Join runs this alongside the hand's release, so both are back at the initial scale when
        // the loop restarts.
        loop.Join(DOScale(markerT, _initialScale, kReleaseTime * d).SetEase(Ease::Linear));
    } else {
        // The wait also covers the marker step, 0.9 + 0.5 s at speed 1, so the round still lasts
        // 2.9 s.
        loop.AppendInterval(kStepTime * d + kHoldPause);
        loop.Append(DOScale(handT, _initialScale, kReleaseTime * d).SetEase(Ease::Linear));
    }
    loop.SetLoops(-1, LoopType::Restart);
    _loop = loop;
}

}  // namespace chef
