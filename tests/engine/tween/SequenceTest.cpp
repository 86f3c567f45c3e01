/*
 * Exercises sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * unit. Tests build a sequence by chained calls, advance frames with Step, then compare the
 * animated variables with values computed for that moment. The expected values rest on a frame of
 * 0.125 s, so Step(4) is half a second. Callback order is checked either by counters or by
 * recorded time marks. Looping, nesting, ownership of children, and killing or restarting follow
 * the basic timeline tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class SequenceTest : public TweenFixture {
protected:
    // Records "name@seconds" with the sequence's own time, to check when callbacks run.
    std::function<void()> Mark(const char* name) {
        // The time is read when the callback runs, not when it is built. The lambda keeps the
        // fixture and the name pointer, so both must outlive the sequence; string literals do.
        return [this, name] { marks.push_back(std::string(name) + "@" + std::to_string(Seconds())); };
    }
    // Derived from the frame count, so marks equal timeline times only when the count starts at
    // zero and the sequence is created before the first step.
    double Seconds() const { return static_cast<double>(Time::FrameCount()) * kFrame; }
    std::vector<std::string> marks;
};

// Formats through std::to_string exactly as Mark does, so expected and recorded strings can be
// compared directly.
std::string At(const char* name, double seconds) { return std::string(name) + "@" + std::to_string(seconds); }

}  // namespace

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    bool cStarted = false;
    int completed = 0;
    // Join starts b together with a, and Insert uses an absolute time. The spans are a 0 to 1, b 0
    // to 0.5, c 1 to 2 and d 0.25 to 0.75, so the sequence lasts 2 s.
    Sequence seq = Tweens::CreateSequence()
                       .Append(Linear(a, 1, 1))
                       .Join(Linear(b, 1, 0.5f))
                       .Append(Linear(c, 1, 1).OnStart([&] { cStarted = true; }))
                       .Insert(0.25f, Linear(d, 1, 0.5f));
    seq.OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    // At 0.5 s d is 0.25 s into its 0.5 s, hence one half, while c still has half a second to
    // wait.
    Step(4);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1);
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(cStarted);
    Step(8);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_TRUE(cStarted);
    Step(4);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksAndIntervalsRunAtTheirTimes) {
    float x = 0;
    // PrependInterval shifts what is already placed by 0.25 s. The callback inserted at 0.25
    // therefore runs at 0.5, the second moves from 0.5 to 0.75, and the end from 1 to 1.25.
    Tweens::CreateSequence()
        .AppendCallback(Mark("first"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("second"))
        .Append(Linear(x, 1, 0.5f))
        .InsertCallback(0.25f, Mark("inserted"))
        .PrependInterval(0.25f)
        .OnComplete(Mark("done"));
    Step(12);
    EXPECT_EQ(marks, (std::vector<std::string>{At("first", 0.25), At("inserted", 0.5), At("second", 0.75),
                                               At("done", 1.25)}));
    EXPECT_EQ(x, 1);
}

TEST_F(SequenceTest, StartValuesAreReadWhenEachTweenIsReached) {
    float x = 0;
    auto* object = GameObject::Create("hand");
    Transform& t = object->GetTransform();
    // At 1.5 s the second tween is halfway from 1 to 3, giving 2. Had it read its start when it
    // was built, it would run from 0 and give 1.5.
    Tweens::CreateSequence().Append(Linear(x, 1, 1)).Append(Linear(x, 3, 1));
    Tweens::CreateSequence()
        .Append(DOScale(t, 0.5f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .Append(DOScale(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    Step(12);
    EXPECT_FLOAT_EQ(x, 2) << "the second tween continues from where the first ended";
    EXPECT_EQ(t.LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimeline) {
    float x = 0;
    int steps = 0;
    int callbacks = 0;
    Sequence seq = Tweens::CreateSequence()
                       .Append(Linear(x, 1, 1))
                       .Append(Linear(x, 2, 1))
                       .AppendCallback([&] { ++callbacks; })
                       .SetLoops(2)
                       .OnStepComplete([&] { ++steps; });
    // This is 2.5 s into loops of 2 s, so the first loop has ended once and the second is 0.5 s
    // in.
    Step(20);
    EXPECT_FLOAT_EQ(x, 0.5f) << "the second loop starts again from the first tween's start";
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(callbacks, 1);
    Step(12);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsAndPassCallbacksBothWays) {
    float x = 0;
    int passes = 0;
    Tweens::CreateSequence().Append(Linear(x, 10, 1)).InsertCallback(0.75f, [&] { ++passes; }).SetLoops(2,
                                                                                                       LoopType::Yoyo);
    // Step 6 lands exactly on the callback's time, 0.75 s, and that already counts as passing it.
    Step(6);
    EXPECT_EQ(passes, 1);
    // At 1.5 s the timeline is halfway back. It crossed 0.75 again at 1.25 s, which makes the
    // second pass.
    Step(6);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(passes, 2);
    Step(4);
    EXPECT_EQ(x, 0);
}

TEST_F(SequenceTest, EndlessSequenceKilledWithCompletionEndsItsLoop) {
    // A pulse: grow, then shrink back, forever.
    Transform& hand = GameObject::Create("hand")->GetTransform();
    int completed = 0;
    Sequence pulse = Tweens::CreateSequence()
                         .Append(DOScale(hand, 0.9f, 0.5f).SetEase(Ease::Linear))
                         .AppendInterval(0.25f)
                         .Append(DOScale(hand, 1.0f, 0.5f).SetEase(Ease::Linear))
                         .SetLoops(-1)
                         .OnComplete([&] { ++completed; });
    StepSeconds(3.5);  // two loops of 1.25 s, then halfway through the second scale
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_EQ(pulse.CompletedLoops(), 2);
    EXPECT_NEAR(hand.LocalScale().x, 0.95f, 1e-5f);
    // An endless sequence has no final loop to jump to, so completing it finishes the current
    // loop. That leaves the scale at the last tween's target, and OnComplete still runs once.
    pulse.Kill(true);
    EXPECT_EQ(hand.LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(SequenceTest, ChildrenBelongToTheirSequence) {
    float x = 0;
    float y = 0;
    Tween child = Linear(x, 1, 1);
    Sequence seq = Tweens::CreateSequence().Append(child);
    // Once appended, a child is controlled by its sequence. Both calls must leave it running, or x
    // would not reach 0.5 after four frames.
    child.Kill();
    child.Pause();
    Step(4);
    EXPECT_FLOAT_EQ(x, 0.5f) << "control calls on a child are ignored";
    EXPECT_TRUE(child.IsActive());
    seq.Kill();
    EXPECT_FALSE(child.IsActive()) << "children die with their sequence";

    // A tween that already runs, or that sits in another sequence, cannot be added.
    LogCapture log;
    Tween running = Linear(y, 1, 1);
    // One frame is enough to make this tween count as running, so the append below is refused and
    // adds no duration.
    Step(1);
    Sequence other = Tweens::CreateSequence().Append(running);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "can be added to a sequence"));
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    Sequence outer = Tweens::CreateSequence();
    // A sequence that contained itself would have no finite length, so this too must leave the
    // duration at 0.
    outer.Append(outer);
    EXPECT_FLOAT_EQ(outer.Duration(), 0);
    Step(1);
    EXPECT_FALSE(other.IsActive()) << "an empty sequence ends at once";
    Sequence late = Tweens::CreateSequence().AppendInterval(1);
    Step(1);
    // The step above has started the sequence, which closes its timeline: the tween is refused and
    // the duration stays at 1.
    late.Append(Linear(y, 0, 1));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "once it has started"));
    EXPECT_FLOAT_EQ(late.Duration(), 1);
}

TEST_F(SequenceTest, NestedSequencesAndDelays) {
    float a = 0;
    float b = 0;
    Sequence inner = Tweens::CreateSequence().Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f));
    // The outer sequence's own delay is left out of its duration: 0.25 + 1 = 1.25, though playing
    // it takes 1.5 s from creation.
    Sequence outer = Tweens::CreateSequence().AppendInterval(0.25f).Append(inner).SetDelay(0.25f);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
    Step(4);  // the outer delay and interval have passed: the inner sequence just started
    EXPECT_EQ(a, 0);
    Step(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    // At 1.25 s the inner sequence has played for 0.75 s, so a is done and b is halfway.
    Step(4);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(2);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());

    // A child's own delay counts on the timeline.
    float c = 0;
    // Unlike the outer delay above, a child's delay takes up room on the timeline, giving 0.5 +
    // 0.5 = 1.
    Sequence delayed = Tweens::CreateSequence().Append(Linear(c, 1, 0.5f).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(delayed.Duration(), 1);
    Step(6);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(SequenceTest, KillingASequenceFromItsOwnCallbackIsSafe) {
    float x = 0;
    int killed = 0;
    // Declared before it is built because the callback captures it by reference and needs the
    // assigned handle when it runs.
    Sequence seq;
    seq = Tweens::CreateSequence()
              .Append(Linear(x, 1, 0.5f))
              .AppendCallback([&] { seq.Kill(); })
              .Append(Linear(x, 5, 0.5f))
              .OnKill([&] { ++killed; });
    // The kill comes at 0.5 s, between the two tweens. Running on to 1 s shows that the tween
    // towards 5 does not play.
    Step(8);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(seq.IsActive());

    // Completing from a callback plays the rest at once and stops.
    float y = 0;
    int completed = 0;
    Sequence fast;
    fast = Tweens::CreateSequence()
               .AppendCallback([&] { fast.Kill(true); })
               .Append(Linear(y, 1, 1))
               .AppendCallback([&] { ++completed; })
               .OnComplete([&] { ++completed; });
    // The callback at time 0 runs in the first frame. Both increments are expected: the callback
    // placed after the tween, and OnComplete.
    Step(1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(fast.IsActive());
}

TEST_F(SequenceTest, RestartAndRewindASequence) {
    float x = 0;
    // This counter hides the fixture's list of the same name within this test.
    int marks = 0;
    // Turning off auto-kill keeps the finished sequence alive, which the later Rewind, Restart and
    // Goto calls depend on.
    Sequence seq = Tweens::CreateSequence()
                       .AppendCallback([&] { ++marks; })
                       .Append(Linear(x, 1, 1))
                       .SetAutoKill(false);
    Step(8);
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(seq.IsComplete());
    seq.Rewind();
    EXPECT_EQ(x, 0);
    seq.Restart();
    Step(4);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(marks, 2) << "the callback at time 0 runs again after a restart";
    // Seeking moves the values straight to the given time, so x becomes 0.25 without another step.
    seq.Goto(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(marks, 2) << "seeking runs no callbacks";
}
