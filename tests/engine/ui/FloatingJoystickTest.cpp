/*
 * Checks how the floating joystick turns finger, keyboard and controller input into one direction,
 * and when such input sets the time scale back to 1. The fixture builds a pixel canvas with one
 * joystick and runs a frame, so each test starts with an idle joystick whose base is hidden.
 * Finger steps are checked straight after the helper call, while injected keys and stick values
 * are checked after a Frame().
 */
#include "UiTestFixture.h"

namespace uitest {
namespace {

class JoystickTest : public UiTest {
protected:
    JoystickTest() {
        canvas = PixelCanvas("JoystickCanvas");
        joystick = CreateFloatingJoystick(&canvas->GetTransform(), 200);  // radius 100
        Frame();
    }
    Vector2 Handle() const { return joystick->Handle()->AnchoredPosition(); }
    bool BaseShown() const { return joystick->Background()->GetGameObject().ActiveSelf(); }
    GameObject* canvas;
    FloatingJoystick* joystick;
};

TEST_F(JoystickTest, BaseAppearsAtThePressAndThePressResumesTime) {
    EXPECT_FALSE(BaseShown());
    Time::SetTimeScale(0);
    Down({300, 400}, 0);
    EXPECT_TRUE(BaseShown());
    EXPECT_TRUE(joystick->IsPressed());
    EXPECT_EQ(Time::TimeScale(), 1);
    Vector3 base = joystick->Background()->GetTransform().Position();
    EXPECT_NEAR(base.x, 300, 1e-3);
    EXPECT_NEAR(base.y, 400, 1e-3);
    EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
}

TEST_F(JoystickTest, AxesFollowTheDragClampedToTheRadiusWithADeadZone) {
    Down({300, 400}, 0);
    struct Row {
        Vector2 finger;
        Vector2 axes, handle;
    };
    const Row rows[] = {
        {{350, 400}, {0.5f, 0}, {50, 0}},
        {{300, 300}, {0, -1}, {0, -100}},
        {{300, 700}, {0, 1}, {0, 100}},  // past the edge: clamped
        {{600, 700}, {0.70710678f, 0.70710678f}, {70.710678f, 70.710678f}},
        {{305, 400}, {0, 0}, {5, 0}},  // inside the dead zone (10 pixels)
    };
    for (const Row& row : rows) {
        // The finger stays down through all rows, and each offset is measured from the press at
        // (300, 400), not from the row before. So (600, 700) is an offset of (300, 300), about 424
        // long, cut back to length 100: 70.71 on each axis.
        MoveTo(row.finger, 0);
        // Outside the dead zone the axis is plain offset over radius, 50 / 100 = 0.5, with no
        // rescaling for the zone. Inside it the axes are zero, yet the handle still follows the
        // finger.
        EXPECT_NEAR(joystick->Horizontal(), row.axes.x, 1e-4) << row.finger.x << "," << row.finger.y;
        EXPECT_NEAR(joystick->Vertical(), row.axes.y, 1e-4) << row.finger.x << "," << row.finger.y;
        EXPECT_NEAR(Handle().x, row.handle.x, 1e-3);
        EXPECT_NEAR(Handle().y, row.handle.y, 1e-3);
    }
    // The last row left the axes at zero, so full deflection is needed here for the checks after
    // Up to prove a reset.
    MoveTo({400, 400}, 0);
    Up({400, 400}, 0);
    EXPECT_FALSE(BaseShown());
    EXPECT_FALSE(joystick->IsPressed());
    EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
    EXPECT_EQ(Handle(), Vector2(0, 0));
}

TEST_F(JoystickTest, RadiusScalesWithTheCanvas) {
    canvas->GetComponent<CanvasScaler>()->ScaleFactor = 0.5f;  // radius 50 pixels
    Frame();
    Down({300, 400}, 0);
    MoveTo({325, 400}, 0);
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4);
}

TEST_F(JoystickTest, KeysDriveTheAxesAndStartingToMoveResumesTimeUnlessCovered) {
    Time::SetTimeScale(0);
    Input::InjectKeyDown(KeyCode::W);
    Input::InjectKeyDown(KeyCode::D);
    Frame();
    // Two keys at once give a direction of length 1, not (1, 1).
    EXPECT_NEAR(joystick->Horizontal(), 0.70710678f, 1e-4);
    EXPECT_NEAR(joystick->Vertical(), 0.70710678f, 1e-4);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(BaseShown());

    // Holding on does not count again.
    Time::SetTimeScale(0);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0);
    Input::InjectKeyUp(KeyCode::W);
    Input::InjectKeyUp(KeyCode::D);
    Frame();
    EXPECT_EQ(joystick->Direction(), Vector2(0, 0));

    // Under a popup the keys belong to the popup.
    GameObject* popup = PixelCanvas("Popup", 5);
    Box("Blocker", popup, {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f));
    Input::InjectKeyDown(KeyCode::UpArrow);
    Frame();
    EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
    EXPECT_EQ(Time::TimeScale(), 0);
    // Once it is gone, the held key starts the movement.
    popup->SetActive(false);
    Frame();
    EXPECT_EQ(joystick->Vertical(), 1);
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(JoystickTest, ControllerStickDrivesTheAxesAndAFingerWinsOverKeys) {
    Input::InjectGamepadConnected(1);
    Input::InjectGamepadAxis(1, GamepadAxis::LeftX, -1);
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), -1, 1e-4);
    Input::InjectGamepadAxis(1, GamepadAxis::LeftX, 0);
    Input::InjectKeyDown(KeyCode::A);
    // The stick is back at 0 but A is still held. A would pull the horizontal axis to -1, so the 0
    // expected below shows that the finger replaces the keys rather than adding to them.
    Down({300, 400}, 0);
    MoveTo({300, 450}, 0);
    EXPECT_EQ(joystick->Direction(), Vector2(0, 0.5f));
    // Closing the joystick's canvas stops it.
    canvas->SetActive(false);
    EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
}

}  // namespace
}  // namespace uitest
