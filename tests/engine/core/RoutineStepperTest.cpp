/*
 * Checks that one routine can drive another by hand: a wrapper steps an inner routine and awaits,
 * in its place, whatever the inner one is waiting for. Inner and Child log a mark after each wait
 * to a shared trace, so the tests read progress from its last entry while they move the world's
 * clock or flip flag and gate. The last test calls Step directly, without a world frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/routine/RoutineStepper.h"

using namespace engine;

namespace {

// An inner routine with every kind of wait, a child routine and a custom yield.
struct Gate : CustomYieldInstruction {
    bool open = false;
    bool KeepWaiting() override { return !open; }
};

class RoutineStepperTest : public ::testing::Test {
protected:
    Routine Child() {
        trace.push_back("child");
        co_await WaitForSecondsRealtime{0.5};
        trace.push_back("child end");
    }
    Routine Inner() {
        trace.push_back("1");
        co_await NextFrame{};
        trace.push_back("2");
        co_await WaitForSeconds{1.0};
        trace.push_back("3");
        // Awaiting the child is not a wait in itself: the same step runs on into Child and stops
        // at its realtime wait, which is what the wrapper then awaits.
        co_await Child();
        trace.push_back("4");
        co_await WaitUntil{[this] { return flag; }};
        trace.push_back("5");
        co_await gate;
        trace.push_back("6");
        co_await WaitForFixedUpdate{};
        trace.push_back("7");
    }
    // Steps the inner routine, counting its waits, until told to stop.
    Routine Wrapper(Routine inner) {
        RoutineStepper stepper(std::move(inner));
        // keepGoing is tested first, so once it is false Step is not called and the inner routine
        // stays at its last wait.
        while (keepGoing && stepper.Step()) {
            ++waits;
            co_await stepper.CurrentWait();
        }
        wrapperDone = true;
    }

    World world;
    std::vector<std::string> trace;
    bool flag = false;
    bool keepGoing = true;
    bool wrapperDone = false;
    int waits = 0;
    Gate gate;
};

}  // namespace

TEST_F(RoutineStepperTest, ForwardsEveryWaitWithItsOwnTiming) {
    world.Routines().Start(Wrapper(Inner()));
    EXPECT_EQ(trace, (std::vector<std::string>{"1"}));
    world.StepFrame(0.01);
    EXPECT_EQ(trace.back(), "2");
    world.AdvanceRealtime(0.9, 0.01);
    EXPECT_EQ(trace.back(), "2");
    world.AdvanceRealtime(0.2, 0.01);
    EXPECT_EQ(trace.back(), "child");  // the child runs inside the inner routine's step
    world.AdvanceRealtime(0.6, 0.01);
    EXPECT_EQ(trace.back(), "4");
    world.StepFrames(3, 0.001);
    EXPECT_EQ(trace.back(), "4");
    flag = true;
    world.StepFrame(0.001);
    EXPECT_EQ(trace.back(), "5");
    gate.open = true;
    world.StepFrame(0.001);  // no fixed step in so short a frame
    EXPECT_EQ(trace.back(), "6");
    world.StepFrame(0.02);
    EXPECT_EQ(trace.back(), "7");
    EXPECT_TRUE(wrapperDone);
    // NextFrame, WaitForSeconds, the child's realtime wait, WaitUntil, the gate and
    // WaitForFixedUpdate.
    EXPECT_EQ(waits, 6);
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "child", "child end", "4", "5", "6", "7"}), trace);
}

TEST_F(RoutineStepperTest, TheWrapperDecidesBeforeEachStep) {
    world.Routines().Start(Wrapper(Inner()));
    world.StepFrame();
    keepGoing = false;
    world.AdvanceRealtime(0.5);
    EXPECT_FALSE(wrapperDone);  // still in the inner routine's one-second wait
    // 0.5 + 0.6 = 1.1 s ends the wait; the wrapper resumes and finds keepGoing false before it can
    // step, so "3" is not logged.
    world.AdvanceRealtime(0.6);
    EXPECT_TRUE(wrapperDone);
    EXPECT_EQ(trace, (std::vector<std::string>{"1", "2"}));
}

TEST_F(RoutineStepperTest, InvalidRoutinesEndAtOnceAndExceptionsReachTheCaller) {
    RoutineStepper none{Routine{}};
    EXPECT_FALSE(none.Step());
    EXPECT_TRUE(none.Done());

    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("inner failed");
    };
    RoutineStepper stepper(thrower());
    EXPECT_TRUE(stepper.Step());
    // The first step stopped at NextFrame; this one runs on to the throw, which passes out through
    // Step.
    EXPECT_THROW(stepper.Step(), std::runtime_error);
    EXPECT_TRUE(stepper.Done());
    EXPECT_FALSE(stepper.Step());  // thrown once
}
