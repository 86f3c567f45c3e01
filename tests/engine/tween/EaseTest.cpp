/*
 * Checks easing curves at known points, at both ends and outside the 0 to 1 range. A table
 * compares single samples with values worked out from the usual formulas, and a loop over the enum
 * then covers the ends of each curve in its range. The last test varies the overshoot argument,
 * which the other tests leave at its default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

}  // namespace

TEST(Ease, CurvesMatchKnownPoints) {
    // This is both the sine and the cosine of 45°, the angle the sine curves reach at t = 0.5.
    const float halfRoot2 = std::sqrt(2.0f) / 2.0f;
    const std::vector<EaseCase> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - halfRoot2},
        {Ease::OutSine, 0.5f, halfRoot2},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1.0f - halfRoot2) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    // Samples are picked so the result is easy to derive: InOutQuad at 0.25 is 2 * 0.25² = 0.125,
    // and OutCirc at 0.4 is √(1 - 0.6²) = 0.8. InBounce at 0.5 mirrors OutBounce, 1 - 0.765625 =
    // 0.234375.
    for (const auto& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-5f) << ToString(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Casting integers back relies on the enumerators being contiguous, with Linear first and
    // InOutBounce last. A curve added after InOutBounce is not covered until this bound moves.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        // Equality is exact on purpose. The bare exponential 2^(10t - 10) gives about 0.001 at t =
        // 0, so a curve that merely comes close to its ends fails here.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << ToString(ease) << " clamps before the start";
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << ToString(ease) << " clamps after the end";
        EXPECT_STRNE(ToString(ease), "Unknown");
    }
}

TEST(Ease, OvershootShapesTheBackCurves) {
    // Without overshoot the Back curves are the cubic ones.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0.0f), EvaluateEase(Ease::OutCubic, 0.5f), 1e-6f);
    // With overshoot s, InBack is t²((s + 1)t - s), which shrinks to t³ when s is 0.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), EvaluateEase(Ease::InCubic, 0.5f), 1e-6f);
    // At the midpoint an overshoot of 3 gives 1.25, against about 1.088 by default.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, 3.0f), EvaluateEase(Ease::OutBack, 0.5f));
}
