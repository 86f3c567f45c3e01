/*
 * Checks how the connection controller turns a platform reachability value into a connected flag,
 * a change event and actions that wait for a connection. The fixture replaces the platform query
 * with a lambda that counts its calls and returns a field, so a test changes the network by
 * assigning that field and advancing time. Initialize polls once inside the call and leaves
 * further polling to a routine on the coroutine controller, which is why both controllers are
 * reset first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "foundation/CoroutineController.h"
#include "foundation/InternetConnectionController.h"

using namespace tavlo;

namespace {

constexpr int kNone = static_cast<int>(NetworkReachability::NotReachable);
constexpr int kCarrier = static_cast<int>(NetworkReachability::ReachableViaCarrierDataNetwork);
constexpr int kLan = static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork);

class InternetConnectionTest : public ::testing::Test {
protected:
    // The resets come before the provider and the subscription are installed, so the exact
    // subscriber counts in the tests start from this fixture's single one.
    InternetConnectionTest() {
        CoroutineController::ResetForTests();
        InternetConnectionController::ResetForTests();
        InternetConnectionController::SetReachabilityProvider([this] {
            ++polls;
            return platform;
        });
        InternetConnectionController::StatusChanged.Subscribe([this](bool v) { changes.push_back(v); });
    }
    // The provider and the subscriber both capture this fixture, while the controller is static
    // and outlives it.
    ~InternetConnectionTest() override { InternetConnectionController::ResetForTests(); }

    engine::World world;
    int platform = kNone;
    int polls = 0;
    std::vector<bool> changes;
};

}  // namespace

TEST_F(InternetConnectionTest, BeforeInitializeNothingIsKnownAndActionsWait) {
    platform = kLan;
    int calls = 0;
    InternetConnectionController::DoAfterConnectionAvailable([&] { ++calls; });
    world.AdvanceRealtime(2.0);
    EXPECT_FALSE(InternetConnectionController::HasConnection());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(InternetConnectionController::StatusChanged.SubscriberCount(), 2u);  // the fixture's and the action's
}

TEST_F(InternetConnectionTest, OnlineAtStartIsAnnouncedInsideInitialize) {
    platform = kCarrier;
    InternetConnectionController::Initialize();
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    int calls = 0;
    InternetConnectionController::DoAfterConnectionAvailable([&] { ++calls; });
    EXPECT_EQ(calls, 1);  // at once, inside the call
}

TEST_F(InternetConnectionTest, PollingFollowsThePlatformOncePerRealSecond) {
    InternetConnectionController::Initialize();
    InternetConnectionController::Initialize();  // starts nothing more
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(CoroutineController::Coroutines.size(), 1u);
    world.StepFrame();
    EXPECT_EQ(polls, 2);  // the routine's first poll, one frame after the start
    // The routine polls again 1 and 2 seconds after its first poll; the one at 3 seconds is not
    // due yet, so 2 + 2 = 4.
    world.AdvanceRealtime(2.5);
    EXPECT_EQ(polls, 4);

    // The expected lists are cumulative, since changes is not cleared between rows. Each row
    // advances 1.05 seconds, just over one polling interval, so the new value is sure to be seen.
    struct Step {
        int platform;
        std::vector<bool> changes;
    } steps[] = {
        {kCarrier, {true}},
        {kLan, {true}},  // a change of network kind without a loss raises nothing
        {kNone, {true, false}},
        {kLan, {true, false, true}},
    };
    for (const Step& s : steps) {
        platform = s.platform;
        world.AdvanceRealtime(1.05);
        EXPECT_EQ(changes, s.changes) << "platform " << s.platform;
        EXPECT_EQ(InternetConnectionController::HasConnection(), s.platform != kNone);
    }
}

TEST_F(InternetConnectionTest, WaitingActionsRunOnceInTheirOrder) {
    std::vector<std::string> calls;
    InternetConnectionController::DoAfterConnectionAvailable([&] { calls.push_back("a"); });
    InternetConnectionController::DoAfterConnectionAvailable([&] { calls.push_back("b"); });
    // Values are pushed in directly, without Initialize or polling. The connection comes up three
    // times, but the first time already runs both actions and drops their subscriptions, leaving
    // only the fixture's.
    for (int v : {kNone, kCarrier, kNone, kLan, kNone, kCarrier}) InternetConnectionController::SetInternetReachability(v);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(InternetConnectionController::StatusChanged.SubscriberCount(), 1u);
}

TEST(InternetConnectionDesktop, LoopbackRuleAndHosts) {
    // Every Linux machine has an up and running loopback interface.
    EXPECT_EQ(InternetConnectionController::DesktopReachability(true), kLan);
    struct Case {
        const char* host;
        bool loopback;
    } cases[] = {{"127.0.0.1", true}, {"127.3.2.1", true}, {"localhost", true}, {"::1", true}, {"[::1]", true},
                 {"128.0.0.1", false}, {"gm.example.com", false}, {"::2", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(InternetConnectionController::IsLoopbackHost(c.host), c.loopback) << c.host;
}
