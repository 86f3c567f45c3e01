#pragma once
// On-screen hand animations that show the player what to do: tap, drag along a path,
// or press and hold. A hint loops its animation until the player makes the gesture (the
// touch catcher's events) or it is stopped, then hides itself and calls back.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace chef {

enum class TutorialType { Tap = 0, Drag = 1, Hold = 2, Swipe = 3 };

// The gestures the hints wait for: the touch catcher's events (InputController's
// PointerDown and DragBegin). The combat library owns them, so the program points these
// at them; while Exists answers false (or nothing is set) a hint waits only for OnFinish.
struct TutorialGestures {
    static inline engine::Event<engine::Vector2>* PointerDown = nullptr;
    static inline engine::Event<engine::Vector3>* DragBegin = nullptr;
    static inline std::function<bool()> Exists;

    static bool Available() { return Exists && Exists(); }
};

class TutorialBase : public engine::Component {
public:
    struct Parts {
        engine::RectTransform* handImage = nullptr;
        engine::Text* text = nullptr;  // optional instruction line
    };

    TutorialBase();
    explicit TutorialBase(const Parts& parts);

    engine::Ref<engine::RectTransform> HandImage;
    engine::Ref<engine::Text> Text;
    float SpeedMultiplier = 1;
    // True once the gesture was made or the hint was stopped.
    bool IsClicked = false;

    // Shows the hint and loops it until OnFinish; onComplete runs once it has hidden.
    virtual void Animate(std::function<void()> onComplete, std::string text, float speedMultiplier);
    virtual void OnFinish();

    void OnDestroy() override;

protected:
    // The loop of this hint's hand (and marker); stopped and completed when it ends.
    engine::Tween _loop;
    engine::EventHandle _gestureHandle;

    void UnsubscribeGesture();

private:
    void Hide();
};

}  // namespace chef
