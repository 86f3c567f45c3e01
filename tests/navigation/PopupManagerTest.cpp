/*
 * Exercises the wait list that stands between a popup request and its opening. Register only
 * places the request; a routine later opens the front entry if no popup is active and the master
 * switch, the panel's blacklist and the panel's animations allow it. Tests therefore have to let
 * frames pass between a request and a check of the active popup, while the list itself can be read
 * at once. The fixture records the order of activation and counts accepted requests and the
 * moments when everything is closed.
 */
#include <any>

#include "NavTestScene.h"
#include "engine/ui/Canvas.h"

namespace navtest {
namespace {

struct RestorablePopup : PopupView {
    std::vector<int> restoredWith;
    void Restore(std::any info) override {
        // Read before info is moved on to the base class. The cast throws std::bad_any_cast for
        // anything but an int, so tests must restore this popup with an int.
        restoredWith.push_back(std::any_cast<int>(info));
        PopupView::Restore(std::move(info));
    }
};

// Offers both ways to learn that the animations are over, a flag to ask and an event to wait for.
// They are independent here, so a test has to keep them in step.
struct AnimatedPanel : PanelView, IPanelAnimationsHandler {
    Event<bool> finished;
    bool done = false;
    Event<bool>& AllAnimationsFinished() override { return finished; }
    bool IsAnimationsFinished() const override { return done; }
};

class PopupManagerTest : public NavScene {
protected:
    std::vector<std::string> opened;  // popup types in the order they became active
    int incoming = 0;
    int allClosed = 0;

    PopupManagerTest() {
        for (const char* type : {"P", "A", "B", "C"}) AddContent<TestPopup>(*popups, type);
        AddContent<TestPanel>(*panels, "Home");
        AddContent<TestPanel>(*panels, "Game");
        popups->ActiveViewChanged.Subscribe([this](const std::string& t) { opened.push_back(t); });
        popups->IncomingPopupScreen.Subscribe([this] { ++incoming; });
        popups->AllPopupsClosed.Subscribe([this] { ++allClosed; });
        popups->GetGameObject().AddComponent<Canvas>()->SetSortingOrder(10);  // read when the manager starts
        Frames(1);
    }

    std::string Active() const { return TypeOf(popups->ActiveView()); }
    // Closes the active popup (animated) and waits until the next one had time to open.
    void CloseAndSettle() {
        popups->Close();
        // Half a second covers both the closing animation and the pause before the next popup
        // opens. With a shorter wait the next Close could arrive while nothing is active.
        Seconds(0.5);
    }
    std::vector<std::string> WaitingTypes() const {
        std::vector<std::string> out;
        for (const ViewInfo& info : popups->WaitList()) out.push_back(info.Params->ContentType);
        return out;
    }
};

TEST_F(PopupManagerTest, OpensOnTheFrameAfterTheRequestAtTheEndOfTheFrame) {
    popups->Register("P", NavigationType::Queue);
    EXPECT_EQ(Active(), "(none)");
    Frames(1);
    EXPECT_EQ(Active(), "P");
    EXPECT_EQ(incoming, 1);
    auto* view = popups->ActivePopupView();
    // Sorting order of the manager's canvas + 5.
    auto params = std::dynamic_pointer_cast<PopupParams>(view->Params());
    ASSERT_TRUE(params);
    EXPECT_EQ(params->SortingOrder, 15);
    EXPECT_EQ(popups->CurrentOrder(), 15);
}

TEST_F(PopupManagerTest, StackRequestJumpsTheQueue) {
    popups->Register("P", NavigationType::Queue);
    Frames(1);
    popups->Register("A", NavigationType::Queue);
    popups->Register("B", NavigationType::Queue);
    popups->Register("C", NavigationType::Stack);
    // Traced: A gives [A], B gives [A, B], and C as a stack request goes in front, giving [C, A,
    // B]. P is already active and so is not in the list.
    EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"C", "A", "B"}));
    Frames(5);
    EXPECT_EQ(Active(), "P");  // one popup at a time

    // The four closes take away P, C, A and B in turn. AllPopupsClosed comes only after the last,
    // not after each close, hence the count of 1.
    for (int i = 0; i < 4; ++i) CloseAndSettle();
    EXPECT_EQ(opened, (std::vector<std::string>{"P", "C", "A", "B"}));
    EXPECT_EQ(Active(), "(none)");
    EXPECT_EQ(allClosed, 1);
    EXPECT_TRUE(popups->IsQueueStackEmpty());
}

TEST_F(PopupManagerTest, NoDuplicateListDiscardsASecondRequestActiveOrWaiting) {
    popups->SetNoDuplicateList(ListContainer{"A"});
    const std::string discard = "[PopupManager] : Same content with type A exists in queue. Discarding...";
    struct Case {
        const char* first;
        // The event counts accepted requests, not openings. With A first, A counts and its repeat
        // is discarded, giving 1. With P first, P and the waiting A count and the repeat does not,
        // giving 2.
        int expectedIncoming;
    };
    // A active, then A waiting behind P.
    for (const Case& c : {Case{"A", 1}, Case{"P", 2}}) {
        SCOPED_TRACE(c.first);
        // The list is emptied before the active popup is closed, otherwise a waiting entry could
        // open in its place. The counter and the log are reset only after things have settled, so
        // that they cover this case alone.
        popups->EmptyQueue();
        popups->CloseNow();
        Seconds(0.5);
        incoming = 0;
        log.Clear();
        popups->Register(c.first, NavigationType::Queue);
        Frames(1);
        if (std::string(c.first) != "A") popups->Register("A", NavigationType::Queue);
        popups->Register("A", NavigationType::Queue);
        EXPECT_TRUE(HasLine(LogChannel::Error, discard));
        EXPECT_EQ(incoming, c.expectedIncoming);
    }
    popups->Register("B", NavigationType::Queue);
    popups->Register("B", NavigationType::Queue);  // not listed: both wait
    // The A is left over from the last case, where P is still active and holds everything back.
    EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(PopupManagerTest, MasterSwitchOffStacksRequestsAndOpensNothingUntilOn) {
    popups->ShouldOpenPopup = false;
    popups->Register("A", NavigationType::Queue);
    popups->Register(std::make_shared<PopupParams>("B", NavigationType::Queue, /*forceShow=*/true));
    // With the switch off, both requests are turned into stack requests although they asked for
    // the queue. A goes in first and B is then put in front of it. Force show does not get past
    // this switch.
    EXPECT_EQ(WaitingTypes(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(popups->WaitList().PeekQueue()->Params->NavigationType, NavigationType::Stack);
    Seconds(1.0);
    EXPECT_EQ(Active(), "(none)");

    popups->ShouldOpenPopup = true;  // the routine looks again at the end of every frame
    Frames(2);
    EXPECT_EQ(Active(), "B");
}

TEST_F(PopupManagerTest, BlacklistedPopupWaitsUntilTheNextPanelOpens) {
    popups->SetPanelBlackList({{"Home", ListContainer{"A"}}});
    panels->Open("Home");
    popups->Register("A", NavigationType::Queue);
    // A request held back by the blacklist also becomes a stack request, so it keeps its place at
    // the front for the next panel.
    EXPECT_EQ(popups->WaitList().PeekStack()->Params->NavigationType, NavigationType::Stack);
    Seconds(1.0);
    EXPECT_EQ(Active(), "(none)");

    panels->ChangePanel("Game");
    // Long enough for the panel change, which leaves a gap of one fixed step between the two
    // panels, and for the popup routine to look again. Game has no blacklist entry, so A may open.
    Seconds(0.2);
    EXPECT_EQ(Active(), "A");
}

TEST_F(PopupManagerTest, ForceShowOpensEvenWhileBlacklisted) {
    popups->SetPanelBlackList({{"Home", ListContainer{"A"}}});
    panels->Open("Home");
    // Force show overrides the panel's blacklist, in contrast to the master switch above.
    popups->Register(std::make_shared<PopupParams>("A", NavigationType::Queue, /*forceShow=*/true));
    Frames(2);
    EXPECT_EQ(Active(), "A");
}

TEST_F(PopupManagerTest, PopupsWaitForThePanelsOwnAnimations) {
    auto* panel = AddContent<AnimatedPanel>(*panels, "Animated");
    panels->Open("Animated");
    popups->Register("A", NavigationType::Queue);
    Seconds(0.5);
    EXPECT_EQ(Active(), "(none)");
    // The flag is set before the event is raised, so a listener that asks IsAnimationsFinished in
    // response gets the matching answer.
    panel->done = true;
    panel->finished.Raise(false);
    Frames(2);
    EXPECT_EQ(Active(), "A");
}

TEST_F(PopupManagerTest, RestoreShowsAnEarlierPopupAgainWithItsParameters) {
    auto* restorable = AddContent<RestorablePopup>(*popups, "R");
    // R is defined but has never been opened, and the second type is not even defined. Both are
    // refused without counting as incoming requests.
    EXPECT_FALSE(popups->Restore("R", 1));
    EXPECT_FALSE(popups->Restore("Undefined", 1));
    EXPECT_TRUE(HasLine(LogChannel::Error,
                        "[PopupManager] : ATTEMPTED TO RESTORE A POPUP NEVER OPENED BEFORE! THIS IS NOT ALLOWED!"));
    EXPECT_EQ(incoming, 0);

    auto params = std::make_shared<PopupParams>("R", NavigationType::Queue);
    popups->Register(params);
    Frames(1);
    CloseAndSettle();
    popups->Register("A", NavigationType::Queue);
    // A was registered first, yet R opens first. The 7 travels in a std::any to the view's
    // Restore, and the view gets back the same parameter object it was first opened with.
    EXPECT_TRUE(popups->Restore("R", 7));  // goes in front
    Frames(2);
    EXPECT_EQ(Active(), "R");
    EXPECT_EQ(restorable->restoredWith, (std::vector<int>{7}));
    EXPECT_EQ(restorable->Params(), params);
}

TEST_F(PopupManagerTest, ExistsInQueueFindsAnEntryAnywhere) {
    popups->Register("P", NavigationType::Queue);
    Frames(1);
    // P is active, so these three stay in the list and cover its front, middle and end.
    for (const char* type : {"A", "B", "C"}) popups->Register(type, NavigationType::Queue);
    for (const char* type : {"A", "B", "C"}) EXPECT_TRUE(popups->ExistsInQueue(type)) << type;
    EXPECT_FALSE(popups->ExistsInQueue("P"));  // active, not waiting
    popups->EmptyQueue();
    EXPECT_FALSE(popups->ExistsInQueue("A"));
    EXPECT_EQ(Active(), "P");
}

TEST_F(PopupManagerTest, ClosingByTypeAndWithoutAnimation) {
    popups->CloseButtonClicked();
    EXPECT_TRUE(HasLine(LogChannel::Error, "[PopupManager] : ActivePopupView is NULL!"));

    popups->Register("A", NavigationType::Queue);
    Frames(1);
    // Naming a popup that is not the active one is only a warning and leaves the active one alone.
    popups->Close("B");
    EXPECT_TRUE(HasLine(LogChannel::Warning, "[PopupManager] : Popup is NOT active: B"));
    EXPECT_EQ(Active(), "A");

    // The view is gone when the call returns, with no frame in between.
    popups->CloseNow("A");
    EXPECT_TRUE(HasLine(LogChannel::Warning, "[PopupManager] [Close]: Closing active view Now!"));
    EXPECT_EQ(Active(), "(none)");

    popups->Register("B", NavigationType::Queue);
    Frames(1);
    popups->Close("B");
    EXPECT_TRUE(HasLine(LogChannel::Warning, "[PopupManager] [Close]: Closing active view..."));
    EXPECT_EQ(Active(), "B");  // the closing animation runs first
    Seconds(0.25);
    EXPECT_EQ(Active(), "(none)");
}

TEST_F(PopupManagerTest, OpenBypassesTheWaitList) {
    popups->Register("P", NavigationType::Queue);
    Frames(1);
    // Replaces the active P directly. The incoming count stays at 1, from P alone, because only
    // the wait list announces requests.
    EXPECT_NE(popups->Open("A"), nullptr);
    EXPECT_EQ(Active(), "A");
    EXPECT_EQ(incoming, 1);
}

}  // namespace
}  // namespace navtest
