// Routine frames come from free lists that keep what finished routines gave back. These
// tests end routines every way there is, many times over and with many alive at once, and
// check that a reused frame never disturbs a live one and that every local a routine made
// is destroyed exactly once, whichever way it ended.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/HeapPolicy.h"
#include "engine/core/LogSink.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Host : Component {};

struct Ledger {
    int made = 0;
    int destroyed = 0;
    int finished = 0;
    int corrupt = 0;  // stamps found changed after a wait
};

struct Local {
    explicit Local(Ledger* l) : ledger(l) { ++ledger->made; }
    ~Local() { ++ledger->destroyed; }
    Ledger* ledger;
};

// Fills a local array with its own number, waits `waits` frames checking the array after
// every wait, then throws or finishes. N sets the frame's size class.
template <std::size_t N>
Routine Stamped(int id, int waits, bool throwAtEnd, Ledger* ledger) {
    Local local(ledger);
    std::array<int, N> stamp;
    stamp.fill(id);
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame{};
        for (int v : stamp) ledger->corrupt += v != id;
    }
    if (throwAtEnd) throw std::runtime_error("thrown on purpose");
    ++ledger->finished;
}

// Awaits a stamped child of another size, then checks its own stamp.
Routine Parent(int id, int waits, bool childThrows, Ledger* ledger) {
    Local local(ledger);
    std::array<int, 40> stamp;
    stamp.fill(id);
    co_await Stamped<8>(id, waits, childThrows, ledger);
    for (int v : stamp) ledger->corrupt += v != id;
    ++ledger->finished;
}

// Where the routine keeps its locals, written when it starts.
Routine Located(const void** where) {
    std::array<int, 8> stamp{};
    *where = &stamp;
    co_await NextFrame{};
    stamp[0] = 1;
}

enum class Ending { RunsOut, Throws, StoppedMidWait, HostDestroyedMidWait, HostDisabledMidWait, NeverStarted };

struct EndingCase {
    const char* name;
    Ending ending;
    int locals;    // locals made per round of 48 (a parent and its child make two)
    int finishes;  // routines (children included) per round that reach their end
};

class RoutineFrameTest : public ::testing::TestWithParam<EndingCase> {
protected:
    RoutineFrameTest() { LogSink::SetStderrEnabled(false); }
    ~RoutineFrameTest() override { LogSink::SetStderrEnabled(true); }
    World world;
};

}  // namespace

// 60 rounds of 48 routines of three frame sizes (a third of them parents awaiting a
// child): far more frames pass through the free lists than a chunk holds, and each round
// reuses what the last one gave back.
TEST_P(RoutineFrameTest, FramesReusedOverManyRoundsKeepTheirLocals) {
    const EndingCase& c = GetParam();
    constexpr int kRounds = 60, kBatch = 48, kWaits = 3;
    const bool throws = c.ending == Ending::Throws;
    Ledger ledger;
    LogCapture log;
    for (int round = 0; round < kRounds; ++round) {
        GameObject* object = GameObject::Create("host");
        Host* host = object->AddComponent<Host>();
        std::vector<RoutineHandle> handles;
        for (int i = 0; i < kBatch; ++i) {
            const int id = round * kBatch + i;
            Routine r;
            switch (i % 3) {
                case 0: r = Stamped<120>(id, kWaits, throws, &ledger); break;
                case 1: r = Stamped<4>(id, kWaits, throws, &ledger); break;
                default: r = Parent(id, kWaits, throws, &ledger); break;
            }
            if (c.ending == Ending::NeverStarted) continue;  // the frame goes with `r`
            handles.push_back(host->StartCoroutine(std::move(r)));
        }
        world.StepFrame();
        switch (c.ending) {
            case Ending::StoppedMidWait:
                for (RoutineHandle& h : handles) host->StopCoroutine(h);
                break;
            case Ending::HostDestroyedMidWait: GameObject::Destroy(object); break;
            case Ending::HostDisabledMidWait: host->SetEnabled(false); break;
            default: break;
        }
        world.StepFrames(kWaits + 1);
        ASSERT_EQ(world.Routines().Count(), 0u) << "round " << round;
        if (c.ending != Ending::HostDestroyedMidWait) GameObject::Destroy(object);
        world.StepFrame();
    }
    EXPECT_EQ(ledger.corrupt, 0);
    EXPECT_EQ(ledger.made, kRounds * c.locals);
    EXPECT_EQ(ledger.destroyed, ledger.made);
    EXPECT_EQ(ledger.finished, kRounds * c.finishes);
    EXPECT_EQ(log.Contains(LogChannel::Exception, "thrown on purpose"), throws);
}

// A thrown child ends its parent too: nothing of a throwing round finishes.
INSTANTIATE_TEST_SUITE_P(
    EveryEnding, RoutineFrameTest,
    ::testing::Values(EndingCase{"RunsOut", Ending::RunsOut, 64, 64},
                      EndingCase{"Throws", Ending::Throws, 64, 0},
                      EndingCase{"StoppedMidWait", Ending::StoppedMidWait, 64, 0},
                      EndingCase{"HostDestroyedMidWait", Ending::HostDestroyedMidWait, 64, 0},
                      EndingCase{"HostDisabledMidWait", Ending::HostDisabledMidWait, 64, 0},
                      EndingCase{"NeverStarted", Ending::NeverStarted, 0, 0}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// Routines of staggered lengths end on different frames and new ones start every frame,
// so frames are given back and handed out again while their neighbours wait.
TEST(RoutineFrames, FramesFreedWhileOthersWaitAreReusedWithoutDisturbingThem) {
    World world;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Ledger ledger;
    int id = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (int i = 0; i < 6; ++i, ++id) {
            const int waits = 1 + id % 11;
            host->StartCoroutine(id % 2 ? Stamped<4>(id, waits, false, &ledger) : Stamped<60>(id, waits, false, &ledger));
        }
        world.StepFrame();
    }
    world.StepFrames(12);
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_EQ(ledger.corrupt, 0);
    EXPECT_EQ(ledger.finished, id);
    EXPECT_EQ(ledger.destroyed, id);
}

TEST(RoutineFrames, AFinishedRoutinesFrameGoesToTheNextRoutineOfItsSize) {
    if (kPlainHeap) GTEST_SKIP() << "under AddressSanitizer frames come from the plain heap";
    World world;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::set<const void*> places;
    for (int i = 0; i < 500; ++i) {
        const void* where = nullptr;
        host->StartCoroutine(Located(&where));
        places.insert(where);
        world.StepFrames(2);  // it ends, and its frame is given back
    }
    EXPECT_EQ(places.size(), 1u);
}

// Task records and frames outlive the World that used them: a World destroyed with
// routines mid-wait gives both back, and the next World's routines run in them. Rounds
// of different sizes, so that a later World needs more records than an earlier one left.
TEST(RoutineFrames, AWorldDestroyedMidWaitLeavesItsRecordsToTheNext) {
    Ledger ledger;
    int started = 0;
    for (int count : {40, 10, 90, 5}) {
        SCOPED_TRACE(count);
        World world;
        Host* host = GameObject::Create("host")->AddComponent<Host>();
        std::vector<RoutineHandle> handles;
        for (int i = 0; i < count; ++i, ++started) {
            // Half hosted by a component, half by nobody; all still waiting when the World goes.
            Routine r = i % 2 ? Stamped<4>(started, 1000, false, &ledger) : Stamped<60>(started, 1000, false, &ledger);
            handles.push_back(i % 2 ? host->StartCoroutine(std::move(r)) : world.Routines().Start(std::move(r)));
        }
        world.StepFrames(3);
        EXPECT_EQ(world.Routines().Count(), static_cast<std::size_t>(count));
        for (RoutineHandle h : handles) EXPECT_TRUE(world.Routines().IsRunning(h));
        EXPECT_EQ(ledger.corrupt, 0);
        EXPECT_EQ(ledger.destroyed, started - count) << "the locals of the previous World's routines are gone";
    }
    EXPECT_EQ(ledger.destroyed, started);
    EXPECT_EQ(ledger.finished, 0);

    // The last World's routines run to their ends in what the others gave back.
    World world;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < 100; ++i) host->StartCoroutine(Stamped<60>(started + i, 2 + i % 4, false, &ledger));
    world.StepFrames(7);
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_EQ(ledger.corrupt, 0);
    EXPECT_EQ(ledger.finished, 100);
    EXPECT_EQ(ledger.destroyed, started + 100);
}
