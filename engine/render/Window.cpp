/*
 * Opens an SDL window with an OpenGL or GLES context and keeps its sizes, vsync mode and close
 * request up to date. Create works in a fixed order: display check, video start, driver check,
 * window and context, GL version check, then the remaining settings, which need a live context or
 * window. A failed step returns a null window and a printable reason. Afterwards HandleEvent
 * refreshes the sizes from window events, and Present swaps the buffers and paces the frames.
 */
#include "engine/render/Window.h"

#include "engine/core/LogSink.h"
#include "engine/render/GlHeaders.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// A variable that exists but is empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0';
}

// On a desktop Unix SDL quietly falls back to its offscreen driver when there is no
// display server; a game window nobody can see is a configuration mistake unless that
// driver was asked for, so this is caught before SDL starts.
std::string DisplayProblem(const WindowSettings& settings) {
#if defined(__linux__) && !defined(__ANDROID__)
    // A driver named in the settings or the environment is a deliberate choice, so the display
    // variables no longer matter.
    if (!settings.videoDriver.empty() || EnvSet("SDL_VIDEODRIVER")) return {};
    if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return {};
    return "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set). "
           "Run with --headless, or set SDL_VIDEODRIVER=offscreen to render without a display.";
#else
    (void)settings;
    return {};
#endif
}

// Must run before SDL_CreateWindow, because SDL chooses the pixel format from these attributes.
// They are global and persist between attempts, which is why the multisample values are written as
// 0 when unwanted and not just skipped.
void SetContextAttributes(int msaa) {
#if CHEF_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa > 0 ? msaa : 0);
}

}  // namespace

WindowCreateResult Window::Create(const WindowSettings& settings) {
    if (std::string problem = DisplayProblem(settings); !problem.empty()) return {nullptr, problem};
    // The hint has to come before the video subsystem starts, since that is when SDL picks its
    // driver.
    if (!settings.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, settings.videoDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {nullptr, std::string("cannot open a window: SDL video did not start: ") + SDL_GetError()};

    std::unique_ptr<Window> w(new Window());
    w->_driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The environment counts only when the settings name no driver, and only if it says exactly
    // "offscreen".
    bool offscreenAsked = settings.videoDriver == "offscreen" ||
                          (settings.videoDriver.empty() && EnvSet("SDL_VIDEODRIVER") &&
                           std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen");
    if (w->_driver == "offscreen" && !offscreenAsked) {
        // SDL fell back to it because the display named in the environment did not open.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char* display = std::getenv("DISPLAY");
        return {nullptr, std::string("cannot open a window: the display ") + (display ? display : "") +
                             " did not open. Run with --headless, or set SDL_VIDEODRIVER=offscreen."};
    }
    if (w->_driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, "cannot open a window: SDL's dummy video driver has no OpenGL; use SDL_VIDEODRIVER=offscreen"};
    }

    // With high DPI allowed, the drawable can have more pixels than the window has screen
    // coordinates, so the two sizes are tracked separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = std::max(settings.width, 16), height = std::max(settings.height, 16);
    // The first pass uses the requested sample count and the second uses none. The window is
    // rebuilt as well as the context, because its pixel format is fixed at creation. If the
    // request was already 0, the msaa == 0 test ends the loop after one pass.
    for (int msaa : {settings.msaaSamples, 0}) {
        SetContextAttributes(msaa);
        w->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (w->_window) w->_context = SDL_GL_CreateContext(w->_window);
        if (w->_context || msaa == 0) break;
        SDL_DestroyWindow(w->_window);  // try again without multisampling
        w->_window = nullptr;
    }
    if (!w->_window || !w->_context) {
        // The message is built before w is reset, because destroying the window calls SDL again
        // and could replace the error text.
        std::string error = std::string("cannot open a window: no OpenGL ") + (CHEF_GLES ? "ES 3.0" : "3.3 core") +
                            " context (" + SDL_GetError() + ")";
        w.reset();
        return {nullptr, error};
    }
    w->_gles = CHEF_GLES != 0;
    // epoxy packs the version as major * 10 + minor, so 3.3 is 33 and a 3.1 context prints as
    // "3.1" below. It reads the current context, which SDL_GL_CreateContext has just made current.
    int version = epoxy_gl_version();
    if (version < (w->_gles ? 30 : 33)) {
        std::string error = "cannot open a window: OpenGL " + std::to_string(version / 10) + "." +
                            std::to_string(version % 10) + " is too old";
        w.reset();
        return {nullptr, error};
    }
    w->_glDescription = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->_fullscreen = settings.fullscreen;
    // The swap interval applies to the current context, so this cannot move above context
    // creation.
    w->SetVsync(settings.vsync);
    w->SetTargetFrameRate(settings.targetFrameRate);
    w->SetRenderScale(settings.renderScale);
    w->RefreshSizes();
    LogSink::Info("Window: " + std::to_string(w->_drawableWidth) + "x" + std::to_string(w->_drawableHeight) +
                  " pixels, video driver " + w->_driver + ", " + w->_glDescription);
    return {std::move(w), {}};
}

Window::~Window() {
    // The context goes before the window it was made for. Either may be null when Create gave up
    // part-way.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSizes() {
    SDL_GetWindowSize(_window, &_width, &_height);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // At least one pixel is kept, so code that divides by these sizes or allocates from them never
    // sees 0.
    _drawableWidth = std::max(_drawableWidth, 1);
    _drawableHeight = std::max(_drawableHeight, 1);
}

// SDL_QUIT names no window and is accepted at once. Window events for another window return false;
// those for this one return true even when nothing is done with them.
bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        _closeRequested = true;
        return true;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(_window)) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: _closeRequested = true; break;
        // Each of these can alter the size or the pixel density. The sizes are queried again
        // because the event carries only screen coordinates, not drawable pixels.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: RefreshSizes(); break;
        default: break;
    }
    return true;
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
    // The wait follows the swap, so a finished frame is shown before the limiter delays the next
    // one.
    _limiter.Wait();
}

void Window::SetFullscreen(bool fullscreen) {
    // The flag changes only when SDL reports success (0), so ToggleFullscreen keeps working from
    // the real state after a failure.
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullscreen = fullscreen;
    else LogSink::Warning(std::string("Window: fullscreen switch failed: ") + SDL_GetError());
    RefreshSizes();
}

// Interval -1 asks for adaptive vsync, where a late frame is shown at once and does not wait for
// the next refresh. Drivers without it refuse, and 1 is tried next; _vsync records what was
// accepted, not what was asked for.
void Window::SetVsync(bool enabled) {
    if (!enabled) {
        SDL_GL_SetSwapInterval(0);
        _vsync = VsyncMode::Off;
    } else if (SDL_GL_SetSwapInterval(-1) == 0) {
        _vsync = VsyncMode::Adaptive;
    } else if (SDL_GL_SetSwapInterval(1) == 0) {
        _vsync = VsyncMode::On;
    } else {
        _vsync = VsyncMode::Off;
    }
}

void Window::SetRenderScale(float scale) {
    // NaN would pass through clamp unchanged, so non-finite values become full scale; 0.1 becomes
    // 0.25 and 5 becomes 1.
    _renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

int Window::SceneWidth() const {
    // Rounds to the nearest pixel: 1281 at scale 0.5 is 640.5 and gives 641.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(_drawableWidth) * _renderScale)));
}
int Window::SceneHeight() const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(_drawableHeight) * _renderScale)));
}

}  // namespace engine
