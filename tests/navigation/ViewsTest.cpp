/*
 * Checks what is seen on screen: the scale animations of overlays and popups, popups that load
 * behind a cover, the dimmed background and the escape button. Overlays and popups write their
 * Opened and Closed events to one list, so their order relative to each other can be tested. Time
 * is moved in steps placed just before and just after a limit, and some tests set the time scale
 * to zero to tell game time from real time. The dimming tests reuse the contents of the view tests
 * and add the objects to be moved around.
 */
#include <cmath>

#include "NavTestScene.h"
#include "navigation/BlackenManager.h"

namespace navtest {
namespace {

// Content that takes as long as the test wants.
struct SlowPopup : AsyncPopupView {
    bool ready = false;
    bool conditionsMet = true;
    int shown = 0;
    void Awake() override {
        // Counts how often the popup really comes into view. Opening is raised only after loading
        // has succeeded, so a popup that gave up or was refused leaves this at 0.
        Opening.Subscribe([this] { ++shown; });
    }

protected:
    bool CheckRequiredConditions(std::shared_ptr<AsyncPopupParams>) override { return conditionsMet; }
    Routine InitializeContent() override {
        // Loading is held here until a test sets ready. The flag is never reset, so a later
        // opening gets through without a long wait.
        co_await WaitUntil{[this] { return ready; }};
    }
};

class ViewsTest : public NavScene {
protected:
    TestOverlay* cover = AddContent<TestOverlay>(*overlays, "LoadingOverlay");
    TestOverlay* notice = AddContent<TestOverlay>(*overlays, "NoInternetOverlay");
    TestPopup* popup = AddContent<TestPopup>(*popups, "A");
    TestPopup* second = AddContent<TestPopup>(*popups, "B");
    SlowPopup* slow = AddContent<SlowPopup>(*popups, "Slow");
    std::vector<std::string> events;

    ViewsTest() {
        // The casts give both elements one type, which the loop needs to deduce the list.
        for (auto* manager : {static_cast<ContentManagerBase*>(overlays), static_cast<ContentManagerBase*>(popups)}) {
            const std::string kind = manager == overlays ? "overlay " : "popup ";
            // The prefix is captured by value because it lives for one pass of the loop only,
            // while the handler stays subscribed.
            manager->Opened.Subscribe([this, kind](const std::string& t) { events.push_back(kind + "Opened " + t); });
            manager->Closed.Subscribe([this, kind](const std::string& t) { events.push_back(kind + "Closed " + t); });
        }
        Frames(1);
    }
    static float Scale(ContentBase* view) { return view->GetTransform().LocalScale().x; }
};

TEST_F(ViewsTest, AnOverlayIsRefusedWhileAnotherIsActive) {
    EXPECT_EQ(overlays->Open("NoInternetOverlay"), notice);
    // A refusal returns null and keeps the current overlay. Unlike popups, overlays do not replace
    // each other.
    EXPECT_EQ(overlays->Open("LoadingOverlay"), nullptr);
    EXPECT_TRUE(HasLine(LogChannel::Error,
                        "[ContentManagerBase] : Can NOT open LoadingOverlay overlay because NoInternetOverlay is "
                        "ALREADY active!"));
    EXPECT_EQ(overlays->ActiveView(), notice);
    overlays->CloseButtonClicked();  // no close button: nothing happens
    EXPECT_EQ(overlays->ActiveView(), notice);
}

TEST_F(ViewsTest, AnimatedOverlayGrowsFromAThirdInScaledTime) {
    overlays->Open("NoInternetOverlay");
    EXPECT_FLOAT_EQ(Scale(notice), 0.3f);
    // Traced: 0.25 s of game time is not enough, the two paused seconds add nothing, and another
    // 0.1 s makes 0.35 s, by which time the overlay has reported.
    Seconds(0.25);
    EXPECT_TRUE(events.empty());
    EXPECT_GT(Scale(notice), 0.3f);

    Time::SetTimeScale(0.0f);  // the animation follows the game's time
    Seconds(2.0);
    EXPECT_TRUE(events.empty());
    Time::SetTimeScale(1.0f);
    Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"overlay Opened NoInternetOverlay"}));
    EXPECT_FLOAT_EQ(Scale(notice), 1.0f);

    overlays->Close();
    // Closing is shorter than opening: still active at 0.15 s, gone at 0.25 s. The object keeps
    // the small scale, ready for the next opening.
    Seconds(0.15);
    EXPECT_EQ(overlays->ActiveView(), notice);  // shrinking
    Seconds(0.1);
    EXPECT_EQ(overlays->ActiveView(), nullptr);
    EXPECT_FLOAT_EQ(Scale(notice), 0.3f);
    EXPECT_FALSE(notice->GetGameObject().ActiveSelf());
    EXPECT_EQ(overlays->PreviousOverlayView.Get(), notice);
}

TEST_F(ViewsTest, OverlayWithoutAnimationOpensAndClosesAtOnce) {
    // The false turns the animation off. Opened and Closed are then raised inside the calls
    // themselves, so no frame is stepped in this test.
    overlays->Open(std::make_shared<LoadingOverlayParams>(false));
    EXPECT_EQ(events, (std::vector<std::string>{"overlay Opened LoadingOverlay"}));
    EXPECT_FLOAT_EQ(Scale(cover), 1.0f);
    overlays->Close();
    EXPECT_EQ(events.back(), "overlay Closed LoadingOverlay");
}

TEST_F(ViewsTest, PopupScaleAnimationsStartFromWhereTheScaleIs) {
    popups->Open("A");
    Seconds(0.25);
    EXPECT_TRUE(events.empty());  // already at scale 1: still reports after 0.3 s
    Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"popup Opened A"}));

    popups->Close();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(Scale(popup), 0.3f);
    EXPECT_EQ(events.back(), "popup Closed A");

    // The close left the scale at 0.3. Three frames are 0.05 s, so the popup must be strictly
    // between its start and full size.
    popups->Open("A");  // grows from 0.3
    Frames(3);
    EXPECT_GT(Scale(popup), 0.3f);
    EXPECT_LT(Scale(popup), 1.0f);
}

TEST_F(ViewsTest, AsyncPopupGivesUpAfterItsTimeLimit) {
    // The 2 is the limit in seconds.
    popups->Register(std::make_shared<AsyncPopupParams>("Slow", 2));
    Frames(1);
    EXPECT_EQ(popups->ActiveView(), slow);
    EXPECT_EQ(overlays->ActiveView(), cover);  // the loading cover, opened at once
    // The popup already counts as active while its object is still hidden behind the cover.
    // ActiveView alone does not tell whether the user can see it.
    EXPECT_FALSE(slow->GetGameObject().ActiveSelf());

    Time::SetTimeScale(0.0f);  // the limit runs in real time
    // 1.85 s stays below the limit and 2.15 s passes it. The game is paused throughout, so a limit
    // kept in game time would never run out here.
    Seconds(1.85);
    EXPECT_FALSE(log.Contains("Waiting timer"));
    Seconds(0.3);
    EXPECT_TRUE(HasLine(LogChannel::Info, "[AsyncPopupView] : Waiting timer has finished. Closing popup!"));
    EXPECT_EQ(overlays->ActiveView(), nullptr);
    Time::SetTimeScale(1.0f);
    // The cover is already gone at the limit; the popup itself is given half a second of running
    // time to finish closing.
    Seconds(0.5);
    EXPECT_EQ(popups->ActiveView(), nullptr);
    EXPECT_EQ(slow->shown, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "popup Opened Slow"), 0);
}

TEST_F(ViewsTest, AsyncPopupWithPlainParametersWaitsWithoutLimitThenShows) {
    // A request by name alone carries no async parameters and so sets no limit. The cover stays
    // for as long as loading takes.
    popups->Register("Slow", NavigationType::Queue);
    Frames(1);
    EXPECT_EQ(overlays->ActiveView(), cover);
    Seconds(30.0);
    EXPECT_EQ(overlays->ActiveView(), cover);
    EXPECT_EQ(slow->shown, 0);

    slow->ready = true;
    // A few frames let the waiting routine notice the flag, take the cover away and raise Opening.
    // Opened follows only after the popup's own animation, hence the further 0.35 s.
    Frames(3);
    EXPECT_EQ(overlays->ActiveView(), nullptr);
    EXPECT_EQ(slow->shown, 1);
    EXPECT_TRUE(slow->GetGameObject().ActiveSelf());
    Seconds(0.35);
    EXPECT_EQ(events, (std::vector<std::string>{"overlay Opened LoadingOverlay", "overlay Closed LoadingOverlay",
                                                "popup Opened Slow"}));
    EXPECT_FALSE(log.Contains("Waiting timer"));
}

TEST_F(ViewsTest, AsyncPopupClosedAtOnceWhileLoadingCanOpenAgain) {
    popups->Open("Slow");
    Frames(2);
    // Closing in the middle of loading has to remove the cover too, or it would stay up with
    // nothing left to close it.
    popups->CloseNow();
    EXPECT_EQ(popups->ActiveView(), nullptr);
    EXPECT_EQ(overlays->ActiveView(), nullptr);

    slow->ready = true;
    popups->Open("Slow");
    Seconds(0.4);
    // The abandoned first load was waiting for the same flag. Had it survived the close, it would
    // have woken as well and the count could be 2.
    EXPECT_EQ(slow->shown, 1);
    EXPECT_EQ(events.back(), "popup Opened Slow");
}

TEST_F(ViewsTest, AsyncPopupRefusingItsConditionsClosesWithoutCover) {
    slow->conditionsMet = false;
    // The conditions are checked before the cover goes up, so the user sees nothing. The caller
    // gets null, and the manager has 0.3 s to let go of the view.
    EXPECT_EQ(popups->Open("Slow"), nullptr);
    EXPECT_EQ(overlays->ActiveView(), nullptr);
    Seconds(0.3);
    EXPECT_EQ(popups->ActiveView(), nullptr);
    EXPECT_EQ(slow->shown, 0);
}

class DimmingTest : public ViewsTest {
protected:
    GameObject* background = GameObject::Create("Background", &root->GetTransform());
    GameObject* home = GameObject::Create("HomeButton", &root->GetTransform());
    GameObject* lifted = GameObject::Create("Lifted", &root->GetTransform());
    BlackenManager* dimming = nullptr;

    DimmingTest() {
        // Hidden before the dimming component is created, so that the tests start from a
        // background that is down.
        background->SetActive(false);
        // Each non-blocked object lists the content types for which it is lifted, which means made
        // a child of the background while such a type is shown. HomeButton answers to one overlay,
        // Lifted to both popups.
        dimming = GameObject::Create("Dimming", &root->GetTransform())
                      ->AddComponent<BlackenManager>(BlackenManagerSettings{
                          .PopupRoot = &popups->GetGameObject(),
                          .OverlayRoot = &overlays->GetGameObject(),
                          .BackgroundObject = background,
                          .NonBlockedObjects = {{.Object = home, .ContentTypes = {"NoInternetOverlay"}},
                                                {.Object = lifted, .ContentTypes = {"A", "B"}}},
                      });
    }
    Transform* BackgroundParent() const { return background->GetTransform().Parent(); }
    bool BackgroundFirstUnder(ContentManagerBase* manager) const {
        // As first child the background comes before every view of that manager.
        return BackgroundParent() == &manager->GetTransform() && background->GetTransform().SiblingIndex() == 0;
    }
};

TEST_F(DimmingTest, BackgroundIsUpExactlyWhileAPopupOrOverlayIs) {
    popups->Register("A", NavigationType::Queue);
    popups->Register("B", NavigationType::Queue);
    Frames(1);
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_TRUE(BackgroundFirstUnder(popups));
    EXPECT_EQ(lifted->GetTransform().Parent(), &background->GetTransform());

    popups->Close();
    Seconds(0.23);  // A closed, B not yet opened: no flicker
    EXPECT_EQ(popups->ActiveView(), nullptr);
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_EQ(lifted->GetTransform().Parent(), &root->GetTransform());  // back home, first child
    // It does not return to the place it was created in, which was after the managers and the
    // other objects. Sibling order under the root therefore changes once something has been
    // lifted.
    EXPECT_EQ(lifted->GetTransform().SiblingIndex(), 0);

    Seconds(0.3);
    EXPECT_EQ(TypeOf(popups->ActiveView()), "B");
    popups->CloseNow();
    // B was the last entry, so nothing is waiting and the background may go down.
    Seconds(0.2);
    EXPECT_FALSE(background->ActiveSelf());  // the wait list ran empty
}

TEST_F(DimmingTest, WithAnOverlayOnTopTheBackgroundStaysUnderTheOverlayLayer) {
    overlays->Open("NoInternetOverlay");
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_TRUE(BackgroundFirstUnder(overlays));
    EXPECT_EQ(home->GetTransform().Parent(), &background->GetTransform());

    popups->Open("A");
    EXPECT_TRUE(BackgroundFirstUnder(overlays));
    // The first lifted element ends the walk: the overlay's element stays lifted.
    EXPECT_EQ(lifted->GetTransform().Parent(), &root->GetTransform());

    overlays->Close();
    Seconds(0.25);
    // A is still open beneath the overlay, so closing the overlay moves the background down one
    // layer instead of hiding it. The lifted element changes with it: HomeButton goes back and
    // Lifted goes up.
    EXPECT_TRUE(BackgroundFirstUnder(popups));
    EXPECT_EQ(home->GetTransform().Parent(), &root->GetTransform());
    EXPECT_EQ(lifted->GetTransform().Parent(), &background->GetTransform());

    popups->CloseNow();
    Seconds(0.1);
    EXPECT_FALSE(background->ActiveSelf());
}

class EscapeTest : public NavScene {
protected:
    EscapeTest() {
        AddContent<TestPanel>(*panels, "MainMenuPanel");
        AddContent<TestPanel>(*panels, "Game");
        AddContent<TestPopup>(*popups, "Plain");
        Frames(1);
    }
};

TEST_F(EscapeTest, GoesHomeFromAnyOtherPanel) {
    Nav::HandleEscapeButton();  // no panel: nothing
    EXPECT_EQ(panels->ActiveView(), nullptr);

    panels->Open("Game");
    popups->Open("Plain");
    // Lets the popup finish its opening before the button is pressed.
    Seconds(0.35);
    Nav::HandleEscapeButton();
    // Enough for the fixed step of 0.02 s that ChangePanel leaves between closing one panel and
    // opening the next.
    Seconds(0.05);
    EXPECT_EQ(TypeOf(panels->ActiveView()), "MainMenuPanel");
    EXPECT_EQ(TypeOf(popups->ActiveView()), "Plain");  // it has no close button
    EXPECT_FALSE(world.QuitRequested());
}

TEST(Escape, ASecondPressOnTheHomePanelWithinOneSecondQuits) {
    struct Case {
        const char* name;
        // Each gap is measured from the previous press, not from the first one.
        std::vector<double> gaps;  // seconds before each further press
        bool quits;
    };
    // In the last case the presses fall at 0, 1.2 and 1.5 s. The second is too late to quit but
    // starts a new one-second window, and the third comes 0.3 s into it. A late press thus counts
    // as a first press.
    const Case cases[] = {
        {"one press", {}, false},
        {"second press after half a second", {0.5}, true},
        {"second press after more than a second", {1.2}, false},
        {"third press soon after a late second", {1.2, 0.3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GameObject::Create takes no world, so this one has to exist before the first object is
        // created. A new one in each pass also keeps a quit request from reaching the next case.
        World fresh;  // a new start: the first press never quits
        TweenSystem freshTweens{fresh};
        GameObject::Create("Navigation")->AddComponent<Nav>();
        auto* manager = GameObject::Create("Panels")->AddComponent<PanelManager>();
        GameObject* object = GameObject::Create("Home", &manager->GetTransform());
        auto* homePanel = object->AddComponent<TestPanel>();
        manager->AddDefinition("MainMenuPanel", homePanel);
        // The manager has to start before it is asked to open the panel.
        fresh.StepFrame();
        manager->Open("MainMenuPanel");

        Nav::HandleEscapeButton();
        for (double gap : c.gaps) {
            fresh.AdvanceRealtime(gap);
            Nav::HandleEscapeButton();
        }
        EXPECT_EQ(fresh.QuitRequested(), c.quits);
    }
}

}  // namespace
}  // namespace navtest
