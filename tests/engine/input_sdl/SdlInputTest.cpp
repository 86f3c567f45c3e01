/*
 * Feeds hand-built SDL events to SdlInput::HandleEvent, steps a World that holds an InputSystem,
 * and checks what the Input queries then report. An event is looked at only after the StepFrame
 * that follows it, so each check has the order event, frame, query. Input, SdlInput and Screen are
 * reached through static calls, so the fixture resets or sets them before each test. The first
 * test covers keys, the second pointers, mouse buttons and loss of focus.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace {

using namespace engine;

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        Input::Reset();
        // No window is set, so the 800 by 600 given to Screen on the next line is the size the
        // expected positions rest on.
        SdlInput::SetWindow(nullptr);
        Screen::SetSize(800, 600);
        world.AddSystem(&system);
    }
    ~SdlInputTest() override { Input::Reset(); }
    static SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // Unlike the pixel values in Button, x and y here are fractions of the window: 0.25 of a width
    // of 800 lands at 200.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Declared before world so that it is destroyed after it: world was given this object's
    // address.
    InputSystem system;
    World world;
};

TEST_F(SdlInputTest, KeysAreReadByScancodeAndRepeatsAreDropped) {
    struct Row {
        SDL_Scancode code;
        KeyCode key;
    };
    const Row rows[] = {
        {SDL_SCANCODE_W, KeyCode::W},           {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},    {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_KP_ENTER, KeyCode::Enter}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
        {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_F12, KeyCode::F12},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(SdlInput::HandleEvent(Key(SDL_KEYDOWN, row.code)));
        world.StepFrame();
        EXPECT_TRUE(Input::GetKeyDown(row.key)) << SDL_GetScancodeName(row.code);
        // The key is still held, so the repeat must not make GetKeyDown true for a second frame.
        SdlInput::HandleEvent(Key(SDL_KEYDOWN, row.code, true));
        world.StepFrame();
        EXPECT_FALSE(Input::GetKeyDown(row.key)) << SDL_GetScancodeName(row.code);
        SdlInput::HandleEvent(Key(SDL_KEYUP, row.code));
        world.StepFrame();
        EXPECT_TRUE(Input::GetKeyUp(row.key)) << SDL_GetScancodeName(row.code);
    }
}

TEST_F(SdlInputTest, MouseAndFingersBecomePointersInBottomLeftScreenSpace) {
    SdlInput::HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    SdlInput::HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50));
    // The copy SDL makes of a touch as a mouse click is ignored.
    SdlInput::HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 300, SDL_TOUCH_MOUSEID));
    SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    world.StepFrame();
    const auto& events = Input::PointerEvents();
    // Left button and two fingers make three events; the right button adds none and shows only in
    // GetMouseButton(1).
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, kMousePointerId);
    // SDL counts y down from the top, so 50 becomes 600 - 50 = 550; the finger at 0.75 becomes 600
    // - 450 = 150.
    EXPECT_EQ(events[0].position, Vector2(100, 550));
    EXPECT_EQ(events[1].id, 0);  // fingers get small ids in the order they land
    EXPECT_EQ(events[1].position, Vector2(200, 150));
    EXPECT_EQ(events[2].id, 1);
    EXPECT_TRUE(Input::GetMouseButton(1));

    SdlInput::HandleEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
    SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));  // reuses the freed id 0
    world.StepFrame();
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[1].id, 0);
    // Fingers 42 and 7 are down; 9001 has lifted.
    EXPECT_EQ(Input::TouchCount(), 2);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::HandleEvent(focus);
    world.StepFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

}  // namespace
