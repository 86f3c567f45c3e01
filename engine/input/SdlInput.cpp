/*
 * Translates SDL2 events into Input's Inject calls and keeps Screen in step with the window.
 * PumpEvents drains SDL's queue through HandleEvent, which converts scancodes, window coordinates,
 * finger positions and axis values into the engine's own units before injecting them. One static
 * State holds the window, its pixel scale, the finger id table and the open controllers. SetWindow
 * should come before pointer events are handled, because mouse conversion uses the scale and
 * height that RefreshScreen derives from the window.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// An SDL controller handle that this code opened and must close, in CloseController or Shutdown.
// It is keyed by instance id, which SDL keeps for as long as the device is connected, unlike the
// device index.
struct OpenController {
    SDL_JoystickID instance;
    SDL_GameController* controller;
};

struct State {
    // Borrowed: Shutdown only forgets the pointer and does not destroy the window.
    SDL_Window* window = nullptr;
    float pixelScale = 1;  // drawable pixels per window coordinate
    // Maps SDL's finger ids to the small ids Input works with. An entry lives from finger down to
    // finger up.
    std::vector<std::pair<SDL_FingerID, int>> fingers;
    std::vector<OpenController> controllers;
    // True only while this code holds the controller subsystem, so that Shutdown quits it only
    // after a successful Init.
    bool started = false;
};

State& S() {
    static State state;
    return state;
}

// Letters, digits 1 to 9 and F1 to F12 are consecutive in both enums, so an offset is enough:
// SDL_SCANCODE_D is A + 3 and becomes KeyCode::A + 3, which is D. Reordering those KeyCode runs
// would break this.
KeyCode FromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // Leaves out 0, which SDL places after 9 while KeyCode puts Alpha0 before Alpha1. The switch
    // below handles it.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // Android's back key
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        // None tells HandleEvent to drop the key.
        default: return KeyCode::None;
    }
}

// Matches by table instead of by casting, so the two enums may be ordered differently. For a
// button not listed it returns false and leaves out unset, so callers must check the result first.
bool FromControllerButton(Uint8 button, GamepadButton& out) {
    static constexpr std::pair<SDL_GameControllerButton, GamepadButton> kMap[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
    };
    for (auto [sdl, ours] : kMap) {
        if (sdl == button) {
            out = ours;
            return true;
        }
    }
    return false;
}

// Recomputes scale, size and density together, since all three can change when the window is
// resized or moves to another display. Without a window it keeps the current values.
void RefreshScreen() {
    State& s = S();
    if (!s.window) return;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    SDL_GL_GetDrawableSize(s.window, &dw, &dh);
    // Falls back to the window size when no drawable size is reported, which makes the scale 1.
    if (dw <= 0 || dh <= 0) {
        dw = w;
        dh = h;
    }
    // On a high-density display a window 1280 wide may have a drawable 2560 wide, giving a scale
    // of 2. The check on w avoids a division by zero.
    s.pixelScale = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    Screen::SetSize(dw, dh);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(s.window);
    // The display's own figure is used only if the query succeeds and is positive. Otherwise the
    // nominal density is scaled: 96 at a pixel scale of 2 gives 192.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi);
    else
        Screen::SetDpi(Screen::kDefaultDpi * s.pixelScale);
}

// SDL counts window coordinates down from the top, so y is scaled to pixels and then flipped. With
// scale 2 and a screen height of 1440, the point (50, 100) becomes (100, 1240).
Vector2 FromWindow(int x, int y) {
    float scale = S().pixelScale;
    return {static_cast<float>(x) * scale, static_cast<float>(Screen::Height()) - static_cast<float>(y) * scale};
}

// SDL gives touch positions as fractions of the window from 0 to 1, so they are multiplied by the
// pixel size directly and pixelScale plays no part.
Vector2 FromTouch(float x, float y) {
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

// Returns the finger's small id, assigning one only when create is set. An unknown finger
// otherwise yields -1, which is also kMousePointerId, so callers must test for it or the event
// would move the mouse.
int FingerId(SDL_FingerID finger, bool create) {
    auto& fingers = S().fingers;
    for (auto& [f, id] : fingers)
        if (f == finger) return id;
    if (!create) return -1;
    // Picks the lowest free id. With 0, 1 and 2 in use, lifting finger 1 means the next finger
    // gets 1 again.
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [&](auto& p) { return p.second == id; })) ++id;
    fingers.emplace_back(finger, id);
    return id;
}

void ReleaseFinger(SDL_FingerID finger) {
    std::erase_if(S().fingers, [&](auto& p) { return p.first == finger; });
}

// Takes a device index, which can shift as devices come and go, so the instance id is what gets
// stored and passed to Input.
void OpenControllerAt(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    auto& list = S().controllers;
    // A device reported twice is opened once, which keeps a single handle per entry to close.
    if (std::any_of(list.begin(), list.end(), [&](auto& c) { return c.instance == instance; })) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        LogSink::Warning(std::string("Game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // Reads the id back from the opened handle, so the stored key is the one later events from
    // this controller carry.
    instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    list.push_back({instance, controller});
    Input::InjectGamepadConnected(static_cast<int>(instance));
    // SDL may return null when it has no name for the device, and building a string from null is
    // undefined.
    const char* name = SDL_GameControllerName(controller);
    LogSink::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void CloseController(SDL_JoystickID instance) {
    auto& list = S().controllers;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.instance == instance; });
    if (it == list.end()) return;
    // The handle is closed before the entry that holds it is erased. A removal for a controller
    // that was never opened has already returned above.
    SDL_GameControllerClose(it->controller);
    list.erase(it);
    Input::InjectGamepadDisconnected(static_cast<int>(instance));
    LogSink::Info("Game controller disconnected");
}

// Scales SDL's 16-bit range to -1..1. The negative side reaches one step further, so -32768 gives
// slightly less than -1 and the clamp brings it back. Triggers start at 0 in SDL and so end up in
// 0..1.
float AxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // SDL's sticks are down-positive; ours are up-positive like the rest of screen space.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    return v;
}

}  // namespace

// Safe to repeat: once started it returns true without raising SDL's subsystem count again. After
// a failure started stays false, so a later call tries again. Controllers are not opened here but
// when their added events reach HandleEvent.
bool SdlInput::Init() {
    State& s = S();
    if (s.started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        LogSink::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
        return false;
    }
    s.started = true;
    return true;
}

void SdlInput::Shutdown() {
    State& s = S();
    // Handles must be closed while the controller subsystem is still running, so this comes before
    // SDL_QuitSubSystem.
    for (auto& c : s.controllers) SDL_GameControllerClose(c.controller);
    s.controllers.clear();
    s.fingers.clear();
    // SDL counts subsystem inits, so this gives back exactly the one taken by Init. A second
    // Shutdown skips it.
    if (s.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.started = false;
    s.window = nullptr;
}

void SdlInput::SetWindow(SDL_Window* window) {
    S().window = window;
    // Refreshes at once, so Screen and the pixel scale are right before the first resize event
    // arrives.
    RefreshScreen();
}

void SdlInput::PumpEvents(const std::function<void(const SDL_Event&)>& forward) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        // Forwards every event, including those HandleEvent consumed, and only after their input
        // has been injected.
        if (forward) forward(event);
    }
}

// Returns true for event types that belong to input, even when the particular event is dropped,
// such as a key repeat or an unmapped key.
bool SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            KeyCode key = FromScancode(e.key.keysym.scancode);
            if (key == KeyCode::None) return true;
            if (e.type == SDL_KEYDOWN)
                Input::InjectKeyDown(key);
            else
                Input::InjectKeyUp(key);
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL also synthesizes mouse events from touches. Those are skipped here and for
            // buttons, since the finger events already report the same contact.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::InjectPointerMove(kMousePointerId, FromWindow(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The left button goes through the pointer path, so it yields both button state and a
            // pointer event; right and middle set button state only.
            if (e.button.button == SDL_BUTTON_LEFT) {
                Vector2 p = FromWindow(e.button.x, e.button.y);
                if (down)
                    Input::InjectPointerDown(kMousePointerId, p);
                else
                    Input::InjectPointerUp(kMousePointerId, p);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Input::InjectMouseButton(1, down);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                Input::InjectMouseButton(2, down);
            }
            return true;
        }
        case SDL_FINGERDOWN:
            Input::InjectPointerDown(FingerId(e.tfinger.fingerId, true), FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION: {
            // Looks up without creating, so a move from a finger whose down was not seen is
            // dropped instead of claiming an id.
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) Input::InjectPointerMove(id, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) Input::InjectPointerUp(id, FromTouch(e.tfinger.x, e.tfinger.y));
            // Released only after the up is injected, because the lookup above still needs the
            // entry. From here the id is free for the next finger.
            ReleaseFinger(e.tfinger.fingerId);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added event, which is a device index; for the removed event below it is an
            // instance id. That is why the two helpers take different parameters.
            OpenControllerAt(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton button;
            if (FromControllerButton(e.cbutton.button, button))
                Input::InjectGamepadButton(static_cast<int>(e.cbutton.which), button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            // The cast to GamepadAxis below relies on this range check.
            if (axis < SDL_CONTROLLER_AXIS_LEFTX || axis > SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return true;
            // SDL's axis order (left x/y, right x/y, left/right trigger) is ours.
            Input::InjectGamepadAxis(static_cast<int>(e.caxis.which), static_cast<GamepadAxis>(axis),
                                     AxisValue(axis, e.caxis.value));
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    RefreshScreen();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys held while focus leaves never report their release.
                    Input::InjectReleaseAll();
                    break;
                default:
                    break;
            }
            // Window events are reported as not consumed even when used here, so the caller can
            // still act on them.
            return false;
        default:
            return false;
    }
}

}  // namespace engine
