/*
 * Collects injected key, pointer and controller events in a queue and replays them once per frame
 * into static arrays that the getters read. The Inject calls only append to the queue; BeginFrame
 * wipes the previous frame's edges and pointer list, then applies the queue in arrival order,
 * handing pointer events to ApplyPointer. An edge is recorded only when a held flag really
 * changes, so repeated downs add nothing. The movement helpers are computed on demand from that
 * same state, so their answers stay fixed until the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int Index(KeyCode key) { return static_cast<int>(key); }
// Excludes both None and Count. The key arrays hold Count entries, so this check is what keeps an
// odd code from indexing past them.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

// Fingers ignored because multi-touch was off when they went down.
std::vector<int>& IgnoredTouches() {
    // Holds ids, not positions. A finger listed here stays ignored until its own up or cancel
    // arrives, even if the finger that was counting lifts first.
    static std::vector<int> ids;
    return ids;
}

// Each direction has two keys, and holding both still adds only 1. Holding opposite directions
// gives 1 - 1 = 0.
float Axis(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) {
    float v = 0;
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt)) v += 1;
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt)) v -= 1;
    return v;
}

// Only shortens, so partial deflections pass through. A diagonal (1, 1) has length about 1.41 and
// becomes about (0.71, 0.71), which keeps diagonal movement no faster than straight movement.
Vector2 ClampLength(Vector2 v) {
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return ValidKey(key) && _held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && _down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && _up[Index(key)]; }
bool Input::AnyKeyDown() { return std::any_of(std::begin(_down), std::end(_down), [](bool b) { return b; }); }

bool Input::GetMouseButton(int button) { return button >= 0 && button < kMouseButtons && _mouseHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < kMouseButtons && _mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < kMouseButtons && _mouseUp[button]; }

bool Input::GetGamepadButton(GamepadButton button) {
    int b = static_cast<int>(button);
    return std::any_of(_pads.begin(), _pads.end(), [b](const Pad& p) { return p.held[b]; });
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    int b = static_cast<int>(button);
    return std::any_of(_pads.begin(), _pads.end(), [b](const Pad& p) { return p.down[b]; });
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    int b = static_cast<int>(button);
    return std::any_of(_pads.begin(), _pads.end(), [b](const Pad& p) { return p.up[b]; });
}

// Compares magnitudes but returns the signed value: with pads at 0.5 and -0.8 the answer is -0.8.
// On a tie the earlier pad wins, and with no pads the result is 0.
float Input::GetGamepadAxis(GamepadAxis axis) {
    int a = static_cast<int>(axis);
    float best = 0;
    for (const Pad& p : _pads)
        if (std::fabs(p.axes[a]) > std::fabs(best)) best = p.axes[a];
    return best;
}

Vector2 Input::KeyboardAxes() {
    return {Axis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow),
            Axis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow)};
}

Vector2 Input::GamepadMoveAxes() {
    // The stick of the controller that is deflected most, taken as a pair so that the
    // two axes of one stick stay together.
    Vector2 stick{0, 0};
    for (const Pad& p : _pads) {
        Vector2 s{p.axes[static_cast<int>(GamepadAxis::LeftX)], p.axes[static_cast<int>(GamepadAxis::LeftY)]};
        // Strictly greater, so the pad connected first keeps the lead when two sticks are
        // deflected equally.
        if (glm::length(s) > glm::length(stick)) stick = s;
    }
    float len = glm::length(stick);
    if (len > kStickDeadZone) {
        // Rescales the range from the dead zone to 1 onto 0 to 1, so movement starts smoothly
        // instead of jumping to 0.2. A length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The min is
        // needed because each axis is clamped separately, so a corner can be longer than 1.
        float scaled = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
        // Dividing by len leaves only the direction. It cannot be zero here, since len exceeds the
        // dead zone.
        return stick / len * scaled;
    }
    Vector2 pad{0, 0};
    if (GetGamepadButton(GamepadButton::DpadRight)) pad.x += 1;
    if (GetGamepadButton(GamepadButton::DpadLeft)) pad.x -= 1;
    if (GetGamepadButton(GamepadButton::DpadUp)) pad.y += 1;
    if (GetGamepadButton(GamepadButton::DpadDown)) pad.y -= 1;
    return ClampLength(pad);
}

Vector2 Input::MoveAxes() {
    Vector2 keys = KeyboardAxes();
    // Tests the combined axes, not the keys: A and D held together cancel to 0, and the controller
    // is then consulted.
    if (keys.x != 0 || keys.y != 0) return ClampLength(keys);
    return GamepadMoveAxes();
}

// Only queues the event; the key code is checked when BeginFrame replays it. The getters therefore
// do not change until the next frame starts.
void Input::InjectKeyDown(KeyCode key) { Push({.kind = PendingKind::Key, .down = true, .code = Index(key)}); }
void Input::InjectKeyUp(KeyCode key) { Push({.kind = PendingKind::Key, .down = false, .code = Index(key)}); }
void Input::InjectPointerDown(int id, Vector2 position) {
    Push({.kind = PendingKind::Pointer, .pointer = {id, PointerPhase::Down, position}});
}
void Input::InjectPointerMove(int id, Vector2 position) {
    Push({.kind = PendingKind::Pointer, .pointer = {id, PointerPhase::Move, position}});
}
void Input::InjectPointerUp(int id, Vector2 position) {
    Push({.kind = PendingKind::Pointer, .pointer = {id, PointerPhase::Up, position}});
}
void Input::InjectPointerCancel(int id) {
    // A cancel carries no position of its own. ApplyPointer replaces this (0, 0) with the last
    // position known for the pointer.
    Push({.kind = PendingKind::Pointer, .pointer = {id, PointerPhase::Cancel, {0, 0}}});
}
void Input::InjectMouseButton(int button, bool down) {
    Push({.kind = PendingKind::MouseButton, .down = down, .code = button});
}
void Input::InjectGamepadConnected(int padId) { Push({.kind = PendingKind::PadConnect, .padId = padId}); }
void Input::InjectGamepadDisconnected(int padId) { Push({.kind = PendingKind::PadDisconnect, .padId = padId}); }
void Input::InjectGamepadButton(int padId, GamepadButton button, bool down) {
    Push({.kind = PendingKind::PadButton, .down = down, .code = static_cast<int>(button), .padId = padId});
}
void Input::InjectGamepadAxis(int padId, GamepadAxis axis, float value) {
    Push({.kind = PendingKind::PadAxis, .code = static_cast<int>(axis), .padId = padId, .value = value});
}
void Input::InjectReleaseAll() { Push({.kind = PendingKind::ReleaseAll}); }

// The pointer refers into the _pads vector, so it must not be kept across a connect or disconnect.
// BeginFrame looks the pad up afresh for each event.
Input::Pad* Input::FindPad(int id) {
    for (Pad& p : _pads)
        if (p.id == id) return &p;
    return nullptr;
}

// Updates mouse or touch state and then publishes the event in _frame.pointers. The mouse path
// always publishes; a touch event that returns early stays invisible to readers of the list.
void Input::ApplyPointer(const PointerInput& in) {
    PointerInput p = in;
    if (p.id == kMousePointerId) {
        // Must come before the next line, or the placeholder position of a cancel would overwrite
        // the real mouse position.
        if (p.phase == PointerPhase::Cancel) p.position = _mousePosition;
        _mousePosition = p.position;
        if (p.phase == PointerPhase::Down) {
            // The left button's state is driven by pointer events, so button 0 gets its edges here
            // under the same change-only rule as the keys.
            if (!_mouseHeld[0]) _mouseDown[0] = true;
            _mouseHeld[0] = true;
        } else if (p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) {
            if (_mouseHeld[0]) _mouseUp[0] = true;
            _mouseHeld[0] = false;
        }
        _frame.pointers.push_back(p);
        return;
    }

    auto& ignored = IgnoredTouches();
    auto touch = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id == p.id; });
    bool isIgnored = std::find(ignored.begin(), ignored.end(), p.id) != ignored.end();
    switch (p.phase) {
        case PointerPhase::Down:
            if (touch != _touches.end() || isIgnored) return;  // a second down for a live finger
            // Multi-touch is consulted only when a finger goes down. Turning it off leaves fingers
            // already in _touches tracked.
            if (!_multiTouch && !_touches.empty()) {
                ignored.push_back(p.id);
                return;
            }
            _touches.push_back({p.id, p.position});
            break;
        case PointerPhase::Move:
            // Drops moves from ignored fingers as well as unknown ones, since neither is in
            // _touches.
            if (touch == _touches.end()) return;
            touch->position = p.position;
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            // The lift of an ignored finger is swallowed, because its down was never published.
            // Removing the id lets a later touch that reuses it count again.
            if (isIgnored) {
                std::erase(ignored, p.id);
                return;
            }
            if (touch == _touches.end()) return;
            // Reads the stored position before the erase below invalidates the iterator.
            if (p.phase == PointerPhase::Cancel) p.position = touch->position;
            _touches.erase(touch);
            break;
    }
    _frame.pointers.push_back(p);
}

// Edges last exactly one frame, so they are cleared before the queue is replayed. Held flags, axes
// and touches carry over, because a key that stays down sends no further event.
void Input::BeginFrame() {
    std::fill(std::begin(_down), std::end(_down), false);
    std::fill(std::begin(_up), std::end(_up), false);
    std::fill(std::begin(_mouseDown), std::end(_mouseDown), false);
    std::fill(std::begin(_mouseUp), std::end(_mouseUp), false);
    for (Pad& p : _pads) {
        std::fill(std::begin(p.down), std::end(p.down), false);
        std::fill(std::begin(p.up), std::end(p.up), false);
    }
    _frame.pointers.clear();

    // Nothing called from here injects, so the queue can be walked in place; clearing it
    // keeps its capacity for the next frame.
    for (const Pending& e : _pending) {
        switch (e.kind) {
            case PendingKind::Key: {
                if (!ValidKey(static_cast<KeyCode>(e.code))) break;
                // Compares with the held flag before it is updated below. A press and release in
                // one batch thus sets both _down and _up and leaves _held false, so a quick tap
                // between frames is not lost.
                if (e.down && !_held[e.code]) _down[e.code] = true;
                if (!e.down && _held[e.code]) _up[e.code] = true;
                _held[e.code] = e.down;
                break;
            }
            case PendingKind::Pointer:
                ApplyPointer(e.pointer);
                break;
            case PendingKind::MouseButton:
                if (e.code < 0 || e.code >= kMouseButtons) break;
                if (e.down && !_mouseHeld[e.code]) _mouseDown[e.code] = true;
                if (!e.down && _mouseHeld[e.code]) _mouseUp[e.code] = true;
                _mouseHeld[e.code] = e.down;
                break;
            case PendingKind::PadConnect:
                // A repeated connect for a known id is ignored, which keeps ids unique and
                // preserves that pad's state.
                if (!FindPad(e.padId)) _pads.push_back(Pad{.id = e.padId});
                break;
            case PendingKind::PadDisconnect:
                // Drops the pad with all its state. Later events for this id find no pad and are
                // skipped until it connects again.
                std::erase_if(_pads, [&](const Pad& p) { return p.id == e.padId; });
                break;
            case PendingKind::PadButton: {
                Pad* pad = FindPad(e.padId);
                if (!pad || e.code < 0 || e.code >= static_cast<int>(GamepadButton::Count)) break;
                if (e.down && !pad->held[e.code]) pad->down[e.code] = true;
                if (!e.down && pad->held[e.code]) pad->up[e.code] = true;
                pad->held[e.code] = e.down;
                break;
            }
            case PendingKind::PadAxis: {
                Pad* pad = FindPad(e.padId);
                if (!pad || e.code < 0 || e.code >= static_cast<int>(GamepadAxis::Count)) break;
                pad->axes[e.code] = std::clamp(e.value, -1.0f, 1.0f);
                break;
            }
            // Takes effect at its place in the queue: keys pressed before it are lifted with an up
            // edge, while a press queued after it is held as usual.
            case PendingKind::ReleaseAll:
                for (int k = 0; k < kKeyCount; ++k) {
                    if (_held[k]) _up[k] = true;
                    _held[k] = false;
                }
                for (int b = 0; b < kMouseButtons; ++b) {
                    if (_mouseHeld[b]) _mouseUp[b] = true;
                    _mouseHeld[b] = false;
                }
                for (Pad& p : _pads) {
                    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
                        if (p.held[b]) p.up[b] = true;
                        p.held[b] = false;
                    }
                    // Axes have no edges, so they are simply centred; otherwise a stick held at
                    // that moment would keep steering.
                    std::fill(std::begin(p.axes), std::end(p.axes), 0.0f);
                }
                break;
        }
    }
    _pending.clear();
}

// Also discards queued events and switches multi-touch back on, so nothing injected earlier can
// surface in the next BeginFrame. The Screen settings are left alone.
void Input::Reset() {
    std::fill(std::begin(_held), std::end(_held), false);
    std::fill(std::begin(_down), std::end(_down), false);
    std::fill(std::begin(_up), std::end(_up), false);
    std::fill(std::begin(_mouseHeld), std::end(_mouseHeld), false);
    std::fill(std::begin(_mouseDown), std::end(_mouseDown), false);
    std::fill(std::begin(_mouseUp), std::end(_mouseUp), false);
    _mousePosition = {0, 0};
    _touches.clear();
    IgnoredTouches().clear();
    _multiTouch = true;
    _pads.clear();
    _pending.clear();
    _frame.pointers.clear();
}

}  // namespace engine
