#pragma once
// The standard easing curves, as used by the common game tweening libraries.
// Every curve maps 0 to 0 and 1 to 1 exactly; Back, Elastic and Bounce leave
// [0, 1] in between.

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// A curve of one's own: maps normalised time [0, 1] to progress (0 -> 0, 1 -> 1 expected).
using EaseFunction = float (*)(float t);

// How far the Back curves pull past their ends (the customary 10 % overshoot).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress of `ease` at normalised time t (clamped to [0, 1]). `overshoot` is used by the Back curves only.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);
const char* ToString(Ease ease);

}  // namespace engine
