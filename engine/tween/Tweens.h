#pragma once
// engine/tween: tweens in the manner of the common game tweening libraries —
// value, Transform and path tweens, easing curves, delays, loops, sequences and
// delayed calls — run by the TweenSystem after the LateUpdate hooks.
// Depends on engine/core only; UI properties are added by engine/ui on top of To().
//
//   Tweens::To([this] { return _fill; }, [this](float v) { _fill = v; }, 1.0f, 0.3f)
//       .SetEase(Ease::OutBack).SetDelay(0.2f).SetLoops(2, LoopType::Yoyo).OnComplete(fn);
//   DOScale(transform, 1.1f, 0.5f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo);
//   Tweens::DelayedCall(0.1f, fn, UpdateType::Unscaled);
//
// Every function here needs a running TweenSystem (created by the application
// after the World, or by a test fixture); without one it logs an error and
// returns an inactive handle.

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Tweens {
public:
    // Tweens the value behind a getter/setter pair from its value when the tween
    // starts to `end` in `duration` seconds. The value type is the getter's return
    // type: float, int (rounded when set), Vector2, Vector3 or Color. The getter and
    // the setter are kept until the tween is recycled; lambdas capturing up to two
    // pointers are stored without allocating.
    template <class Getter, class Setter>
    static Tween To(Getter&& getter, Setter&& setter, const std::invoke_result_t<Getter&>& end, float duration) {
        using T = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                      "tweened values are float, int, Vector2, Vector3 or Color");
        return ToValue(std::function<T()>(std::forward<Getter>(getter)),
                       std::function<void(T)>(std::forward<Setter>(setter)), end, duration);
    }

    // The same on a property of an engine object: the object becomes the tween's
    // target (for Kill(target)) and its link (the tween ends when it is destroyed).
    // This is the one-line form for component properties (image colour, fill, alpha).
    template <class Target, class Getter, class Setter>
        requires std::derived_from<Target, Object>
    static Tween To(Target& target, Getter&& getter, Setter&& setter, const std::invoke_result_t<Getter&>& end,
                    float duration) {
        return To(std::forward<Getter>(getter), std::forward<Setter>(setter), end, duration)
            .SetTarget(&target)
            .SetLink(&target);
    }

    static Tween ToValue(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween ToValue(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
    static Tween ToValue(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                         float duration);
    static Tween ToValue(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                         float duration);
    static Tween ToValue(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // An empty sequence to fill with Append, Join, Insert...
    static Sequence CreateSequence();

    // Runs `fn` after `seconds` (as the OnComplete of a tween without a value).
    static Tween DelayedCall(float seconds, std::function<void()> fn, UpdateType update = UpdateType::Normal);

    // Operations on the top-level tweens whose target is `target` (Transform
    // helpers use the Transform; To(target, ...) the object). Return the count.
    // complete = true: each jumps to its end value and runs its OnComplete first.
    static int Kill(const void* target, bool complete = false);
    static int Complete(const void* target);
    static int Pause(const void* target);
    static int Play(const void* target);
    static bool IsTweening(const void* target);
    static int KillAll(bool complete = false);

    // Pool sizes (tweens include delayed calls and the tweens inside sequences).
    static void SetCapacity(int tweens, int sequences);
    static int TweenCapacity();
    static int SequenceCapacity();
    static int TweenCount();
    static int SequenceCount();

    // The ease of new tweens; OutQuad unless changed. Sequences start Linear.
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
    // A factor on the time of every tween.
    static void SetTimeScale(float scale);
    static float TimeScale();
};

}  // namespace engine
