#pragma once
// engine/input: keyboard, pointer (mouse and touch) and game-controller state for the
// frame, behind a static facade in the manner of game engines. Platform code
// (SdlInput.cpp) and tests feed it through the Inject* calls at any time; InputSystem
// turns what arrived since the last frame into this frame's state at the start of the
// frame, so every hook of one frame sees the same answers.
// Depends on engine/core only; nothing here includes SDL, so tests run headless.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"

namespace engine {

// The mouse is one pointer with this id; touches use their own small ids from 0.
constexpr int kMousePointerId = -1;

enum class PointerPhase : std::uint8_t {
    Down,    // a touch began or the left mouse button went down
    Move,    // moved (the mouse also moves with no button held: hover)
    Up,      // lifted
    Cancel,  // the platform took the touch away; treated as Up at the last position
};

// One raw pointer event, in screen space (pixels, origin bottom-left, +y up).
struct PointerInput {
    int id = kMousePointerId;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position{0, 0};
};

class Input {
public:
    // --- keyboard ------------------------------------------------------------------
    // Held now / went down this frame / went up this frame. A key pressed and released
    // between two frames reports both Down and Up in the next frame, and is not held.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();

    // --- pointers ------------------------------------------------------------------
    // The pointer events that arrived before this frame, in order. Valid until the next frame.
    static const std::vector<PointerInput>& PointerEvents() { return _frame.pointers; }
    static Vector2 MousePosition() { return _mousePosition; }
    // The left mouse button (0), right (1) or middle (2).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int TouchCount() { return static_cast<int>(_touches.size()); }
    // With multi-touch off, only the first finger down counts; later fingers are ignored
    // until it lifts.
    static bool MultiTouchEnabled() { return _multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

    // --- game controllers ----------------------------------------------------------
    // Answers combine every connected controller: a button is held when any holds it,
    // an axis reads the controller with the largest deflection.
    static int GamepadCount() { return static_cast<int>(_pads.size()); }
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);

    // --- movement ------------------------------------------------------------------
    // W/A/S/D and the arrow keys as two axes, each -1, 0 or 1 (+y up); opposite keys cancel.
    static Vector2 KeyboardAxes();
    // The left stick with a radial dead zone (rescaled so the edge of the dead zone is 0),
    // or the d-pad when the stick rests; length at most 1.
    static Vector2 GamepadMoveAxes();
    // Keyboard when any movement key is held, else the controller; length at most 1.
    static Vector2 MoveAxes();
    // Stick deflection below this counts as rest.
    static constexpr float kStickDeadZone = 0.2f;

    // --- feeding (platform layer and tests) -------------------------------------------
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectPointerDown(int id, Vector2 position);
    static void InjectPointerMove(int id, Vector2 position);
    static void InjectPointerUp(int id, Vector2 position);
    static void InjectPointerCancel(int id);
    // Mouse buttons other than the left one: button state only, no pointer events.
    static void InjectMouseButton(int button, bool down);
    static void InjectGamepadConnected(int padId);
    static void InjectGamepadDisconnected(int padId);
    static void InjectGamepadButton(int padId, GamepadButton button, bool down);
    // Stick values -1..1 (+y up), trigger values 0..1.
    static void InjectGamepadAxis(int padId, GamepadAxis axis, float value);
    // Lifts every held key and button (focus lost: the key-up events will never come).
    static void InjectReleaseAll();

    // Applies what was injected since the last call: the start of a frame.
    static void BeginFrame();
    // Forgets all state and everything pending. Tests call it between cases.
    static void Reset();

private:
    struct Pad {
        int id = 0;
        bool held[static_cast<int>(GamepadButton::Count)] = {};
        bool down[static_cast<int>(GamepadButton::Count)] = {};
        bool up[static_cast<int>(GamepadButton::Count)] = {};
        float axes[static_cast<int>(GamepadAxis::Count)] = {};
    };
    enum class PendingKind : std::uint8_t { Key, Pointer, MouseButton, PadConnect, PadDisconnect, PadButton, PadAxis, ReleaseAll };
    struct Pending {
        PendingKind kind;
        bool down = false;
        int code = 0;  // key, mouse button, pad button or axis
        int padId = 0;
        float value = 0;
        PointerInput pointer;
    };
    struct Frame {
        std::vector<PointerInput> pointers;
    };
    struct Touch {
        int id;
        Vector2 position;
    };

    static Pad* FindPad(int id);
    static void ApplyPointer(const PointerInput& p);
    static void Push(Pending p) { _pending.push_back(p); }

    static constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
    static constexpr int kMouseButtons = 3;
    static inline bool _held[kKeyCount] = {};
    static inline bool _down[kKeyCount] = {};
    static inline bool _up[kKeyCount] = {};
    static inline bool _mouseHeld[kMouseButtons] = {};
    static inline bool _mouseDown[kMouseButtons] = {};
    static inline bool _mouseUp[kMouseButtons] = {};
    static inline Vector2 _mousePosition{0, 0};
    static inline std::vector<Touch> _touches;
    static inline bool _multiTouch = true;
    static inline std::vector<Pad> _pads;
    static inline std::vector<Pending> _pending;
    static inline Frame _frame;
};

// Plugs Input into the frame loop: applies the injected events at the start of every
// frame, before every other system (the UI reads the pointers in its own BeginFrame).
class InputSystem final : public WorldSystem {
public:
    static constexpr int kOrder = -1000;
    int Order() const override { return kOrder; }
    void BeginFrame() override { Input::BeginFrame(); }
};

}  // namespace engine
