/*
 * Feeds simulated mouse input to a TavButton and checks its press state, its scale and its clicks.
 * The fixture places one button on a canvas and counts the clicks it raises. Tests move, press and
 * release through Pointer, then wait for the scale to follow.
 */
#include "ResultsUiFixture.h"
#include "game/ui/TavButton.h"

namespace uitest {
namespace {

class TavButtonTest : public ResultsUiTest {
protected:
    void SetUp() override {
        GameObject* canvas = CreateCanvas("Canvas");
        // With a constant pixel size and a factor of 1, the button's 200 by 100 units are also its
        // size in screen pixels, whatever the screen's resolution.
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        scaler->ScaleMode = UiScaleMode::ConstantPixelSize;
        scaler->ScaleFactor = 1;
        Image* face =
            CreateImage("Button", &canvas->GetTransform(), UiSprite::Rect, Color::White(), {200, 100});
        button = face->GetGameObject().AddComponent<chef::TavButton>();
        button->OnClick.Subscribe([this] { ++clicks; });
        Frames(1);
    }
    // Runs one frame after the injected event so that it is handled before the caller checks the
    // button or sends the next event.
    void Pointer(PointerPhase phase, Vector2 at) {
        if (phase == PointerPhase::Down) Input::InjectPointerDown(kMousePointerId, at);
        if (phase == PointerPhase::Move) Input::InjectPointerMove(kMousePointerId, at);
        if (phase == PointerPhase::Up) Input::InjectPointerUp(kMousePointerId, at);
        Frames(1);
    }
    float Scale() const { return button->GetTransform().LocalScale().x; }

    static constexpr Vector2 kOver{540, 960};
    static constexpr Vector2 kOff{540, 1500};
    chef::TavButton* button = nullptr;
    int clicks = 0;
};

TEST_F(TavButtonTest, ClicksOnlyWhenReleasedOverItself) {
    // Leaving the button while pressed cancels the click for good: in the third case the release
    // is over the button again, yet nothing is counted.
    const struct {
        const char* name;
        bool slideOff, backOver;
        int clicks;
    } cases[] = {
        {"press and release over it", false, false, 1},
        {"slide off and release", true, false, 0},
        {"slide off and back, then release", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Pointer(PointerPhase::Move, kOver);
        Pointer(PointerPhase::Down, kOver);
        EXPECT_TRUE(button->isPressed);
        Seconds(0.25);
        EXPECT_NEAR(Scale(), chef::TavButton::kPressedScale, 1e-4f) << "shrinks while pressed";
        if (c.slideOff) Pointer(PointerPhase::Move, kOff);
        if (c.backOver) Pointer(PointerPhase::Move, kOver);
        // Released where the pointer already is: off the button in the second case, over it in the
        // other two.
        Pointer(PointerPhase::Up, c.backOver || !c.slideOff ? kOver : kOff);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isPressed);
        Seconds(0.25);
        EXPECT_NEAR(Scale(), 1.0f, 1e-4f) << "back to full size";
        // Takes the pointer off the button, so the next case enters it afresh.
        Pointer(PointerPhase::Move, kOff);
    }
}

TEST_F(TavButtonTest, ThePlainClickIsSuppressedAndAnInactiveButtonDoesNotShrink) {
    PointerEventData e;
    // A direct click call raises nothing; clicks come from the release, so one tap does not count
    // twice.
    button->OnPointerClick(e);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(false);
    Pointer(PointerPhase::Move, kOver);
    Pointer(PointerPhase::Down, kOver);
    EXPECT_FALSE(button->isPressed);
    Seconds(0.25);
    EXPECT_EQ(Scale(), 1.0f);
    Pointer(PointerPhase::Up, kOver);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TavButtonTest, ThePressFeedbackRunsWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Pointer(PointerPhase::Move, kOver);
    Pointer(PointerPhase::Down, kOver);
    // With the time scale at 0 the scale can change only if the button's animation runs on
    // unscaled time.
    Seconds(0.25);
    EXPECT_NEAR(Scale(), chef::TavButton::kPressedScale, 1e-4f);
    Pointer(PointerPhase::Up, kOver);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
