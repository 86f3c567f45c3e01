/*
 * Checks when routines resume and how they end, and how an event treats handlers that change its
 * list while it is being raised. A routine runs up to its first wait inside the start call and
 * moves on later as the world is stepped, so the tests step frames or advance time and then look
 * at counters or the trace. Routines started through host stop with it; those started on
 * world.Routines() have no host.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LogSink.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Create puts the object into the live world, and members are initialised in declaration
    // order, so world must stay declared above this.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitInsideStartThenResumesNextFrame) {
    auto r = [this]() -> Routine {
        trace.push_back("a");
        co_await NextFrame{};
        trace.push_back("b");
        co_await NextFrame{};
        trace.push_back("c");
    };
    host->StartCoroutine(r());
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    world.StepFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    world.StepFrame();
    // The second frame logs "c" and ends the routine; this third one shows that nothing runs
    // again.
    world.StepFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledSecondsStandStillWhenPausedRealtimeSecondsDoNot) {
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds{1.0};
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitForSecondsRealtime{1.0};
        realDone = true;
    };
    // At scale 0 the 0.9 + 0.2 = 1.1 s below end the realtime wait but add nothing to the scaled
    // one. Back at scale 1 that one still needs its full second: 0.95 s is too little, 1.05 s is
    // enough.
    Time::SetTimeScale(0.0f);
    host->StartCoroutine(scaled());
    host->StartCoroutine(real());
    world.AdvanceRealtime(0.9);
    EXPECT_FALSE(realDone);
    world.AdvanceRealtime(0.2);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    Time::SetTimeScale(1.0f);
    world.AdvanceRealtime(0.95);
    EXPECT_FALSE(scaledDone);
    world.AdvanceRealtime(0.1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, ConditionsEndOfFrameAndFixedStep) {
    bool flag = false;
    int untilHits = 0, whileHits = 0, endHits = 0, fixedHits = 0;
    // Coroutine lambdas must outlive their routines: keep them named.
    auto until = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        ++untilHits;
    };
    auto whileNot = [&]() -> Routine {
        // WaitWhile holds as long as its condition is true, so with the flag negated it must
        // resume in the same frame as the WaitUntil above.
        co_await WaitWhile{[&] { return !flag; }};
        ++whileHits;
    };
    auto end = [&]() -> Routine {
        co_await WaitForEndOfFrame{};
        ++endHits;
    };
    auto fixed = [&]() -> Routine {
        co_await WaitForFixedUpdate{};
        ++fixedHits;
    };
    host->StartCoroutine(until());
    host->StartCoroutine(whileNot());
    host->StartCoroutine(end());
    host->StartCoroutine(fixed());
    world.StepFrame(0.001);  // too short for a fixed step
    EXPECT_EQ(endHits, 1);
    EXPECT_EQ(fixedHits, 0);
    EXPECT_EQ(untilHits + whileHits, 0);
    world.StepFrame(0.02);
    EXPECT_EQ(fixedHits, 1);
    flag = true;
    world.StepFrame(0.001);
    EXPECT_EQ(untilHits, 1);
    EXPECT_EQ(whileHits, 1);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndCustomYield) {
    struct Gate : CustomYieldInstruction {
        bool open = false;
        bool KeepWaiting() override { return !open; }
    } gate;
    auto child = [&]() -> Routine {
        trace.push_back("child start");
        co_await gate;
        trace.push_back("child end");
    };
    auto parent = [&]() -> Routine {
        co_await child();
        trace.push_back("parent resumed");
    };
    host->StartCoroutine(parent());
    world.StepFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"child start"}));
    gate.open = true;
    // One frame is enough for both: the child ends and the parent goes on without waiting for
    // another frame.
    world.StepFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"child start", "child end", "parent resumed"}));
}

TEST_F(RoutineTest, StoppingEndsTheRoutineAndRunsItsDestructors) {
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool destroyed = false;
    int steps = 0;
    auto loop = [&]() -> Routine {
        // Lives in the coroutine's frame. The loop has no exit, so the destructor runs only when
        // that frame is destroyed, and the check right after StopCoroutine needs this to happen
        // before the call returns.
        Guard g{&destroyed};
        while (true) {
            ++steps;
            co_await NextFrame{};
        }
    };
    auto handle = host->StartCoroutine(loop());
    world.StepFrames(2);
    // One step inside the start call and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    host->StopCoroutine(handle);
    EXPECT_TRUE(destroyed);
    world.StepFrames(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, DisablingOrDeactivatingTheHostStopsItsRoutines) {
    int steps = 0;
    auto loop = [&]() -> Routine {
        while (true) {
            ++steps;
            co_await NextFrame{};
        }
    };
    host->StartCoroutine(loop());
    host->SetEnabled(false);
    world.StepFrames(2);
    EXPECT_EQ(steps, 1);
    host->SetEnabled(true);
    host->StartCoroutine(loop());
    host->GetGameObject().SetActive(false);
    world.StepFrames(2);
    // One step from each of the two start calls; both loops were stopped before a frame could
    // resume them.
    EXPECT_EQ(steps, 2);
    // An inactive host refuses to start routines.
    EXPECT_FALSE(host->StartCoroutine(loop()));
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, SelfStopAndExceptionsEndOnlyThatRoutine) {
    RoutineHandle self;
    int after = 0;
    auto selfStop = [&]() -> Routine {
        // The start call returns its handle once the body has reached this wait, so self is set by
        // the time the next line reads it. Without the wait, the body would use an empty handle.
        co_await NextFrame{};
        host->StopCoroutine(self);
        co_await NextFrame{};
        ++after;
    };
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    self = host->StartCoroutine(selfStop());
    LogCapture log;
    host->StartCoroutine(thrower());
    world.StepFrames(3);
    EXPECT_EQ(after, 0);
    // The exception ends up in the log instead of leaving StepFrames, so the world keeps stepping.
    EXPECT_TRUE(log.Contains(LogChannel::Exception, "boom"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, UnhostedRoutinesSurviveSceneLoads) {
    int steps = 0;
    auto three = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++steps;
            co_await NextFrame{};
        }
    };
    world.Routines().Start(three());
    // Loaded after the first of three steps; the other two must still come in the frames that
    // follow.
    world.LoadScene();
    world.StepFrames(5);
    EXPECT_EQ(steps, 3);
}

TEST(EventTest, SubscribeUnsubscribeAndSelfRemovalDuringRaise) {
    Event<int> ev;
    std::vector<std::string> calls;
    EventHandle a, b;
    a = ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // a is captured by reference because Subscribe returns the handle only after this handler
        // has been built. Removing itself must not make the raise skip b.
        ev.Unsubscribe(a);  // removes itself
    });
    b = ev.Subscribe([&](int v) {
        calls.push_back("b" + std::to_string(v));
        // A handler added during a raise is first called in the next one: it is absent from the
        // calls of Raise(1) and gives "late2" in Raise(2).
        ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    ev.SubscribeOnce([&](int v) { calls.push_back("once" + std::to_string(v)); });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "once1"}));
    calls.clear();
    ev.Unsubscribe(b);
    // a removed itself, b has just been removed and the one-time handler is spent, so only the
    // handler that b added is left.
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
    EXPECT_EQ(ev.SubscriberCount(), 1u);
}
