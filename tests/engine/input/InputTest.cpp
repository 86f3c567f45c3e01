/*
 * Drives the input layer with injected events and checks what a game would read in the frame that
 * follows. Injected events wait until StepFrame runs the InputSystem, which turns them into held
 * state, one-frame down and up flags, axes and a list of pointer events. A test therefore injects
 * first, steps a frame, then reads. Input is static, so the fixture resets it before and after
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        Input::Reset();
        world.AddSystem(&system);
    }
    ~InputTest() override { Input::Reset(); }
    void Frame() { world.StepFrame(); }
    // Declared before the world, so it is destroyed after it and the pointer given to AddSystem
    // stays valid for the world's whole life.
    InputSystem system;
    World world;
};

TEST_F(InputTest, KeysReportDownHeldAndUpOnTheFramesTheyHappen) {
    struct Step {
        const char* inject;  // d: down, u: up, in order, before the frame
        bool held, down, up;
    };
    // Down and up mark changes, so they last one frame while held persists. "du" within one frame
    // reports both flags though the key ends up not held, so a quick tap isn't lost. The final "u"
    // hits a key that is already up and reports nothing.
    const Step steps[] = {
        {"", false, false, false}, {"d", true, true, false}, {"", true, false, false},
        {"d", true, false, false},  // repeats of a held key are not new presses
        {"u", false, false, true},  {"", false, false, false},
        {"du", false, true, true},  // tapped between two frames
        {"u", false, false, false},
    };
    int frame = 0;
    for (const Step& s : steps) {
        // Each letter picks one of the two inject functions, and the whole string goes in before
        // the single frame below.
        for (const char* c = s.inject; *c; ++c) (*c == 'd' ? Input::InjectKeyDown : Input::InjectKeyUp)(KeyCode::K);
        Frame();
        EXPECT_EQ(Input::GetKey(KeyCode::K), s.held) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::K), s.down) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::K), s.up) << "frame " << frame;
        EXPECT_FALSE(Input::GetKey(KeyCode::L));
        ++frame;
    }
}

TEST_F(InputTest, MovementKeysMakeTwoAxes) {
    struct Row {
        std::vector<KeyCode> keys;
        Vector2 axes;
    };
    const Row rows[] = {
        {{}, {0, 0}},
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::S}, {0, -1}},
        {{KeyCode::A}, {-1, 0}},
        {{KeyCode::RightArrow}, {1, 0}},
        {{KeyCode::A, KeyCode::D}, {0, 0}},
        {{KeyCode::LeftArrow, KeyCode::A}, {-1, 0}},
        {{KeyCode::W, KeyCode::D}, {1, 1}},
    };
    for (const Row& row : rows) {
        for (KeyCode k : row.keys) Input::InjectKeyDown(k);
        Frame();
        // Exact comparison works because the axes are whole numbers. Opposite keys cancel (A and D
        // give 0), and two keys for one direction still give -1, not -2.
        EXPECT_EQ(Input::KeyboardAxes(), row.axes) << row.keys.size();
        Vector2 move = Input::MoveAxes();
        // W and D give raw axes of (1, 1), which is 1.41 long; MoveAxes must hold that to 1 so
        // diagonal movement isn't faster.
        EXPECT_LE(glm::length(move), 1.0f + 1e-6f);
        // The keys are released and a further frame is run, or they would still be held in the
        // next row.
        for (KeyCode k : row.keys) Input::InjectKeyUp(k);
        Frame();
    }
}

TEST_F(InputTest, ControllersComeAndGoAndTheStickHasADeadZone) {
    // The pad's id is 3 while the count is 1, so ids are not positions in a list.
    Input::InjectGamepadConnected(3);
    Frame();
    EXPECT_EQ(Input::GamepadCount(), 1);
    struct Row {
        Vector2 stick;
        Vector2 move;
    };
    // Past the dead zone the range is stretched to start from 0 again, so 0.6 becomes 0.5 and full
    // deflection stays 1. The first stick is only about 0.14 long and gives nothing. The last is
    // 1.41 long and is cut to length 1, hence 0.7071 on each axis.
    const Row rows[] = {
        {{0.1f, 0.1f}, {0, 0}},     // inside the dead zone
        {{0.6f, 0}, {0.5f, 0}},     // (0.6 - 0.2) / 0.8
        {{0, -1}, {0, -1}},
        {{1, 1}, {0.70710678f, 0.70710678f}},
    };
    for (const Row& row : rows) {
        Input::InjectGamepadAxis(3, GamepadAxis::LeftX, row.stick.x);
        Input::InjectGamepadAxis(3, GamepadAxis::LeftY, row.stick.y);
        Frame();
        EXPECT_NEAR(Input::GamepadMoveAxes().x, row.move.x, 1e-5) << row.stick.x;
        EXPECT_NEAR(Input::GamepadMoveAxes().y, row.move.y, 1e-5) << row.stick.y;
    }
    // The stick is centred first, so the -1 read below can only come from the d-pad.
    Input::InjectGamepadAxis(3, GamepadAxis::LeftX, 0);
    Input::InjectGamepadAxis(3, GamepadAxis::LeftY, 0);
    Input::InjectGamepadButton(3, GamepadButton::DpadLeft, true);
    Input::InjectGamepadButton(3, GamepadButton::A, true);
    Frame();
    EXPECT_EQ(Input::GamepadMoveAxes(), Vector2(-1, 0));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    // Keys win over the controller when both move.
    Input::InjectKeyDown(KeyCode::W);
    Frame();
    EXPECT_EQ(Input::MoveAxes(), Vector2(0, 1));
    // A was pressed a frame ago and is still down, so the press flag has cleared while the held
    // state remains.
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));

    // Losing focus lifts everything; unplugging forgets the controller.
    Input::InjectReleaseAll();
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // The lift counts as a real release: code waiting for an up flag still gets it when focus is
    // lost.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    Input::InjectGamepadDisconnected(3);
    Input::InjectGamepadButton(3, GamepadButton::B, true);  // from a pad that is gone: ignored
    Frame();
    EXPECT_EQ(Input::GamepadCount(), 0);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
}

TEST_F(InputTest, PointersArriveInOrderAndMultiTouchCanBeOff) {
    Input::InjectPointerMove(kMousePointerId, {10, 20});
    Input::InjectPointerDown(kMousePointerId, {10, 20});
    Input::InjectPointerDown(0, {100, 100});
    Input::InjectPointerDown(1, {200, 200});
    Frame();
    // One move and three presses, kept in the order of injection. The mouse appears in this list
    // but isn't counted as a touch, so TouchCount is 2.
    ASSERT_EQ(Input::PointerEvents().size(), 4u);
    EXPECT_EQ(Input::PointerEvents()[3].id, 1);
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 2);
    // A cancel carries no position, so the event has to take the one remembered from the press.
    Input::InjectPointerCancel(0);
    Input::InjectPointerUp(1, {210, 200});
    Frame();
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[0].phase, PointerPhase::Cancel);
    EXPECT_EQ(Input::PointerEvents()[0].position, Vector2(100, 100));  // where it last was
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::SetMultiTouchEnabled(false);
    Input::InjectPointerDown(4, {1, 1});
    Input::InjectPointerDown(5, {2, 2});
    Input::InjectPointerMove(5, {3, 3});
    Input::InjectPointerUp(5, {3, 3});
    Frame();
    // Only finger 4 gets through. The press, move and lift of finger 5 are all dropped, so no move
    // or lift appears without its press.
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].id, 4);
    EXPECT_EQ(Input::TouchCount(), 1);
    // Once the second finger lifted, a new one can be the first again later.
    Input::InjectPointerUp(4, {1, 1});
    Input::InjectPointerDown(5, {9, 9});
    Frame();
    // The lift of 4 and the press of 5 fall in the same frame, and both count because the lift was
    // injected first.
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[1].id, 5);
}

}  // namespace
