#pragma once
// The bridge from the UI (engine/ui) to the renderer: replays a frame's UiDrawList
// through the 2D layer, and measures UI text with the renderer's real fonts. Uses only
// the UI's header-only types, so engine_render needs no link to engine_ui.
//
//   engine::RendererTextMeasurer measurer(renderer);
//   engine::TextMeasure::Set(&measurer);           // before the UI lays text out
//   ... renderer.BeginFrame(camera); scene draws;
//   engine::SubmitUiDrawList(renderer, uiSystem.DrawList());
//   renderer.EndFrame();

#include <string_view>

#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Renderer;

// Draws every command in order, between the renderer's BeginFrame and EndFrame.
void SubmitUiDrawList(Renderer& renderer, const UiDrawList& list);

// Text metrics from the renderer's fonts; the headless estimate when it has no font.
class RendererTextMeasurer final : public ITextMeasurer {
public:
    explicit RendererTextMeasurer(Renderer& renderer) : _renderer(renderer) {}
    float Width(std::string_view text, float sizePx, bool bold) const override;
    float LineHeight(float sizePx, bool bold) const override;

private:
    Renderer& _renderer;
    FixedAdvanceTextMeasurer _fallback;
};

}  // namespace engine
