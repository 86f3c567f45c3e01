/*
 * Tests a number display that counts towards a target over time, moved by hand through Advance
 * instead of a clock. The text setter appends to a list, so a test can check the latest text as
 * well as how many were written. UpdateValue starts a count with a completion handler, and landing
 * on the target or calling Dispose raises it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/NumberCulture.h"
#include "game/ui/ScientificNumberAnimator.h"

using chef::Extensions;
using chef::ScientificFloat;
using chef::ScientificNumberAnimator;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // The number culture is shared by the whole process. A decimal comma left by another test
    // would turn 12.34k into 12,34k.
    void SetUp() override { chef::NumberCulture::SetCurrent(chef::NumberCulture::Invariant()); }
    // The setter captures the fixture, so an animator must not outlive it. The tests keep theirs
    // as locals.
    ScientificNumberAnimator::TextSetter Label() {
        return [this](const std::string& text) { texts.push_back(text); };
    }
    std::vector<std::string> texts;
};

TEST_F(AnimatorTest, ShowsTheValueAtOnceWithTheDefaultOrGivenFormat) {
    ScientificNumberAnimator animator(Label(), ScientificFloat(1.234f, 4));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.back(), "12.34k");
    // A new format rewrites the text at once, with no Advance needed.
    animator.SetFormat([](const ScientificFloat& v) { return v.ToString(); });
    EXPECT_EQ(texts.back(), "1.234E+4");
    // An empty function brings the default format back.
    animator.SetFormat({});
    EXPECT_EQ(texts.back(), "12.34k");
}

TEST_F(AnimatorTest, CountsOverTheTimerThenLandsExactlyOnTheTarget) {
    ScientificNumberAnimator animator(Label(), ScientificFloat::Zero);
    int completed = 0;
    animator.UpdateValue(ScientificFloat(1000), 1.0f, [&] { ++completed; });
    EXPECT_TRUE(animator.IsCounting());
    // The count is linear: a quarter of the one-second timer gives 1000 * 0.25 = 250.
    animator.Advance(0.25f);
    EXPECT_NEAR(Extensions::ToDouble(animator.Value), 250.0, 0.01);
    EXPECT_EQ(texts.back(), "250");
    animator.Advance(0.5f);
    EXPECT_EQ(texts.back(), "750");
    EXPECT_EQ(completed, 0);
    animator.Advance(0.3f);  // overshoots the timer: the last frame lands on the target
    EXPECT_EQ(animator.GetValue(), ScientificFloat(1000));
    EXPECT_EQ(texts.back(), "1k");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(animator.IsCounting());
    // Time passing after the end must not raise the handler a second time.
    animator.Advance(1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimatorTest, ANonPositiveTimerJumpsAtOnce) {
    ScientificNumberAnimator animator(Label(), ScientificFloat(5));
    bool completed = false;
    // The count finishes inside this call, so no Advance follows.
    animator.UpdateValue(ScientificFloat(-300), 0.0f, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(texts.back(), "-300");
    EXPECT_FALSE(animator.IsCounting());
}

TEST_F(AnimatorTest, AReplacedCountCompletesWithItsReplacement) {
    ScientificNumberAnimator animator(Label(), ScientificFloat::Zero);
    std::vector<char> order;
    animator.UpdateValue(ScientificFloat(100), 1.0f, [&] { order.push_back('a'); });
    animator.Advance(0.5f);
    animator.UpdateValue(ScientificFloat(500), 1.0f, [&] { order.push_back('b'); });
    // The first count would have ended here, at one second in total. Its handler stays pending
    // because the replacement runs on its own full timer, and then both run in the order they were
    // added.
    animator.Advance(0.5f);
    EXPECT_TRUE(order.empty());
    animator.Advance(0.5f);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    EXPECT_EQ(texts.back(), "500");
}

TEST_F(AnimatorTest, ACompletionHandlerMayStartTheNextCount) {
    ScientificNumberAnimator animator(Label(), ScientificFloat::Zero);
    // The handler calls back into the animator that is just finishing. The new count must survive
    // that finish, or the label would stay at 10.
    animator.UpdateValue(ScientificFloat(10), 0.1f, [&] { animator.UpdateValue(ScientificFloat(20), 0.1f, {}); });
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsCounting());
    animator.Advance(0.1f);
    EXPECT_EQ(texts.back(), "20");
}

TEST_F(AnimatorTest, DisposeStopsTheCountAndRaisesCompletion) {
    ScientificNumberAnimator animator(Label(), ScientificFloat::Zero);
    int completed = 0;
    animator.UpdateValue(ScientificFloat(100), 1.0f, [&] { ++completed; });
    animator.Dispose();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(animator.IsCounting());
    // Counted after Dispose, so a text written by Dispose itself would not matter.
    std::size_t shown = texts.size();
    animator.Advance(0.5f);
    EXPECT_EQ(texts.size(), shown);
    animator.Dispose();  // no handlers left: nothing happens
    EXPECT_EQ(completed, 1);
}

}  // namespace
