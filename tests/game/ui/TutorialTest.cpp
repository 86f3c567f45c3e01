/*
 * Drives the tutorial hints through the registered controller and checks when a hint starts, how
 * it ends and how its hand moves. SetUp registers the UI with two event sources and a predicate
 * for the gesture controller, all owned by the fixture, so a test plays the player's part by
 * raising an event or changing a flag. A test calls Play, then raises a gesture or calls
 * StopActiveTutorial, and steps frames before it reads the shared completion counter. The
 * animation tests step time instead and measure the hand image.
 */
#include "ResultsUiFixture.h"
#include "game/ui/TutorialController.h"
#include "game/ui/TutorialKinds.h"

namespace uitest {
namespace {

using chef::TutorialController;
using chef::TutorialType;

class TutorialTest : public ResultsUiTest {
protected:
    void SetUp() override {
        chef::ResultsUiOptions options;
        options.pointerDown = &pointerDown;
        options.dragBegin = &dragBegin;
        // The lambda reads the member whenever it is called, so a test may change gesturesExist
        // after SetUp and still be heard.
        options.gestureControllerExists = [this] { return gesturesExist; };
        tutorials = Register(options).Tutorials;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(tutorials, nullptr);
    }
    // at() throws for a type that has no entry, so ask only for hints the controller has. The
    // tests use Tap, Hold and Drag.
    chef::TutorialBase* Hint(TutorialType type) const { return tutorials->Tutorials().at(type).Get(); }
    float HandScale(TutorialType type) const { return Hint(type)->HandImage->GetTransform().LocalScale().x; }

    Event<Vector2> pointerDown;
    Event<Vector3> dragBegin;
    bool gesturesExist = true;
    TutorialController* tutorials = nullptr;
    int completed = 0;
};

TEST_F(TutorialTest, OneHintAtATime) {
    tutorials->Play(
        TutorialType::Tap, [this] { ++completed; }, "TAP!");
    chef::TutorialBase* tap = Hint(TutorialType::Tap);
    EXPECT_EQ(tutorials->ActiveTutorial(), tap);
    EXPECT_TRUE(tap->GetGameObject().ActiveSelf());
    EXPECT_EQ(tap->Text->GetText(), "TAP!");

    // This callback adds 10 where the first adds 1, so the final count tells them apart: 1 means
    // only the tap callback ran, 11 would mean both did.
    tutorials->Play(TutorialType::Hold, [this] { completed += 10; });
    EXPECT_TRUE(HasLine(LogChannel::Error, "There is a tutorial which is currently running!"));
    EXPECT_EQ(tutorials->ActiveTutorial(), tap) << "the running hint is left untouched";
    EXPECT_FALSE(Hint(TutorialType::Hold)->GetGameObject().ActiveSelf());

    tutorials->StopActiveTutorial();
    // Stepping frames before reading the result leaves open whether the callback runs inside the
    // stop call or a little later.
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tutorials->ActiveTutorial(), nullptr);
    EXPECT_FALSE(tap->GetGameObject().ActiveSelf());
}

TEST_F(TutorialTest, RefusesWhatItCannotPlayOrStop) {
    tutorials->StopActiveTutorial();
    EXPECT_TRUE(HasLine(LogChannel::Warning, "There is not an active tutorial!"));
    tutorials->Play(TutorialType::Swipe, [this] { ++completed; });
    // The last word of the message is the literal text "type", not the value that was asked for.
    EXPECT_TRUE(HasLine(LogChannel::Error, "There is not a tutorial with type: type"));
    EXPECT_EQ(tutorials->ActiveTutorial(), nullptr);
    Frames(2);
    EXPECT_EQ(completed, 0);
}

TEST_F(TutorialTest, TheMatchingGestureEndsAHint) {
    const struct {
        TutorialType type;
        bool pointer;  // the gesture that ends it: pointer down, else drag begin
    } cases[] = {{TutorialType::Tap, true}, {TutorialType::Hold, true}, {TutorialType::Drag, false}};
    // The cases share one controller, so each must leave no hint running, or the next Play would
    // be refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        completed = 0;
        tutorials->Play(c.type, [this] { ++completed; });
        Frames(10);
        // The other gesture does nothing.
        if (c.pointer)
            dragBegin.Raise({1, 2, 0});
        else
            pointerDown.Raise({1, 2});
        // Frames pass before the check that nothing happened, so an ending that takes effect a
        // frame late would still be caught.
        Frames(2);
        EXPECT_EQ(completed, 0);
        if (c.pointer)
            pointerDown.Raise({1, 2});
        else
            dragBegin.Raise({1, 2, 0});
        Frames(2);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(Hint(c.type)->GetGameObject().ActiveSelf());
    }
}

TEST_F(TutorialTest, WithoutTheGestureControllerOnlyAStopEndsAHint) {
    gesturesExist = false;
    tutorials->Play(TutorialType::Tap, [this] { ++completed; });
    pointerDown.Raise({1, 2});
    Frames(3);
    EXPECT_EQ(completed, 0);
    tutorials->StopActiveTutorial();
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TutorialTest, ATapHintAtDoubleSpeedPulsesEveryThreeTenthsOfASecond) {
    // The last argument is the speed. At 2 the hand shrinks from 1.0 to 0.8 in 0.3 s and grows
    // back in the next 0.3 s, so 0.15 s later it is halfway down again, at 0.9.
    tutorials->Play(TutorialType::Tap, {}, {}, 2);
    Seconds(0.3);
    EXPECT_NEAR(HandScale(TutorialType::Tap), 0.8f, 0.02f);
    Seconds(0.3);
    EXPECT_NEAR(HandScale(TutorialType::Tap), 1.0f, 0.02f);
    Seconds(0.15);
    EXPECT_NEAR(HandScale(TutorialType::Tap), 0.9f, 0.02f);
}

TEST_F(TutorialTest, TheDragHandRunsAlongThePathOncePerSecond) {
    tutorials->Play(TutorialType::Drag, {});
    auto* drag = dynamic_cast<chef::DragTutorial*>(Hint(TutorialType::Drag));
    ASSERT_NE(drag, nullptr);
    // The start position is read after one frame of the animation, so the distances below are
    // measured from where the moving hand was, not from its place before the hint ran.
    Frames(1);
    const Vector3 start = drag->HandImage->GetTransform().Position();
    Seconds(0.5);
    EXPECT_GT(glm::length(drag->HandImage->GetTransform().Position() - start), 50.0f);
    Seconds(0.5);
    EXPECT_LT(glm::length(drag->HandImage->GetTransform().Position() - start), 25.0f) << "back at the start";
}

}  // namespace
}  // namespace uitest
