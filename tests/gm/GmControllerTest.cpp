// The services controller: the ready signal online and offline, the first-frame rule for
// pause and focus, quit, the update check, quality to resolution, and the singleton rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GmTestSupport.h"
#include "gm/GmBootstrap.h"
#include "gm/TavGmLiveTune.h"
#include "gm/TavRemoteSettingsProvider.h"

using tavlo::InitializationStatus;
using tavlo::TavGm;
using tavlo::TavGmControllerBase;
using testing::ElementsAre;

namespace {

// Checked both for being logged and for not being logged. If the logged text changes and this copy
// does not, the check for its absence would pass without testing anything.
constexpr const char* kAuthorizationLine = "Request Authorization is ONLY avaliable in iOS";

class GmControllerTest : public gmtest::GmTest {
protected:
    // The services object brings its own HTTP polling.
    GmControllerTest() { world.RemoveSystem(&poll); }

    // Subscribes before the controller exists, so the ready signal cannot be missed. Call it once
    // per test: a second call would add a second subscription and count each signal twice.
    tavlo::TavGmController* Create(tavlo::GmSettings settings) {
        TavGmControllerBase::Initialized.Subscribe([this] { ++readySignals; });
        return tavlo::CreateServicesController(settings);
    }
    tavlo::GmSettings Offline() {
        tavlo::GmSettings s;
        s.offline = true;
        return s;
    }
    bool WaitForReady() {
        return PumpUntil([] { return TavGmControllerBase::IsInitialized(); });
    }
    int readySignals = 0;
};

TEST_F(GmControllerTest, OnlineStartIsReadyOneFixedStepAfterTheRemoteSettings) {
    gmdev::DevConfig config;
    // The value 3 differs from the fallback 0 used when it is read below, so finding 3 proves that
    // the settings came from the service.
    config.service.settingsText = R"({"k":3})";
    StartServer(config);
    SetReachable(true);
    // Starts as true so that only the handler below can clear it. If registration never raised its
    // event, the later check would fail.
    bool readyWhenRegistered = true;
    std::vector<int> order;
    // Registered before the controller is created and again after it, to show that both callbacks
    // wait in one queue and run in the order they were added.
    TavGmControllerBase::DoAfterInitialized([&] { order.push_back(1); });
    Create(ServiceSettings());
    TavGmControllerBase::DoAfterInitialized([&] { order.push_back(2); });
    TavGm::Initialized.Subscribe([&](auto&, auto&) { readyWhenRegistered = TavGmControllerBase::IsInitialized(); });

    ASSERT_TRUE(WaitForReady());
    EXPECT_FALSE(readyWhenRegistered);
    EXPECT_EQ(TavGm::Status(), InitializationStatus::Initialized);
    EXPECT_EQ(TavGm::RemoteSettings().GetInt("k", 0), 3);
    EXPECT_THAT(order, ElementsAre(1, 2));
    // Once the controller is ready nothing is queued any more: the callback runs inside this call,
    // so its entry can be checked on the next line.
    TavGmControllerBase::DoAfterInitialized([&] { order.push_back(3); });
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
    EXPECT_EQ(readySignals, 1);
    EXPECT_TRUE(logs.Contains(kAuthorizationLine));  // "idfaAuthenticationOnInitialize" defaults to true
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmController] : ClientVersion: 0.1"));
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmController] : MinClientVersion: 0"));
}

// The name becomes the end of the generated test name, so gtest needs it to be unique and free of
// spaces and punctuation.
struct OfflineCase {
    const char* name;
    bool offlineFlag;  // --offline, with the service running
    bool reachable;    // what the internet monitor sees
};

class GmOfflineStartTest : public GmControllerTest, public testing::WithParamInterface<OfflineCase> {};

TEST_P(GmOfflineStartTest, StartsWithTheStoredSettingsOneFixedStepLater) {
    StartServer();
    SetReachable(GetParam().reachable);
    // Stored before the controller is created, as a previous session would have left it. Turning
    // authorization off here lets the missing log line below show that the stored copy was already
    // in force when the controller became ready.
    engine::Prefs::SetString("settings", R"({"idfaAuthenticationOnInitialize":false,"k":3})");
    tavlo::GmSettings settings = ServiceSettings();
    settings.offline = GetParam().offlineFlag;
    // Has to come before Create, or the first status change could go unrecorded.
    WatchStatus();
    Create(settings);

    world.StepFrame(0.005);  // the controller starts and the client reports no connection
    EXPECT_THAT(statuses, ElementsAre(InitializationStatus::WaitingToConnectInternet));
    // The stored settings are already in place in this first frame; what is still missing is the
    // controller's own ready signal.
    EXPECT_TRUE(TavGm::RemoteSettings().IsRemoteSettingsReceived());
    // Ready one fixed-step interval (0.02 s) later, counted from the keyed routine's first
    // step, which comes one frame after it was scheduled.
    double elapsed = 0;
    // The limit of one second keeps a controller that never gets ready from hanging the test.
    while (!TavGmControllerBase::IsInitialized() && elapsed < 1) {
        world.StepFrame(0.005);
        elapsed += 0.005;
    }
    // With frames of 0.005 s the interval takes four frames, and the upper bound allows a fifth.
    // The 1e-9 absorbs the rounding error of adding 0.005 repeatedly.
    EXPECT_GE(elapsed, 0.02 - 1e-9);
    EXPECT_LE(elapsed, 0.025 + 1e-9);
    EXPECT_EQ(TavGm::RemoteSettings().GetInt("k", 0), 3);
    EXPECT_FALSE(logs.Contains(kAuthorizationLine));
    EXPECT_TRUE(logs.Contains("[TavGmController] : Tavlo GM is not initialized yet!"));
    // In the case with the flag the service is running and reachable, so an empty request list
    // shows that the flag itself holds the client back.
    EXPECT_TRUE(server->Requests().empty());

    // Only the other case can go on: here the network was reachable from the start, so there is no
    // connection to come back.
    if (GetParam().offlineFlag) return;
    // The connection comes back: registration runs in the background, the game is already going.
    SetReachable(true);
    ASSERT_TRUE(PumpUntil([] { return TavGm::Status() == InitializationStatus::Initialized; }));
    // Registering late must not announce readiness a second time, as the game has been running
    // since the first signal.
    EXPECT_EQ(readySignals, 1);
    EXPECT_EQ(server->Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Starts, GmOfflineStartTest,
                         testing::Values(OfflineCase{"OfflineFlag", true, true},
                                         OfflineCase{"NoConnection", false, false}),
                         [](const testing::TestParamInfo<OfflineCase>& info) { return std::string(info.param.name); });

TEST_F(GmControllerTest, FreshInstallOfflineStillBecomesReady) {
    auto settings = Offline();
    settings.gameId = 0;  // also covers the unconfigured game: the client never starts
    Create(settings);
    // Five frames are about 0.083 s, well past the fixed step of 0.02 s that the ready signal
    // waits for.
    world.StepFrames(5, 1.0 / 60.0);
    EXPECT_TRUE(TavGmControllerBase::IsInitialized());
    // With nothing stored and no connection there are no settings to receive, yet the controller
    // still becomes ready instead of waiting for them.
    EXPECT_FALSE(TavGm::RemoteSettings().IsRemoteSettingsReceived());
    EXPECT_EQ(TavGm::Status(), InitializationStatus::NotStarted);
    EXPECT_TRUE(logs.Contains("Please change default gameId to a valid value!"));
}

TEST_F(GmControllerTest, PauseAndFocusInTheFirstFixedStepAreOnlyLogged) {
    std::vector<std::string> events;
    TavGmControllerBase::PauseStateChanged.Subscribe([&](bool p) { events.push_back(p ? "pause" : "resume"); });
    TavGmControllerBase::FocusStateChanged.Subscribe([&](bool f) { events.push_back(f ? "focus" : "blur"); });
    TavGmControllerBase::ApplicationQuit.Subscribe([&] { events.push_back("quit"); });
    Create(Offline());
    // Lets the controller start but stays below the fixed step of 0.02 s, so the events sent next
    // still fall into its first frame.
    world.StepFrame(0.01);
    world.SendApplicationPause(true);
    world.SendApplicationFocus(false);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmController] : OnApplicationPause: True"));
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmController] : On first frame. Will not fire Pause event."));
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmController] : On first frame. Will not fire Focus event."));
    // The suppressed pause must not record a time of last activity either.
    EXPECT_FALSE(engine::Prefs::HasKey("gmLastActiveAt"));

    // Brings the total to 0.03 s, past the first fixed step, so from here on events are passed on.
    world.StepFrame(0.02);
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmController] : First frame finished!"));
    // A fixed date makes the stored text predictable. It is set only now, after the check that
    // nothing had been written.
    tavlo::GmClock::SetUtcNowForTests([] { return tavlo::UtcTime(std::chrono::sys_days(std::chrono::year{2024} / 2 / 29)); });
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.SendApplicationFocus(true);
    EXPECT_EQ(engine::Prefs::GetString("gmLastActiveAt"), "29 February 2024");
    // Removes what the pause wrote, so the value found after quitting can only have been written
    // by the quit.
    engine::Prefs::DeleteKey("gmLastActiveAt");
    world.SendApplicationQuit();
    EXPECT_THAT(events, ElementsAre("blur", "pause", "resume", "focus", "quit"));
    EXPECT_EQ(engine::Prefs::GetString("gmLastActiveAt"), "29 February 2024");
}

TEST_F(GmControllerTest, QualitySettingsScaleTheResolution) {
    Create(Offline());
    // The scales apply to this initial size and not to the current one: quality 5 comes right
    // after quality 1 and still gives 1080 * 13 / 18 = 780, not a share of 540.
    TavGm::LiveTune()->SetInitialResolution(1080, 2340);
    std::vector<float> scales;
    std::vector<std::pair<int, int>> changes;
    TavGmControllerBase::ResolutionScaleChanged.Subscribe([&](float s) { scales.push_back(s); });
    TavGmControllerBase::ResolutionChanged.Subscribe([&](int w, int h) { changes.emplace_back(w, h); });
    struct Case {
        int quality;
        float scale;
        std::optional<std::pair<int, int>> changed;
        const char* line;
    } cases[] = {{10, 1.0f, std::nullopt, "Resolution is set. W: 1080, H: 2340"},
                 {1, 0.5f, std::pair{540, 1170}, "Resolution is set. W: 540, H: 1170"},
                 {5, 13.0f / 18.0f, std::pair{780, 1690}, "Resolution is set. W: 780, H: 1690"}};
    for (const Case& c : cases) {
        // The lists and the log are emptied for each case, so the checks below see only what this
        // one call produced.
        scales.clear();
        changes.clear();
        logs.Clear();
        TavGm::LiveTune()->ApplyQualitySetting(c.quality);
        EXPECT_THAT(scales, ElementsAre(c.scale)) << c.quality;
        EXPECT_EQ(changes.empty(), !c.changed) << c.quality;
        if (c.changed) {
            EXPECT_THAT(changes, ElementsAre(*c.changed));
        }
        EXPECT_TRUE(logs.Contains(std::string("[DEBUG] [TavGmController] : ") + c.line)) << c.quality;
        // The "is set" line is logged each time, the "is changed" line only when the size really
        // differs.
        EXPECT_EQ(logs.Contains("Resolution is changed!"), c.changed.has_value());
    }
    // Reads the log of the last case, quality 5, since the loop clears it at the start of each
    // round. The order of the cases matters here as well.
    EXPECT_TRUE(logs.Contains("[DEBUG] [TavGmController] [ApplyQualitySettings]: QualitySetting: 5Multiplier: 0.7222222"));
}

struct VersionCase {
    const char* clientVersion;
    bool updateRequired;
};

class GmUpdateCheckTest : public GmControllerTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(GmUpdateCheckTest, ComparesTheClientVersionWithGmsMinimum) {
    gmdev::DevConfig config;
    // The minimum reaches the client in the answer to its registration, so the check needs an
    // online start.
    config.service.gameSettingsText = R"({"minClientVersion":1.5})";
    StartServer(config);
    SetReachable(true);
    // Set before the controller is created, because the comparison is already over by the time it
    // is ready.
    engine::Device::SetApplicationVersion(GetParam().clientVersion);
    int updateRequired = 0;
    TavGmControllerBase::UpdateRequired.Subscribe([&] { ++updateRequired; });
    Create(ServiceSettings());
    ASSERT_TRUE(WaitForReady());
    EXPECT_EQ(updateRequired, GetParam().updateRequired ? 1 : 0);
    EXPECT_EQ(logs.Contains("Min Client Version requirement does NOT satisfied!"), GetParam().updateRequired);
}

// Equal versions satisfy the minimum. "1.5.9" is read as 1.5 and so counts as equal, while "2" is
// read as 2.0 and lies above it.
INSTANTIATE_TEST_SUITE_P(Versions, GmUpdateCheckTest,
                         testing::Values(VersionCase{"1.4", true}, VersionCase{"1.5", false},
                                         VersionCase{"1.5.9", false}, VersionCase{"2", false}));

TEST_F(GmControllerTest, ASecondControllerDestroysItsOwnObject) {
    auto* first = Create(Offline());
    // The factory returns the running controller rather than building another, so it cannot
    // produce a duplicate.
    EXPECT_EQ(tavlo::CreateServicesController(Offline()), first);
    engine::GameObject* duplicate = engine::GameObject::Create("Duplicate");
    // Adding the component by hand goes around the factory, so the duplicate has to notice the
    // running instance and remove itself.
    duplicate->AddComponent<tavlo::TavGmController>(Offline());
    // The frames give the duplicate time to start and its object time to be destroyed before the
    // search.
    world.StepFrames(2, 1.0 / 60.0);
    std::vector<TavGmControllerBase*> all;
    world.FindObjectsOfType(all, true);
    EXPECT_THAT(all, ElementsAre(first));
    EXPECT_EQ(TavGmControllerBase::Instance(), first);
    // One line means the duplicate gave up before it initialized anything.
    EXPECT_EQ(logs.CountOf("[DEBUG] [TavGmController] : Initializing"), 1u);
    EXPECT_TRUE(first->GetGameObject().IsPersistent());
}

}  // namespace
