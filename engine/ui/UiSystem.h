#pragma once
// The UI's part of the frame loop. At the start of every frame it lays the canvases
// out, hit-tests this frame's pointer events and dispatches them (down, up, click,
// enter, exit, begin drag, drag, end drag), then runs keyboard and controller focus
// navigation; when the frame renders it lays out again (after the game and the tweens
// moved things) and builds the draw list.
//
// Hits: the topmost element wins. Canvases are ordered by sorting order (then by the
// order they were enabled); inside a canvas later siblings lie above earlier ones and
// children above their parent. Only graphics with raycastTarget on count; masks clip
// hits as they clip drawing; a canvas group that does not block raycasts lets them
// through.
//
// Focus: arrow keys, the d-pad or the left stick move focus to the nearest reachable
// button in that direction (reachable: interactable, navigation not None, and the
// topmost element at its centre is the button or inside it, so buttons covered by a
// popup are skipped); Enter, Space or the controller's A button submit it. The focus
// frame is drawn only after a navigation key, and hidden again by pointer input.

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Button;
class Graphic;
class RectTransform;

class UiSystem final : public WorldSystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The most recently created system still alive.
    static UiSystem* Current() { return _current; }

    static constexpr int kOrder = InputSystem::kOrder + 100;
    int Order() const override { return kOrder; }
    void BeginFrame() override;
    void Render() override;

    // Lays out every canvas and collects what can be hit, drawn and focused.
    void UpdateLayout();
    // The draw list of the last Render (or BuildDrawList call). Valid until the next one.
    const UiDrawList& DrawList() const { return _drawList; }
    void BuildDrawList();

    // The topmost hit element at a screen point (screen space: origin bottom-left),
    // as of the last layout; null over nothing.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every hit element at the point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out) const;
    // True when the topmost element at the element's centre is the element or inside it.
    bool IsReachable(const RectTransform& element) const;
    // True while the pointer is over a hit element (the mouse, or a finger that is down).
    bool IsPointerOverUi(int pointerId = kMousePointerId) const;

    // Pixels a press must move before it becomes a drag.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // --- keyboard and controller focus --------------------------------------------
    bool NavigationEnabled() const { return _navigationEnabled; }
    void SetNavigationEnabled(bool on);
    Button* Focused() const;
    void SetFocus(Button* button);
    bool FocusVisible() const { return _focusVisible; }
    Color FocusColor{1.0f, 0.85f, 0.2f, 1.0f};
    float FocusThickness = 4;  // pixels
    // Delay before a held direction repeats, and the interval after that (real seconds).
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.15;
    // Stick deflection that counts as a direction for navigation.
    static constexpr float kStickThreshold = 0.5f;

private:
    struct HitEntry {
        Ref<Graphic> graphic;
        RectTransform* rect = nullptr;
        UiRect clip;  // screen space
        bool clipped = false;
    };
    struct Group {
        Canvas* canvas = nullptr;
        int order = 0;
        std::uint64_t sequence = 0;
        std::vector<HitEntry> hits;  // in drawing order
    };
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        bool seen = false;
        std::vector<Ref<GameObject>> hovered;
    };
    struct NodeState;

    void Collect(RectTransform& node, Group& group, const NodeState& state, bool draw);
    void CollectAll(bool draw);
    void DrawFocus();

    PointerState& StateFor(int id);
    void ProcessPointer(const PointerInput& input);
    void UpdateHover(PointerState& state, GameObject* hit);
    void Press(PointerState& state, GameObject* hit);
    void Move(PointerState& state);
    void Release(PointerState& state, bool cancelled);

    void Navigate();
    void MoveFocus(Vector2 direction);
    void CollectFocusable(std::vector<Button*>& out) const;
    bool IsFocusable(Button& button) const;

    static inline UiSystem* _current = nullptr;
    UiSystem* _previous = nullptr;

    std::vector<Group> _groups;
    // Scratch of CollectAll, kept so that a frame allocates nothing once they are big enough.
    std::vector<std::vector<HitEntry>> _spareHits;
    std::vector<Canvas*> _canvases;
    std::vector<CanvasGroup*> _above;
    std::vector<Ref<Button>> _buttons;  // every active button, in drawing order
    UiDrawList _drawList;
    std::vector<PointerState> _pointers;
    float _dragThreshold = 10;

    bool _navigationEnabled = true;
    Ref<Button> _focused;
    bool _focusVisible = false;
    Vector2 _heldDirection{0, 0};
    double _nextRepeat = 0;
};

}  // namespace engine
