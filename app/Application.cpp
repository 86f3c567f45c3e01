/*
 * Runs the program from parsed options to exit code: it prepares the data folder and the log,
 * opens a window and renderer if needed, builds the scene into the World, then loops until
 * something asks it to stop. Each pass handles window events, steps the World once, presents the
 * frame if the render system drew one, and tests the stop conditions. Time comes from the wall
 * clock in a normal windowed run, and from fixed steps of 1/60 s when headless or taking a
 * screenshot. The order of set-up and tear-down matters, because the services and the render
 * system hold references to objects created before them.
 */
#include "app/Application.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/EngineServices.h"
#include "app/SceneBuilders.h"
#include "app/SceneRenderSystem.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlInput.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawListRenderer.h"
#include "engine/render/Window.h"
#include "foundation/TavLog.h"

namespace chef {

using namespace engine;

Application::Application(AppOptions options) : _options(std::move(options)) {}
Application::~Application() = default;

namespace {

// Taken while the program's statics are set up, before main: start-up is counted from
// (about) the process start, command line and data folder included.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

// Relays the window's lifecycle to the scene the way a phone relays app switches.
void RelayWindowEvent(World& world, const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    // Focus and pause are separate signals: a window that merely loses focus gets no pause call
    // from here, only a minimised one does.
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: world.SendApplicationFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: world.SendApplicationFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: world.SendApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: world.SendApplicationPause(false); break;
        default: break;
    }
}

}  // namespace

int Application::Run() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An existing folder is not an error here, so ec alone tells failure. The folder must be there
    // before SetUpServices opens the preferences database in it.
    fs::create_directories(_options.dataDir, ec);
    if (ec) {
        std::cerr << "chef-arena: cannot create the data folder " << _options.dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    if (!_options.logFile.empty() && !LogSink::SetLogFile(_options.logFile)) {
        std::cerr << "chef-arena: cannot open the log file " << _options.logFile << "\n";
        return 1;
    }
    tavlo::TavLog::IsDebugModeOn = _options.debugLog;
    if (!_options.debugLog) LogSink::SetStderrMinimum(LogChannel::Warning);
    // Without --seed the clock supplies one. The value is kept for the report, so the seed of an
    // unseeded run can be read back. Seeding comes before BuildScene so that random draws made
    // while building follow it too.
    const unsigned long long seed =
        _options.seed ? *_options.seed
                      : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    const auto processStart = kProcessStart;

    // A screenshot needs a window (an offscreen one will do) but not real time: such runs
    // go on the virtual clock at full speed and draw only the frame they save.
    const bool wantScreenshot = !_options.screenshot.empty();
    // A plain run has a window and the wall clock; --headless alone has no window and the virtual
    // clock; --screenshot, with or without --headless, has a window and the virtual clock.
    const bool wantWindow = !_options.headless || wantScreenshot;
    const bool virtualClock = _options.headless || wantScreenshot;

    // Locals are destroyed in reverse order, so the measurer goes before the renderer it refers
    // to, and the renderer before its window.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RendererTextMeasurer> measurer;
    if (wantWindow) {
        // Vsync is off on the virtual clock, where waiting for the display would hold the steps
        // back.
        auto created = Window::Create(WindowSettings{.width = _options.width,
                                                     .height = _options.height,
                                                     .fullscreen = _options.fullscreen,
                                                     .vsync = !virtualClock,
                                                     .targetFrameRate = 0});
        if (!created) {
            std::cerr << "chef-arena: " << created.error << "\n";
            return 1;
        }
        window = std::move(created.window);
        auto r = Renderer::Create(*window);
        if (!r) {
            std::cerr << "chef-arena: cannot start the renderer: " << r.error << "\n";
            return 1;
        }
        renderer = std::move(r.renderer);
        measurer = std::make_unique<RendererTextMeasurer>(*renderer);
        TextMeasure::Set(measurer.get());
        if (!virtualClock) Audio::OpenDevice();
        SdlInput::Init();
        SdlInput::SetWindow(window->Handle());
        Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    } else {
        Screen::SetSize(_options.width, _options.height);
    }

    WallClock wallClock;
    // With no wall clock given, the loop passes the length of each step to StepFrame itself.
    World world(virtualClock ? nullptr : &wallClock);
    auto services = std::make_unique<EngineServices>(world);
    std::unique_ptr<SceneRenderSystem> renderSystem;
    if (renderer) {
        renderSystem = std::make_unique<SceneRenderSystem>(*window, *renderer);
        // Screenshot runs start with drawing off; the loop turns it on for the one frame that is
        // due.
        renderSystem->SetEnabled(!wantScreenshot);
        world.AddSystem(renderSystem.get());
    }

    SceneContext context{.options = _options, .world = world, .window = window.get(), .renderer = renderer.get()};
    auto scene = BuildScene(context);
    if (!scene) return 1;
    if (renderSystem) {
        // The scene's own overlay (if any), then the UI on top.
        auto overlay = scene->Overlay();
        UiSystem* ui = &services->ui;
        // The lambda keeps a raw pointer into services, so services must outlive the last rendered
        // frame. The loop has ended by the time it is reset.
        renderSystem->SetOverlay([overlay, ui](Renderer& r) {
            if (overlay) overlay(r);
            SubmitUiDrawList(r, ui->DrawList());
        });
    }

    const double frame = 1.0 / 60.0;
    auto wallStart = std::chrono::steady_clock::now();
    double virtualElapsed = 0;
    bool screenshotSaved = false;
    bool firstFrame = true;
    int exitCode = 0;
    while (!world.QuitRequested()) {
        if (window) {
            SdlInput::PumpEvents([&](const SDL_Event& e) {
                window->HandleEvent(e);
                RelayWindowEvent(world, e);
            });
            // Read again every pass, since the events just handled may have resized the window.
            Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
            if (window->CloseRequested()) break;
        }
        // Looks one step ahead, because virtualElapsed grows only after the step. With --at 0.5
        // the frame is due when about 29/60 s have passed, so the picture shows the game at 0.5 s,
        // give or take a step of rounding. With --at 0 it is the first frame.
        const bool screenshotDue = wantScreenshot && !screenshotSaved && virtualElapsed + frame >= _options.screenshotAt;
        if (renderSystem && wantScreenshot) renderSystem->SetEnabled(screenshotDue);

        const auto frameStart = std::chrono::steady_clock::now();
        if (virtualClock) {
            world.StepFrame(frame);
            virtualElapsed += frame;
        } else {
            world.Frame();
            // Unscaled time, so slowing the game down does not push back --time-limit.
            virtualElapsed = Time::UnscaledTime();
        }
        // Only the World's step is timed; event handling, Present and the pacing sleep are left
        // out.
        scene->RecordFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
        if (firstFrame) {
            firstFrame = false;
            scene->SetStartupMs(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count());
        }

        // F11 toggles fullscreen in a window (the frame's input has been read by now).
        if (window && !virtualClock && Input::GetKeyDown(KeyCode::F11)) window->ToggleFullscreen();

        // FrameReady stays false for frames that were not drawn, so those are never presented.
        if (renderSystem && renderSystem->FrameReady()) {
            if (screenshotDue) {
                // Saved before Present, while the drawn frame is still the current one. A failed
                // write also counts as done, so the run ends with exit code 1 instead of trying
                // again.
                if (!renderer->SaveScreenshot(_options.screenshot)) {
                    std::cerr << "chef-arena: cannot write the screenshot " << _options.screenshot << "\n";
                    exitCode = 1;
                }
                screenshotSaved = true;
            }
            window->Present();
            renderSystem->MarkPresented();
            if (screenshotSaved) break;
        }
        if (scene->Finished()) break;
        if (_options.timeLimit > 0 && virtualElapsed >= _options.timeLimit) break;
        if (virtualClock && !_options.speedMax && !wantScreenshot) {
            // The deadline is counted from the start of the loop, so a slow frame is made up by
            // shorter sleeps later. At --speed 2, after 120 steps (2 s of game time), it is
            // wallStart + 1 s; a deadline already past returns at once.
            auto due = wallStart + std::chrono::duration<double>(virtualElapsed / _options.speed);
            std::this_thread::sleep_until(due);
        }
    }
    // The scene hears of the quit before the report is written, and the report is written before
    // the scene that holds its data is released.
    world.SendApplicationQuit();
    if (!_options.report.empty() && !scene->WriteReport(_options.report, seed)) {
        std::cerr << "chef-arena: cannot write the report " << _options.report << "\n";
        exitCode = 1;
    }
    scene.reset();
    world.LoadScene();
    // The services take their systems out of the World as they go, so this must happen while the
    // World is alive.
    services.reset();
    // The text measurer is registered as a raw pointer, so it is cleared before the local that
    // owns it is destroyed.
    TextMeasure::Set(nullptr);
    if (window) {
        Audio::CloseDevice();
        SdlInput::Shutdown();
    }
    return exitCode;
}

}  // namespace chef
