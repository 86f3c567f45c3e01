/*
 * Exercises the tween engine with value tweens on local variables: timing, easing, loops,
 * callbacks, handles, clocks, capacity and delayed calls. A tween reads its start through a getter
 * and applies each value through a setter, and the lambdas capture the locals by reference, so a
 * local has to outlive the steps that drive it. Time moves only when a test steps the world, by
 * 1/8 s a frame unless it passes another length. The tests look at the driven value, the callback
 * counters and the Tween handle together. The last test builds its own World to run without a
 * TweenSystem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {
class TweenTest : public TweenFixture {};
}  // namespace

TEST_F(TweenTest, ValueTweenInterpolatesAndLandsExactlyOnItsEnd) {
    float x = 0;
    int completed = 0;
    Tween t = Linear(x, 10, 1).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(x, 0) << "nothing moves before the first frame";
    Step(4);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
    Step(4);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive()) << "auto-kill recycles a finished tween";
    // More frames after the end must not run OnComplete again.
    Step(4);
    EXPECT_EQ(completed, 1);

    // Awkward numbers and an overshooting curve still end on the exact value.
    float y = 0.1f;
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 0.7f, 0.3f).SetEase(Ease::OutBack);
    // The tween needs about 18 of these 30 frames. Neither 0.3 nor 1/60 is exact in binary, so
    // 0.7f is met exactly only if the end value itself is applied rather than a computed one.
    world.StepFrames(30, 1.0 / 60.0);
    EXPECT_EQ(y, 0.7f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    float x = 0;
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
    Step(4);
    // OutQuad is 1 - (1 - t)^2, so at half time it gives 0.75, and 7.5 of 10.
    EXPECT_FLOAT_EQ(x, 7.5f);
}

TEST_F(TweenTest, TypedValueTweens) {
    Vector2 v2{0, 0};
    Vector3 v3{0, 0, 0};
    Color c = Color::Black();
    int n = 0;
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, -4}, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{1, 2, 3}, 1).SetEase(Ease::Linear);
    // Red rises from 0 to 1 while alpha falls from 1 to 0, so both are 0.5 halfway; alpha has to
    // be interpolated like the other channels.
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::White().WithAlpha(0), 1).SetEase(Ease::Linear);
    Tweens::To([&] { return n; }, [&](int v) { n = v; }, 10, 1).SetEase(Ease::Linear);
    Step(1);
    EXPECT_EQ(n, 1) << "1.25 rounds to 1";
    Step(3);
    EXPECT_FLOAT_EQ(v2.x, 1);
    EXPECT_FLOAT_EQ(v2.y, -2);
    EXPECT_FLOAT_EQ(v3.z, 1.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_EQ(n, 5);
    Step(4);
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(c, Color::White().WithAlpha(0));
    EXPECT_EQ(n, 10);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    float x = 0;
    int started = 0;
    Tween t = Linear(x, 10, 1).SetDelay(0.5f).OnStart([&] { ++started; });
    Step(2);
    x = 6;  // moved by someone else during the delay
    // The fourth frame uses up the 0.5 s delay exactly. The tween starts in it and reads 6 as its
    // start, but no tween time has passed yet, so the value does not move.
    Step(2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(x, 6) << "the tween starts from the value it finds";
    EXPECT_FLOAT_EQ(t.Elapsed(), 0);
    EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
    // Half of the way from 6 to 10 is 8. Had the start been read at creation, it would be 5.
    Step(4);
    EXPECT_FLOAT_EQ(x, 8);
    Step(4);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, LoopTypes) {
    struct Row {
        LoopType type;
        // Value after 1.25 s, a quarter into the second loop. Restart runs 0 to 10 again and gives
        // 2.5, Yoyo comes back from 10 and gives 7.5, Incremental goes on from 10 and gives 12.5.
        float atOneAndAQuarter;
        float atEnd;
    };
    for (const Row& row : {Row{LoopType::Restart, 2.5f, 10}, Row{LoopType::Yoyo, 7.5f, 0},
                           Row{LoopType::Incremental, 12.5f, 20}}) {
        float x = 0;
        int steps = 0;
        int completed = 0;
        Tween t = Linear(x, 10, 1).SetLoops(2, row.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completed;
        });
        // The plain call counts both loops; passing false gives the length of one. Elapsed(false)
        // below likewise gives the time within the current loop, 1.25 - 1 = 0.25.
        EXPECT_FLOAT_EQ(t.Duration(), 2);
        EXPECT_FLOAT_EQ(t.Duration(false), 1);
        Step(10);
        EXPECT_FLOAT_EQ(x, row.atOneAndAQuarter) << static_cast<int>(row.type);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(t.CompletedLoops(), 1);
        EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
        Step(6);
        EXPECT_EQ(x, row.atEnd) << static_cast<int>(row.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilledAndKillWithCompletionEndsTheLoop) {
    float x = 0;
    int steps = 0;
    int completed = 0;
    Tween t = Linear(x, 10, 1).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completed; });
    EXPECT_TRUE(std::isinf(t.Duration()));
    // 10.5 s are 84 frames: ten finished loops, then half of the eleventh, which leaves the value
    // at 5.
    StepSeconds(10.5);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 10);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f) << "an endless tween reports progress within its loop";
    // An endless tween has no last loop to jump to, so completion takes it to the end of the loop,
    // 10.
    t.Kill(true);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    for (bool complete : {false, true}) {
        float x = 0;
        int completed = 0;
        int killed = 0;
        Tween t = Linear(x, 10, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
        Step(4);
        t.Kill(complete);
        EXPECT_EQ(x, complete ? 10 : 5);
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_EQ(killed, 1);
        EXPECT_FALSE(t.IsActive());
        Step(8);
        EXPECT_EQ(x, complete ? 10 : 5) << "a killed tween no longer moves";
        // The handle is already inactive here, so even a kill with completion must not move the
        // value or run a callback.
        t.Kill(true);
        EXPECT_EQ(completed, complete ? 1 : 0) << "killing twice does nothing";
        EXPECT_EQ(killed, 1);
    }
}

TEST_F(TweenTest, CallbacksRunInOrder) {
    float x = 0;
    std::vector<std::string> trace;
    // Two loops of 0.25 s take two frames each, so the tween is over after four; the fifth frame
    // shows that nothing follows the kill. OnStart runs once, not for each loop, and in the frame
    // that ends a loop the update comes before the step.
    Linear(x, 1, 0.25f)
        .SetLoops(2)
        .OnStart([&] { trace.push_back("start"); })
        .OnUpdate([&] { trace.push_back("update"); })
        .OnStepComplete([&] { trace.push_back("step"); })
        .OnComplete([&] { trace.push_back("complete"); })
        .OnKill([&] { trace.push_back("kill"); });
    Step(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                               "complete", "kill"}));
}

TEST_F(TweenTest, KillingATweenFromItsOwnCallbacksIsSafe) {
    float x = 0;
    int updates = 0;
    int killed = 0;
    // Declared before the tween is made, because the callback captures the handle by reference. It
    // holds the new tween by the time a step runs the callback.
    Tween a;
    a = Linear(x, 10, 1).OnUpdate([&] {
        ++updates;
        a.Kill();
    });
    a.OnKill([&] { ++killed; });
    Step(3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(killed, 1);
    // The kill leaves the value of the first frame, 10 * 0.125 = 1.25.
    EXPECT_FLOAT_EQ(x, 1.25f);

    // Completing from OnUpdate runs OnComplete once and stops there.
    float y = 0;
    int completed = 0;
    Tween b;
    b = Linear(y, 10, 1).OnUpdate([&] { b.Kill(true); }).OnComplete([&] { ++completed; });
    Step(3);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(b.IsActive());

    // Killing from OnComplete, and replacing one's own callback while it runs.
    float z = 0;
    int kills = 0;
    Tween c;
    // Without auto-kill the tween stays alive after completing, so the single OnKill has to come
    // from the Kill() in the callback.
    c = Linear(z, 1, 0.25f).SetAutoKill(false).OnKill([&] { ++kills; });
    c.OnComplete([&] {
        // This replaces the very function that is running, which goes on to use its captured
        // handle on the next statement. The system has to keep the running callback alive until it
        // returns.
        c.OnComplete([] {});
        c.Kill();
    });
    Step(3);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, CompletionCallbacksCanStartTheNextTween) {
    float x = 0;
    bool second = false;
    Linear(x, 1, 0.25f).OnComplete([&] { Linear(x, 3, 0.25f).OnComplete([&] { second = true; }); });
    Step(2);
    EXPECT_EQ(x, 1);
    // One of the follow-up's two frames has run, so it is halfway from 1 to 3.
    Step(1);
    EXPECT_FLOAT_EQ(x, 2) << "the follow-up starts with the next frame, from where the first ended";
    Step(1);
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(second);
}

TEST_F(TweenTest, StaleHandleIsANoOp) {
    float x = 0;
    float y = 0;
    Tween old = Linear(x, 1, 0.25f);
    Step(2);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = Linear(y, 10, 1);
    // Both handles carry the same slot index, so comparing them and rejecting the old one must
    // rest on more than the index.
    ASSERT_EQ(fresh.Id().index, old.Id().index) << "the slot is recycled";
    old.Kill(true);
    old.Pause();
    // The setters return something to chain on even for a stale handle, and none of them may reach
    // the tween now in the slot.
    old.SetLoops(5).SetDelay(3).OnComplete([] { FAIL() << "a stale handle reached a new tween"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Elapsed(), 0);
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh.IsPlaying());
    Step(4);
    EXPECT_FLOAT_EQ(y, 5);

    // A default-constructed handle refers to no tween. It tests false and accepts calls without
    // effect.
    Tween none;
    EXPECT_FALSE(none);
    none.Kill();
    none.Restart();
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    float scaled = 0;
    float unscaled = 0;
    float ignoring = 0;
    bool called = false;
    Linear(scaled, 10, 1);
    Linear(unscaled, 10, 1).SetUpdate(UpdateType::Unscaled);
    Linear(ignoring, 10, 1).SetIgnoreTimeScale(true);
    Tweens::DelayedCall(0.5f, [&] { called = true; }, UpdateType::Unscaled);
    // With game time stopped, the next four frames advance the unscaled tweens and the delayed
    // call by 0.5 s and leave the scaled tween at its start.
    Time::SetTimeScale(0);
    Step(4);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 5);
    EXPECT_FLOAT_EQ(ignoring, 5);
    EXPECT_TRUE(called);
    // At half speed four frames give the scaled tween 0.25 s, so it reaches 2.5, while the
    // unscaled one finishes its full second.
    Time::SetTimeScale(0.5f);
    Step(4);
    EXPECT_FLOAT_EQ(scaled, 2.5f);
    EXPECT_EQ(unscaled, 10);
}

TEST_F(TweenTest, TweenAndGlobalTimeScales) {
    float fast = 0;
    float normal = 0;
    // Two frames are 0.25 s; at double speed the tween gets 0.5 s and reaches 5.
    Linear(fast, 10, 1).SetTimeScale(2);
    Linear(normal, 10, 1);
    Step(2);
    EXPECT_FLOAT_EQ(fast, 5);
    EXPECT_FLOAT_EQ(normal, 2.5f);
    // The global scale stops tweens whose own scale is still 1.
    Tweens::SetTimeScale(0);
    Step(2);
    EXPECT_FLOAT_EQ(normal, 2.5f);
    EXPECT_FLOAT_EQ(Tweens::TimeScale(), 0);
}

TEST_F(TweenTest, SnappingRoundsEveryAppliedValue) {
    float x = 0;
    Linear(x, 10, 1).SetSnapping();
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Step();
        seen.push_back(x);
    }
    // The unrounded values are 1.25, 2.5, 3.75, 5, 6.25, 7.5, 8.75 and 10. The halves go up, 2.5
    // to 3 and 7.5 to 8, and the rounding does not feed back into later frames.
    EXPECT_EQ(seen, (std::vector<float>{1, 3, 4, 5, 6, 8, 9, 10}));
}

TEST_F(TweenTest, FromAndRelative) {
    float x = 10;
    // From() turns the tween round: it runs from the given 0 to the 10 it found.
    Linear(x, 0, 1).From();
    EXPECT_EQ(x, 0) << "From() shows the start at once";
    Step(4);
    EXPECT_FLOAT_EQ(x, 5);
    Step(4);
    EXPECT_EQ(x, 10);

    float y = 5;
    Linear(y, 3, 1).SetRelative();
    Step(8);
    EXPECT_EQ(y, 8);

    float z = 5;
    // The relative form offsets the start: 5 - 2 = 3, and the tween returns to 5.
    Linear(z, -2, 1).From(true);
    EXPECT_EQ(z, 3);
    Step(8);
    EXPECT_EQ(z, 5);
}

TEST_F(TweenTest, ReusableTweenRestartsRewindsAndSeeks) {
    float x = 0;
    int completed = 0;
    // Auto-kill is off so that the handle stays usable after completion; Restart, Rewind and Goto
    // below depend on that.
    Tween t = Linear(x, 10, 1).SetAutoKill(false).OnComplete([&] { ++completed; });
    Step(8);
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());

    t.Restart();
    EXPECT_EQ(x, 0);
    Step(4);
    EXPECT_FLOAT_EQ(x, 5);

    t.Rewind();
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(t.IsPlaying());
    Step(4);
    EXPECT_EQ(x, 0) << "rewinding pauses";

    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(2);
    EXPECT_EQ(x, 10);
    // One completion from the first run and one from this one. The restarted run in between was
    // rewound halfway and never completed.
    EXPECT_EQ(completed, 2);

    // Passing true makes the tween play on from the new position, even though it had completed.
    // Toggling then pauses it, so the value stays at 2.5.
    t.Goto(0.25f, true);
    EXPECT_TRUE(t.IsPlaying());
    t.TogglePause();
    Step(2);
    EXPECT_FLOAT_EQ(x, 2.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartWithDelayWaitsAgain) {
    float x = 0;
    Tween t = Linear(x, 10, 1).SetDelay(0.25f).SetAutoKill(false);
    // Two frames of delay and eight of movement.
    Step(10);
    EXPECT_EQ(x, 10);
    t.Restart();
    Step(2);
    EXPECT_EQ(x, 0);
    Step(4);
    EXPECT_FLOAT_EQ(x, 5);
    // Passing false skips the delay, so four frames already reach the middle.
    t.Restart(false);
    Step(4);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, CapacityIsRespectedAndGrowsWithAWarning) {
    Tweens::SetCapacity(2000, 200);
    EXPECT_EQ(Tweens::TweenCapacity(), 2000);
    EXPECT_EQ(Tweens::SequenceCapacity(), 200);

    Tweens::SetCapacity(4, 1);
    LogCapture log;
    // Sized up front, since the tweens keep references to the elements and the vector must not
    // reallocate.
    std::vector<float> values(5, 0);
    for (int i = 0; i < 4; ++i) Linear(values[i], 1, 0.25f);
    Tweens::CreateSequence();
    // The sequence has its own count and capacity and does not use up a tween slot.
    EXPECT_EQ(Tweens::TweenCount(), 4);
    EXPECT_EQ(Tweens::SequenceCount(), 1);
    EXPECT_FALSE(log.Contains(LogChannel::Warning, "capacity"));

    // The fifth tween and the second sequence each exceed their limit. They are still created,
    // with a warning that states the old capacity.
    Linear(values[4], 1, 0.25f);
    Tweens::CreateSequence();
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "capacity of 4 tweens reached"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "capacity of 1 sequences reached"));
    EXPECT_GT(Tweens::TweenCapacity(), 4);
    EXPECT_GT(Tweens::SequenceCapacity(), 1);
    Step(2);
    EXPECT_EQ(values, std::vector<float>(5, 1)) << "every tween ran";
    EXPECT_EQ(Tweens::TweenCount(), 0);
}

TEST_F(TweenTest, DelayedCallsRunOnceOnTheirClock) {
    int scaled = 0;
    int unscaled = 0;
    Tween d = Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(0.5f, [&] { ++unscaled; }, UpdateType::Unscaled);
    Step(3);
    EXPECT_EQ(scaled, 0);
    // A delayed call reports its waiting time as progress: 3 of 4 frames.
    EXPECT_FLOAT_EQ(d.ElapsedPercentage(), 0.75f);
    Step(1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
    Step(8);
    EXPECT_EQ(scaled, 1);
    EXPECT_FALSE(d.IsActive());

    // A cancelled delayed call never runs.
    int cancelled = 0;
    Tween c = Tweens::DelayedCall(0.25f, [&] { ++cancelled; });
    c.Kill();
    Step(4);
    EXPECT_EQ(cancelled, 0);
}

// A plain TEST, because the fixture would create a TweenSystem.
TEST(TweensWithoutSystem, CallsAreIgnoredWithAnError) {
    World world;
    LogCapture log;
    float x = 0;
    Tween t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains(LogChannel::Error, "no TweenSystem"));
    world.StepFrames(4, 0.125);
    // The handle is inactive and the setter is never called, so the frames leave the value alone.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(Tweens::Kill(&x), 0);
}
