#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (GLES 3.0 on phones), resizable,
// high-DPI aware, fullscreen toggle, vsync switch, frame-rate limiter and the 3D
// render-resolution scale. Event pumping belongs to the input layer, which forwards each
// event to HandleEvent.

#include "engine/render/FrameLimiter.h"

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Chef Arena";
    int width = 1280;   // window size in screen coordinates (not pixels on a high-DPI display)
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool resizable = true;
    bool vsync = true;
    int targetFrameRate = 0;   // 0: no limiter
    float renderScale = 1.0f;  // 0.25..1: the 3D scene's resolution relative to the window
    int msaaSamples = 0;       // multisampling of the window's framebuffer; dropped if unsupported
    // Empty: SDL's default choice (SDL_VIDEODRIVER from the environment is honoured).
    // "offscreen" renders without any display (EGL + a software GL driver do).
    std::string videoDriver;
};

enum class VsyncMode { Off, On, Adaptive };

class Window;

struct WindowCreateResult {
    std::unique_ptr<Window> window;  // null on failure
    std::string error;               // why, ready to print
    explicit operator bool() const { return window != nullptr; }
};

class Window {
public:
    // Fails with a clear message (no crash) when there is no display to open a window on
    // and no offscreen driver was asked for, when SDL cannot start, or when no OpenGL 3.3
    // (GLES 3.0) context can be made.
    static WindowCreateResult Create(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Resize, close and display-change events; returns true when the event was about this
    // window. SDL_QUIT also counts as a close request.
    bool HandleEvent(const SDL_Event& event);
    bool CloseRequested() const { return _closeRequested; }
    void ClearCloseRequest() { _closeRequested = false; }

    // Swaps buffers, then waits for the target frame rate when one is set.
    void Present();

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    bool IsFullscreen() const { return _fullscreen; }

    // On prefers adaptive vsync where the driver has it, else plain vsync.
    void SetVsync(bool enabled);
    VsyncMode Vsync() const { return _vsync; }
    void SetTargetFrameRate(int framesPerSecond) { _limiter.SetTargetFrameRate(framesPerSecond); }
    int TargetFrameRate() const { return _limiter.TargetFrameRate(); }

    // Clamped to 0.25..1.
    void SetRenderScale(float scale);
    float RenderScale() const { return _renderScale; }

    // The framebuffer in pixels; the 2D layer and WorldToScreen use these pixels.
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    // The window in screen coordinates, the space SDL reports mouse positions in.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Drawable pixels per screen coordinate (2 on a typical high-DPI display): multiply
    // mouse positions by this to get UI pixels.
    float PixelScale() const { return _width > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(_width) : 1.0f; }
    // The 3D scene's pixel size after the render scale.
    int SceneWidth() const;
    int SceneHeight() const;

    bool IsGles() const { return _gles; }
    const std::string& VideoDriver() const { return _driver; }
    const std::string& GlDescription() const { return _glDescription; }
    SDL_Window* Handle() const { return _window; }

private:
    Window() = default;
    void RefreshSizes();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _closeRequested = false;
    bool _fullscreen = false;
    bool _gles = false;
    VsyncMode _vsync = VsyncMode::Off;
    float _renderScale = 1.0f;
    int _width = 0, _height = 0, _drawableWidth = 0, _drawableHeight = 0;
    std::string _driver;
    std::string _glDescription;
    FrameLimiter _limiter;
};

}  // namespace engine
