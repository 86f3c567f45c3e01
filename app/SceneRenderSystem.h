#pragma once
// Feeds the renderer from the scene once per frame: the main camera, the sky, every
// enabled mesh, shadow, particle emitter, trail and world text, then the UI layer.

#include <functional>

#include "engine/core/World.h"

namespace engine {
class Renderer;
class Window;
}  // namespace engine

namespace chef {

class SceneRenderSystem final : public engine::WorldSystem {
public:
    SceneRenderSystem(engine::Window& window, engine::Renderer& renderer) : _window(window), _renderer(renderer) {}
    int Order() const override { return 1000; }
    void Render() override;

    // When false, frames are simulated but not drawn (fast headless runs up to a screenshot).
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Drawn after the scene each frame (the UI layer, debug overlays).
    void SetOverlay(std::function<void(engine::Renderer&)> overlay) { _overlay = std::move(overlay); }
    // Set once a frame was drawn and not yet presented.
    bool FrameReady() const { return _frameReady; }
    void MarkPresented() { _frameReady = false; }

private:
    engine::Window& _window;
    engine::Renderer& _renderer;
    std::function<void(engine::Renderer&)> _overlay;
    bool _enabled = true;
    bool _frameReady = false;
};

}  // namespace chef
