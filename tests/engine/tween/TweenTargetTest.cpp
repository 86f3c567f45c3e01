// Operations by target among many tweens: they find exactly the target's top-level
// tweens, in creation order, leave alone what their callbacks create, and a pool that
// kills and creates thousands of tweens keeps its size.
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/LogSink.h"

using namespace engine;

namespace {

class TweenTarget : public TweenFixture {
protected:
    // `count` linear tweens of values[i], all on `target`, recording their completion.
    void OnTarget(const void* target, int count, std::vector<int>& completed) {
        for (int i = 0; i < count; ++i) {
            values.push_back(0);
            Linear(values.back(), 1, 10).SetTarget(target).OnComplete([&completed, i] { completed.push_back(i); });
        }
    }
    TweenTarget() { values.reserve(4096); }
    std::vector<float> values;
};

TEST_F(TweenTarget, KillFindsOnlyTheTargetsTweensInCreationOrder) {
    int a = 0, b = 0, others[300] = {};
    std::vector<int> noise, mine;
    // Other targets before and after, so the target's tweens are scattered among them.
    for (int& other : others) OnTarget(&other, 1, noise);
    OnTarget(&a, 5, mine);
    for (int i = 0; i < 300; ++i) OnTarget(&b, 1, noise);
    Step();

    EXPECT_TRUE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::Kill(&a, true), 5);
    EXPECT_EQ(mine, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::Kill(&a), 0);
    EXPECT_TRUE(noise.empty());
    EXPECT_EQ(tweens.TweenCount(), 600);
    // Pause, play and complete reach the 300 tweens of b alone.
    EXPECT_EQ(Tweens::Pause(&b), 300);
    EXPECT_EQ(Tweens::Pause(&b), 0);
    EXPECT_EQ(Tweens::Play(&b), 300);
    EXPECT_EQ(Tweens::Complete(&b), 300);
    EXPECT_EQ(noise.size(), 300u);
}

TEST_F(TweenTarget, TweensMadeByTheKillsCallbacksAreLeftAlone) {
    int target = 0;
    float made = 0;
    Linear(values.emplace_back(0), 1, 1).SetTarget(&target).OnComplete([&] { Linear(made, 1, 1).SetTarget(&target); });
    EXPECT_EQ(Tweens::Kill(&target, true), 1);
    EXPECT_TRUE(Tweens::IsTweening(&target));
    StepSeconds(1);
    EXPECT_FLOAT_EQ(made, 1);
}

TEST_F(TweenTarget, KillsAndCreationsOfThousandsKeepThePoolSize) {
    LogCapture log;
    tweens.SetCapacity(500, 10);
    std::vector<int> done;
    int targets[50];
    for (int frame = 0; frame < 40; ++frame) {
        for (int& t : targets) OnTarget(&t, 8, done);
        Step();
        for (int& t : targets) EXPECT_EQ(Tweens::Kill(&t), 8);
        values.clear();
    }
    Step();
    EXPECT_EQ(tweens.TweenCount(), 0);
    EXPECT_EQ(tweens.TweenCapacity(), 500);
    EXPECT_FALSE(log.Contains("capacity"));
}

}  // namespace
