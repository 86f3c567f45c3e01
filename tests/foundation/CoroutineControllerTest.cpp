/*
 * Drives the coroutine controller through an engine world that is stepped by hand, covering keyed
 * starts, overrides and stops, delayed and conditional actions, a level change, and the worker
 * object behind them. The fixture resets the controller's static state before a test, and its
 * Counter routine turns frames into a step count to compare with the frames stepped. The
 * controller's registry and events are static while each world is local to its test, so tests that
 * subscribe to those events also unsubscribe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/CoroutineController.h"

using namespace tavlo;
using engine::LogChannel;
using engine::Routine;

namespace {

class CoroutineControllerTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the world and the log capture already exist
    // when the controller is reset. The switches set here are process-wide, not part of the
    // fixture, and have to be put back by the destructor.
    CoroutineControllerTest() {
        CoroutineController::ResetForTests();
        TavLog::IsDebugModeOn = true;
        engine::LogSink::SetStderrEnabled(false);  // the capture sees every line
    }
    // Runs after a failed test as well. The time scale matters because one test sets it to 0, and
    // a leftover 0 would stop game-time delays in whichever test comes next.
    ~CoroutineControllerTest() override {
        TavLog::IsDebugModeOn = false;
        engine::LogSink::SetStderrEnabled(true);
        engine::Time::SetTimeScale(1.0f);
    }

    // Counts its steps, one per frame, for `frames` frames.
    Routine Counter(int frames) {
        // The step is counted before the wait, so Counter(2) counts in two frames and needs one
        // more resume to leave the loop and end.
        for (int i = 0; i < frames; ++i) {
            ++steps;
            firstStepFrame = firstStepFrame < 0 ? engine::Time::FrameCount() : firstStepFrame;
            co_await engine::NextFrame{};
        }
    }
    // Gives the routine the two names its key is built from. Every routine made here shares the
    // key ProbeCounter whatever its frame count, which is how the tests provoke a clash.
    Routine Named(int frames) { return Counter(frames).Named("Probe", "Counter"); }

    engine::World world;
    engine::LogCapture log;
    int steps = 0;
    // Negative means that no step has happened yet. Counter writes the frame number only while
    // this is negative, so later steps don't overwrite it.
    long long firstStepFrame = -1;
};

const char* kAlreadyExists =
    "[CoroutineController] : Coroutine ALREADY exists! Key: ProbeCounter\nHint: You can override it or if you want "
    "multiple instances then give this coroutine a key!";

}  // namespace

TEST_F(CoroutineControllerTest, GeneratedKeysJoinTheTwoNames) {
    // The two empty names are not treated alike: without a class name the key is empty, while
    // without a routine name the class name alone is still a key.
    struct Case {
        const char* declaringClass;
        const char* name;
        const char* key;
    } cases[] = {{"Probe", "Counter", "ProbeCounter"}, {"", "Counter", ""}, {"Probe", "", "Probe"}};
    for (const Case& c : cases)
        EXPECT_EQ(CoroutineController::GenerateKey(Counter(1).Named(c.declaringClass, c.name)), c.key) << c.name;
    EXPECT_EQ(CoroutineController::GenerateKey(Routine{}), "");
}

TEST_F(CoroutineControllerTest, FirstStepComesOneFrameAfterTheStartAndTheEndIsAnnounced) {
    std::vector<std::pair<std::string, bool>> finished;
    int started = 0;
    auto startedHandle = CoroutineController::CoroutineStarted.Subscribe([&](TavCoroutine&) { ++started; });
    auto finishedHandle = CoroutineController::CoroutineFinished.Subscribe(
        [&](TavCoroutine& r, bool stopped) { finished.emplace_back(r.Key, stopped); });
    // Starts as true so that the later check for false proves the callback was given the value,
    // not that nobody wrote it.
    bool callbackStopped = true;
    int callbacks = 0;

    const long long startFrame = engine::Time::FrameCount();
    CoroutineController::StartCoroutine(Named(2), false, [&](bool stopped) {
        ++callbacks;
        callbackStopped = stopped;
    });
    // The start registers the key and raises CoroutineStarted inside the call, but the body of the
    // routine has not run yet.
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning("ProbeCounter"));
    EXPECT_EQ(CoroutineWorker::Instance()->ActiveCoroutines, (std::vector<std::string>{"ProbeCounter"}));

    world.StepFrame();
    EXPECT_EQ(firstStepFrame, startFrame + 1);
    // The second step falls in the next frame and the loop ends in the one after, so three frames
    // leave room for the end to be announced.
    world.StepFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(callbackStopped);
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"ProbeCounter", false}}));
    // The routine passed here is never started. It only carries the names from which the same key
    // is derived.
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(Named(1)));
    EXPECT_TRUE(CoroutineController::Coroutines.empty());
    EXPECT_TRUE(CoroutineWorker::Instance()->ActiveCoroutines.empty());
    // The handlers hold references to locals of this test while the events are static. Left
    // subscribed, they would be called by a later test after those locals are gone.
    CoroutineController::CoroutineStarted.Unsubscribe(startedHandle);
    CoroutineController::CoroutineFinished.Unsubscribe(finishedHandle);
}

TEST_F(CoroutineControllerTest, ASecondStartOfTheSameKindIsRefusedUnlessOverriding) {
    std::vector<std::string> callbacks;
    CoroutineController::StartCoroutine(Named(100), false, [&](bool s) { callbacks.push_back(s ? "1:stopped" : "1:end"); });
    // A refused start returns null, and its callback is never called, not even as stopped; the
    // list checked at the end has no entry for it.
    auto refused = CoroutineController::StartCoroutine(Named(100), false, [&](bool) { callbacks.push_back("refused"); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, kAlreadyExists));
    world.StepFrames(3);
    EXPECT_EQ(steps, 3);  // only the first one runs

    // Overriding stops the running routine first, so its callback reports stopped before the new
    // one reports its end.
    CoroutineController::StartCoroutine(Named(2), true, [&](bool s) { callbacks.push_back(s ? "2:stopped" : "2:end"); });
    EXPECT_FALSE(log.Contains("OVERRIDEN"));  // an Info line; the controller logs from Warning up
    world.StepFrames(4);
    EXPECT_EQ(steps, 5);  // the first stepped no more, the second twice
    EXPECT_EQ(callbacks, (std::vector<std::string>{"1:stopped", "2:end"}));
}

TEST_F(CoroutineControllerTest, StoppingAKeyedDelayAnnouncesAtOnceAndFreesTheKey) {
    int calls = 0;
    std::vector<bool> finished;
    auto handle = CoroutineController::CoroutineFinished.Subscribe([&](TavCoroutine&, bool s) { finished.push_back(s); });
    CoroutineController::DoAfterGivenTime(10.0, [&] { ++calls; }, "k");
    world.AdvanceRealtime(5.0);
    CoroutineController::StopCoroutine("k");
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("k"));

    CoroutineController::DoAfterGivenTime(20.0, [&] { calls += 100; }, "k");
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning("k"));
    // It is now 11 seconds since the first delay began, past its 10, but only 6 into the second.
    // The 15 seconds that follow bring the second to 21 of its 20.
    world.AdvanceRealtime(6.0);
    EXPECT_EQ(calls, 0);  // the stopped delay never calls its action
    EXPECT_EQ(finished, (std::vector<bool>{true}));  // the stopped wrapper's end announces nothing more
    world.AdvanceRealtime(15.0);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
    CoroutineController::CoroutineFinished.Unsubscribe(handle);
}

TEST_F(CoroutineControllerTest, StoppingAnUnknownKeyLogsAndChangesNothing) {
    // Gives the failed stop something to disturb: this routine must stay registered and step in
    // both frames.
    CoroutineController::StartCoroutine(Named(100));
    CoroutineController::StopCoroutine("nope");
    EXPECT_TRUE(log.Contains(LogChannel::Error, "[CoroutineController] : Coroutine does NOT exist! Key: nope"));
    EXPECT_EQ(CoroutineController::Coroutines.size(), 1u);
    world.StepFrames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(log.CountOf("Coroutine does NOT exist!"), 1u);
}

TEST_F(CoroutineControllerTest, KeylessDelaysRunOutsideTheRegistryInRealTime) {
    // At time scale 0 only a delay that follows real time can end. The extra arguments of the
    // second call put that delay on game time.
    engine::Time::SetTimeScale(0.0f);
    int realtime = 0, scaled = 0;
    CoroutineController::DoAfterGivenTime(1.0, [&] { ++realtime; });
    CoroutineController::DoAfterGivenTime(1.0, [&] { ++scaled; }, {}, false, false);
    EXPECT_TRUE(CoroutineController::Coroutines.empty());
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("CoroutineControllerWaitInRealtime"));
    world.AdvanceRealtime(0.9);
    EXPECT_EQ(realtime, 0);
    world.AdvanceRealtime(0.2);
    EXPECT_EQ(realtime, 1);
    EXPECT_EQ(scaled, 0);  // game time stands still at time scale 0
    engine::Time::SetTimeScale(1.0f);
    // The scaled delay made no progress while the scale was 0, so it needs its whole second from
    // here.
    world.AdvanceRealtime(1.1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(realtime, 1);
}

TEST_F(CoroutineControllerTest, FixedUpdateAndConditionActions) {
    bool ready = false;
    std::vector<std::string> calls;
    CoroutineController::DoAfterFixedUpdate([&] { calls.push_back("fixed"); });
    CoroutineController::DoAfterFixedUpdate([&] { calls.push_back("fixed keyed"); }, "f");
    CoroutineController::DoAfterCondition([&] { return ready; }, [&] { calls.push_back("cond"); });
    CoroutineController::DoAfterCondition([&] { return ready; }, [&] { calls.push_back("cond keyed"); }, "c");
    // Reusing the key "c" replaces the waiting action without an override being asked for, so
    // "cond keyed" is never called.
    CoroutineController::DoAfterCondition([&] { return ready; }, [&] { calls.push_back("replaced"); }, "c");
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning("f"));
    world.StepFrame(0.01);
    EXPECT_TRUE(calls.empty());
    world.StepFrames(2, 0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "fixed keyed"}));
    world.StepFrames(5);
    // The conditions capture this flag by reference, so setting it releases both waiting actions,
    // in the order they were added.
    ready = true;
    world.StepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "fixed keyed", "cond", "replaced"}));
    EXPECT_TRUE(CoroutineController::Coroutines.empty());
}

TEST_F(CoroutineControllerTest, RoutinesKeepRunningAfterALevelChange) {
    CoroutineController::StartCoroutine(Named(10));
    int delayed = 0;
    CoroutineController::DoAfterGivenTime(0.5, [&] { ++delayed; });
    world.StepFrames(2);
    world.LoadScene();
    // Two steps were taken before the level change. This second has to cover the remaining eight
    // and the rest of the half-second delay.
    world.AdvanceRealtime(1.0);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(delayed, 1);
    ASSERT_NE(world.Find("_CoroutineWorker"), nullptr);
    EXPECT_EQ(world.Find("_CoroutineWorker")->GetComponent<CoroutineWorker>(), CoroutineWorker::Instance());
}

TEST(CoroutineWorkerTest, ANewWorldGetsANewWorker) {
    std::uint64_t first = 0;
    {
        // The scope ends the first world before the second one begins. Ids are compared instead of
        // pointers because a new worker could be placed at the old one's address.
        engine::World world;
        first = CoroutineWorker::Instance()->InstanceId();
        EXPECT_EQ(CoroutineWorker::Instance()->InstanceId(), first);
    }
    engine::World world;
    CoroutineWorker* worker = CoroutineWorker::Instance();
    ASSERT_NE(worker, nullptr);
    EXPECT_NE(worker->InstanceId(), first);
    EXPECT_TRUE(worker->GetGameObject().IsPersistent());
    EXPECT_EQ(worker->GetGameObject().Name(), "_CoroutineWorker");
}
