/*
 * Turns a normalised time into an eased progress value through a table of curve functions.
 * EvaluateEase answers the two ends itself, then uses the enum value as an index into kCurves and
 * calls that row's function, while ToString reads the name from the same row. The row order
 * therefore matters, and a compile-time check ties it to the Ease enum. Nothing here keeps state
 * between calls, so a result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;       // one third of a turn per oscillation
// The InOut row feeds it 20t, so one oscillation lasts 4.5 / 20 = 0.225 of the tween, against 3 /
// 10 = 0.3 for the one-sided rows.
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;  // stretched over both halves
constexpr float kBackInOutScale = 1.525f;                 // overshoot scale of the two-sided Back curve

float Pow2(float x) { return std::exp2(x); }

// Four parabolas with the same steepness, each touching 1 where it meets the next. Since n = d *
// d, the first reaches n / (d * d) = 1 at t = 1 / d. The second is centred on 1.5 / d with
// half-width 0.5 / d, so it dips to 0.75 and climbs back by 0.25 to 1. Changing n or d alone
// breaks these joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

using Curve = float (*)(float t, float s);

// The curve's second argument is the overshoot, which only the Back rows read; the rest take it
// unnamed so that all share one pointer type.
struct EaseRow {
    Ease ease;
    const char* name;
    Curve curve;
};

// Indexed by the enum; the static_assert below keeps the two in step.
constexpr std::array kCurves{
    EaseRow{Ease::Linear, "Linear", [](float t, float) { return t; }},
    EaseRow{Ease::InSine, "InSine", [](float t, float) { return 1.0f - std::cos(t * kPi / 2.0f); }},
    EaseRow{Ease::OutSine, "OutSine", [](float t, float) { return std::sin(t * kPi / 2.0f); }},
    EaseRow{Ease::InOutSine, "InOutSine", [](float t, float) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }},
    EaseRow{Ease::InQuad, "InQuad", [](float t, float) { return t * t; }},
    EaseRow{Ease::OutQuad, "OutQuad", [](float t, float) { return 1.0f - (1.0f - t) * (1.0f - t); }},
    EaseRow{Ease::InOutQuad, "InOutQuad",
            [](float t, float) { return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f; }},
    EaseRow{Ease::InCubic, "InCubic", [](float t, float) { return t * t * t; }},
    EaseRow{Ease::OutCubic, "OutCubic", [](float t, float) { return 1.0f - std::pow(1.0f - t, 3.0f); }},
    EaseRow{Ease::InOutCubic, "InOutCubic",
            [](float t, float) { return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f; }},
    EaseRow{Ease::InQuart, "InQuart", [](float t, float) { return t * t * t * t; }},
    EaseRow{Ease::OutQuart, "OutQuart", [](float t, float) { return 1.0f - std::pow(1.0f - t, 4.0f); }},
    EaseRow{Ease::InOutQuart, "InOutQuart",
            [](float t, float) { return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f; }},
    EaseRow{Ease::InQuint, "InQuint", [](float t, float) { return t * t * t * t * t; }},
    EaseRow{Ease::OutQuint, "OutQuint", [](float t, float) { return 1.0f - std::pow(1.0f - t, 5.0f); }},
    EaseRow{Ease::InOutQuint, "InOutQuint",
            [](float t, float) {
                // Both halves give 0.5 at the middle: 16 / 32 on the left, 1 - 1 / 2 on the right.
                return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
            }},
    EaseRow{Ease::InExpo, "InExpo", [](float t, float) { return t <= 0.0f ? 0.0f : Pow2(10.0f * t - 10.0f); }},
    EaseRow{Ease::OutExpo, "OutExpo", [](float t, float) { return t >= 1.0f ? 1.0f : 1.0f - Pow2(-10.0f * t); }},
    EaseRow{Ease::InOutExpo, "InOutExpo",
            [](float t, float) {
                // The exponential never reaches zero: at t = 0 the formula below would give 2^-10
                // / 2, about 0.0005, so the ends are returned outright.
                if (t <= 0.0f) return 0.0f;
                if (t >= 1.0f) return 1.0f;
                return t < 0.5f ? Pow2(20.0f * t - 10.0f) / 2.0f : (2.0f - Pow2(-20.0f * t + 10.0f)) / 2.0f;
            }},
    EaseRow{Ease::InCirc, "InCirc", [](float t, float) { return 1.0f - std::sqrt(1.0f - t * t); }},
    EaseRow{Ease::OutCirc, "OutCirc", [](float t, float) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }},
    EaseRow{Ease::InOutCirc, "InOutCirc",
            [](float t, float) {
                return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                                : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
            }},
    EaseRow{Ease::InElastic, "InElastic",
            [](float t, float) {
                if (t <= 0.0f) return 0.0f;
                if (t >= 1.0f) return 1.0f;
                // The 10.75 shifts the phase so that t = 1 gives -sin(-0.75 * 2 pi / 3) = -sin(-pi
                // / 2) = 1.
                return -Pow2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
            }},
    EaseRow{Ease::OutElastic, "OutElastic",
            [](float t, float) {
                if (t <= 0.0f) return 0.0f;
                if (t >= 1.0f) return 1.0f;
                return Pow2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
            }},
    EaseRow{Ease::InOutElastic, "InOutElastic",
            [](float t, float) {
                if (t <= 0.0f) return 0.0f;
                if (t >= 1.0f) return 1.0f;
                // At t = 0.5 the angle is -1.125 * 2 pi / 4.5 = -pi / 2, so s is -1 and both
                // branches below meet at 0.5.
                float s = std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
                return t < 0.5f ? -(Pow2(20.0f * t - 10.0f) * s) / 2.0f : Pow2(-20.0f * t + 10.0f) * s / 2.0f + 1.0f;
            }},
    EaseRow{Ease::InBack, "InBack", [](float t, float s) { return (s + 1.0f) * t * t * t - s * t * t; }},
    EaseRow{Ease::OutBack, "OutBack",
            [](float t, float s) {
                // u runs from -1 to 0, which makes this InBack mirrored: 1 - InBack(1 - t).
                float u = t - 1.0f;
                return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
            }},
    EaseRow{Ease::InOutBack, "InOutBack",
            [](float t, float s) {
                // With the scaled overshoot c, the halves still join at 0.5 for any s, because c
                // cancels out at t = 0.5.
                float c = s * kBackInOutScale;
                if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
                float u = 2.0f * t - 2.0f;
                return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
            }},
    EaseRow{Ease::InBounce, "InBounce", [](float t, float) { return 1.0f - OutBounce(1.0f - t); }},
    EaseRow{Ease::OutBounce, "OutBounce", [](float t, float) { return OutBounce(t); }},
    EaseRow{Ease::InOutBounce, "InOutBounce",
            [](float t, float) {
                // Each half replays OutBounce at double speed and half height, the first one
                // reversed and flipped.
                return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
            }},
};

constexpr bool RowsMatchEnum() {
    for (std::size_t i = 0; i < kCurves.size(); ++i)
        if (static_cast<std::size_t>(kCurves[i].ease) != i) return false;
    // The loop catches swapped rows but not ones missing from the end; this catches those. An
    // enumerator appended to Ease has to be named here in place of InOutBounce.
    return kCurves.back().ease == Ease::InOutBounce;
}
static_assert(RowsMatchEnum(), "easing table rows must follow the Ease enum");

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot) {
    // Exact ends, so a finished tween lands on its end value whatever the curve's rounding.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    auto i = static_cast<std::size_t>(ease);
    // A value cast from outside the enum falls back to linear progress instead of reading past the
    // table.
    if (i >= kCurves.size()) return t;
    return kCurves[i].curve(t, overshoot);
}

// The returned text is a string literal, so callers may keep the pointer and must not free it.
const char* ToString(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return i < kCurves.size() ? kCurves[i].name : "Unknown";
}

}  // namespace engine
