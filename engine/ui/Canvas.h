#pragma once
// Canvases: the roots of UI trees, drawn over the 3D scene in screen space.
//   Canvas        sorting order (higher is drawn later, on top, and hit first); a canvas
//                 nested under another is part of its parent's drawing unless it
//                 overrides sorting, in which case it is drawn and hit by its own order
//   CanvasScaler  maps the canvas's reference units to screen pixels
//   CanvasGroup   alpha, interactable and blocks-raycasts for a whole subtree

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class RectTransform;

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay };

class Canvas final : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Nested canvases only: drawn and hit by their own sorting order, not inline.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }
    RenderMode GetRenderMode() const { return RenderMode::ScreenSpaceOverlay; }

    // True when no ancestor object carries a canvas.
    bool IsRootCanvas() const;
    // The root canvas above (or this one).
    Canvas& RootCanvas();
    // Screen pixels per canvas unit (root canvases; nested ones report their root's).
    float ScaleFactor();

    // Lays every canvas out now (as the UI does at the start of a frame and before it
    // draws), so sizes and positions read right after a change are current.
    static void ForceUpdateCanvases();

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All() { return _all; }
    std::uint64_t EnableSequence() const { return _enableSequence; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    std::uint64_t _enableSequence = 0;
    static inline std::vector<Canvas*> _all;
    static inline std::uint64_t _nextSequence = 0;
};

enum class UiScaleMode : std::uint8_t {
    ConstantPixelSize,  // ScaleFactor pixels per unit
    ScaleWithScreenSize,  // fit the reference resolution to the screen
};
enum class ScreenMatchMode : std::uint8_t {
    MatchWidthOrHeight,  // blend (in log space) between fitting the width (0) and the height (1)
    Expand,              // the whole reference area stays visible; the canvas grows on one axis
    Shrink,              // the reference area fills the screen; one axis is cut
};

// On a root canvas. The defaults suit a portrait phone layout of 1080 x 1920 that must
// also read well on a landscape desktop: Expand keeps the whole reference area on
// screen and lets anchored edges spread out on the wider axis.
class CanvasScaler final : public Component {
public:
    UiScaleMode ScaleMode = UiScaleMode::ScaleWithScreenSize;
    float ScaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 ReferenceResolution{1080, 1920};
    ScreenMatchMode MatchMode = ScreenMatchMode::Expand;
    float MatchWidthOrHeight = 0.5f;  // MatchWidthOrHeight mode: 0 width .. 1 height

    // Pixels per canvas unit on a screen of this size.
    float ScaleFor(Vector2 screenSize) const;
};

class CanvasGroup final : public Component {
public:
    // Multiplies the alpha of everything below (popups fade with it).
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }
    // False makes every button below non-interactable.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // False lets pointers pass through everything below.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    // True: groups above do not affect this subtree.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// A canvas object ready to hold UI: Canvas, CanvasScaler and RectTransform.
GameObject* CreateCanvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);

}  // namespace engine
