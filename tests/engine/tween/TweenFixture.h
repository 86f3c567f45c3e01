#pragma once
// A World on the virtual clock with a running TweenSystem, stepped in frames of
// 1/8 s (exact in binary, so frame times add up without rounding).

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    // A linear tween of `value` to `end` in `duration` seconds.
    engine::Tween Linear(float& value, float end, float duration) {
        return engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }

    engine::World world;
    engine::TweenSystem tweens{world};
};
