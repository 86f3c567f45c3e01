#pragma once
// The SDL2 side of input: translates SDL events into Input's injected events. Compiled
// only in builds with the renderer (CHEF_RENDER); this header itself needs no SDL.
//   keys       by scancode (W/A/S/D work on any layout); Android's back key is Escape
//   mouse      the left button as pointer kMousePointerId, other buttons as button state;
//              mouse events SDL synthesises from touches are dropped (the touch is used)
//   touch      each finger a pointer with a small id from 0, reused once lifted
//   controllers SDL_GameController, opened and closed as they are plugged in and out
// Positions are converted to screen space (drawable pixels, origin bottom-left, +y up),
// and the window's drawable size and display density are kept in Screen.
//
//   SdlInput::Init();
//   SdlInput::SetWindow(window.Handle());
//   each frame:  SdlInput::PumpEvents([&](const SDL_Event& e) { window.HandleEvent(e); });
//                world.Frame();     // InputSystem applies the events at the frame's start

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlInput {
public:
    // Starts SDL's game-controller subsystem; controllers already attached arrive as
    // "added" events on the next pump. Returns false (logged) when SDL refuses.
    static bool Init();
    static void Shutdown();

    // The window whose drawable pixels pointer positions are measured in.
    static void SetWindow(SDL_Window* window);

    // Polls every pending SDL event, translates input events and hands every event to
    // `forward` (the window's HandleEvent) in the order they came.
    static void PumpEvents(const std::function<void(const SDL_Event&)>& forward = {});

    // Translates one event; true when it was an input event.
    static bool HandleEvent(const SDL_Event& event);
};

}  // namespace engine
