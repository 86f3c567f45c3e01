/*
 * Drives a PanelManager on the virtual clock and checks it from outside through its events, its
 * log lines and the view it reports as active. The fixture appends five manager events to one
 * shared list, so a test can compare the whole order of steps at once. Tests that look at one
 * phase clear that list just before it. Checks of delayed work step the world by hand, because
 * nothing moves on between frames.
 */
#include <stdexcept>

#include "NavTestScene.h"

namespace navtest {
namespace {

class ContentManagerTest : public NavScene {
protected:
    // These initialisers run after the NavScene base is built, so panels already exists, and
    // before the frame stepped in the constructor, so both contents are defined when the manager
    // starts.
    TestPanel* loading = AddContent<TestPanel>(*panels, "LoadingPanel");
    OtherPanel* inGame = AddContent<OtherPanel>(*panels, "InGamePanel");
    std::vector<std::string> events;

    ContentManagerTest() {
        panels->Opening.Subscribe([this](const std::string& t) { events.push_back("Opening " + t); });
        panels->ActiveViewChanged.Subscribe([this](const std::string& t) { events.push_back("Changed " + t); });
        panels->Opened.Subscribe([this](const std::string& t) { events.push_back("Opened " + t); });
        panels->Closing.Subscribe([this](const std::string& t) { events.push_back("Closing " + t); });
        panels->Closed.Subscribe([this](const std::string& t) { events.push_back("Closed " + t); });
        Frames(1);  // the managers start
    }
};

TEST_F(ContentManagerTest, OpenAndCloseAnnounceEveryStepInOrder) {
    auto params = std::make_shared<PanelParams>("LoadingPanel");
    params->OpenCallback = [&] { events.push_back("OpenCallback"); };
    // The active view is read when the callback runs, not when it is set up. The expected text
    // "(none)" therefore proves that the manager had let go of the panel by then.
    params->CloseCallback = [&](bool success) {
        events.push_back(std::string("CloseCallback ") + (success ? "true" : "false") + " active " +
                         TypeOf(panels->ActiveView()));
    };
    loading->Opening.Subscribe([&] { events.push_back("view Opening"); });

    EXPECT_EQ(panels->Open(params), loading);
    EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
    // Opening alone does not raise Opened. This call brings both "Opened LoadingPanel" and
    // "OpenCallback"; the ChangePanel test below makes no such call and sees neither for its
    // panel.
    loading->OnOpened();  // a concrete panel reports when it is ready
    panels->Close();

    // The close callback runs after the manager's Closed and sees it idle.
    EXPECT_EQ(events, (std::vector<std::string>{"Opening LoadingPanel", "Changed LoadingPanel", "view Opening",
                                                "Opened LoadingPanel", "OpenCallback", "Closing LoadingPanel",
                                                "Closed LoadingPanel", "CloseCallback false active (none)"}));
    EXPECT_FALSE(loading->GetGameObject().ActiveSelf());
    EXPECT_TRUE(HasLine(LogChannel::Info, "[ContentManagerBase] : Content Opened: LoadingPanel"));
    EXPECT_EQ(panels->PreviousPanelView.Get(), loading);
}

TEST_F(ContentManagerTest, UndefinedTypeOrMissingParametersOpenNothing) {
    panels->Open("LoadingPanel");
    events.clear();
    // The typed empty pointer picks the overload that takes parameters, not the one that takes a
    // type name.
    overlays->Open(std::shared_ptr<OverlayParams>());
    EXPECT_TRUE(HasLine(LogChannel::Error, "[ContentManagerBase] : Content Params could NOT be found!"));

    panels->Close();
    // Closing LoadingPanel added entries of its own. They are dropped here so that the empty list
    // below speaks only for the failed Open.
    events.clear();
    EXPECT_EQ(panels->Open("NoSuchPanel"), nullptr);
    EXPECT_TRUE(HasLine(LogChannel::Error, "[ContentManagerBase] : Content Definition could NOT be found!"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(panels->ActiveView(), nullptr);
}

TEST_F(ContentManagerTest, DefinitionsKeepTheFirstEntryAndIndexClassesAtStart) {
    // The helper creates a second object and offers it under a key that is already taken. The
    // manager logs the clash and keeps its first entry, yet the helper still returns the new
    // object, which is why the two pointers differ.
    auto* duplicate = AddContent<TestPanel>(*panels, "LoadingPanel");
    EXPECT_TRUE(HasLine(LogChannel::Error, "[ContentManagerBase] : LoadingPanel alreadys EXISTS in definitions!"));
    EXPECT_EQ(panels->Definitions().at("LoadingPanel").Get(), loading);
    EXPECT_NE(duplicate, loading);

    panels->AddDefinition("Tablet", inGame, "Tablet");
    EXPECT_TRUE(HasLine(LogChannel::Warning, "[ContentManagerBase] : Variation Tablet does not exist. Adding new."));
    EXPECT_EQ(panels->Definitions().count("Tablet"), 0u);  // the selected variation is always Default

    // The lookup goes by class, not by type name. Two TestPanel objects exist at this point and
    // the defined one is found; a class with no definition in this manager gives null.
    EXPECT_EQ(panels->GetDefinition<TestPanel>(), loading);
    EXPECT_EQ(panels->GetDefinition<OtherPanel>(), inGame);
    EXPECT_EQ(panels->GetDefinition<TestPopup>(), nullptr);
}

TEST_F(ContentManagerTest, CompareActiveContentType) {
    EXPECT_FALSE(panels->CompareActiveContentType("LoadingPanel"));
    panels->Open("LoadingPanel");
    EXPECT_TRUE(panels->CompareActiveContentType("LoadingPanel"));
    // The comparison is case sensitive.
    EXPECT_FALSE(panels->CompareActiveContentType("loadingpanel"));
}

TEST_F(ContentManagerTest, CloseAndDoRunsAtOnceWhenIdleOtherwiseOneFixedStepAfterClosed) {
    int runs = 0;
    panels->CloseAndDo([&] { ++runs; });
    EXPECT_EQ(runs, 1);

    panels->Open("LoadingPanel");
    panels->CloseAndDo([&] { ++runs; });
    EXPECT_EQ(events.back(), "Closed LoadingPanel");  // panels close at once
    // One fixed-step interval (0.02 s) of real time, also while the game is paused.
    Time::SetTimeScale(0.0f);
    // The first step reaches 0.015 s, short of 0.02 s, and the second reaches 0.030 s and passes
    // it. The half second that follows shows that the action runs once and is then forgotten.
    world.StepFrame(0.015);
    EXPECT_EQ(runs, 1);
    world.StepFrame(0.015);
    EXPECT_EQ(runs, 2);
    Seconds(0.5);
    EXPECT_EQ(runs, 2);
    // The scale is set through a static call and not on this world, so the test puts it back
    // itself.
    Time::SetTimeScale(1.0f);
}

TEST_F(ContentManagerTest, OpenWhileActiveIsRefusedUseChangePanel) {
    panels->Open("LoadingPanel");
    EXPECT_EQ(panels->Open("InGamePanel"), nullptr);
    EXPECT_TRUE(HasLine(LogChannel::Error,
                        "[PanelManager] : LoadingPanel is ALREADY opened. Close it or use ChangePanel"));
    EXPECT_EQ(panels->ActiveView(), loading);
}

TEST_F(ContentManagerTest, ChangePanelOpensTheNextOneFixedStepAfterTheClose) {
    panels->ChangePanel("LoadingPanel");  // nothing active: opens at once
    EXPECT_EQ(panels->ActivePanelView(), loading);

    events.clear();
    panels->ChangePanel("LoadingPanel");  // already shown
    EXPECT_TRUE(events.empty());

    panels->ChangePanel("InGamePanel");
    // The old panel is gone at once but the next one is not up yet, so there is a short gap in
    // which ActiveView is null. Callers must be ready for that.
    EXPECT_EQ(panels->ActiveView(), nullptr);
    world.StepFrame(0.015);
    EXPECT_EQ(panels->ActiveView(), nullptr);
    world.StepFrame(0.015);
    EXPECT_EQ(panels->ActivePanelView(), inGame);
    EXPECT_EQ(panels->PreviousPanelView.Get(), loading);
    EXPECT_EQ(events, (std::vector<std::string>{"Closing LoadingPanel", "Closed LoadingPanel", "Opening InGamePanel",
                                                "Changed InGamePanel"}));
}

TEST_F(ContentManagerTest, ChangePanelCarriesItsParametersToTheView) {
    auto params = std::make_shared<PanelParams>("InGamePanel");
    params->TransitionImage = "fade";
    panels->ChangePanel(params);
    ASSERT_EQ(panels->ActivePanelView(), inGame);
    auto copy = inGame->GetParameters();
    ASSERT_TRUE(copy);
    // GetParameters hands out a separate object with the same values, while Params returns the
    // very pointer that was passed in. Changing the copy leaves the view's own parameters alone.
    EXPECT_NE(copy, params);
    EXPECT_EQ(copy->TransitionImage, "fade");
    EXPECT_EQ(inGame->Params(), params);
}

TEST_F(ContentManagerTest, GetPanelViewRaisesForATypeNotDefinedAsAPanel) {
    EXPECT_EQ(panels->GetPanelView("InGamePanel"), inGame);
    try {
        panels->GetPanelView("SkillUpgradePopup");
        // Reached only if the call returns normally. An exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Content type SkillUpgradePopup is not defined as a panel!");
    }
}

}  // namespace
}  // namespace navtest
