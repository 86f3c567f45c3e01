#pragma once
// The placement of a UI element inside its parent's rectangle, beside the object's
// Transform. Units are the canvas's (reference pixels; the canvas scales them to the
// screen). Like the engines this follows, +y is up, anchors and pivot run 0..1 from the
// bottom-left, and the element's Transform sits at its pivot: world positions of UI
// objects are screen pixels (origin bottom-left), so Transform tweens and reading a
// widget's world x work as usual. The Transform's local scale scales the element about
// its pivot and its z rotation turns it.
//
// The anchored position is the source of truth across screen-size changes. A change
// made to the Transform's local position (a tween, SetPosition) is folded back into
// the anchored position on the next read or layout pass.

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class Text;
class Mask;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class Button;

class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Both anchors at one point (a fixed-size element placed relative to that point).
    void SetAnchor(Vector2 point) { SetAnchors(point, point); }
    // Anchors at the parent's corners, no margin: the element fills its parent.
    void Stretch(const RectOffset& margin = {});
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, AnchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({AnchoredPosition().x, y}); }
    // Size beyond the anchors' span (the size itself when both anchors coincide).
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    // Sets the size delta so that the rect gets this size with the current anchors.
    void SetSize(Vector2 size);
    // Everything at once (one recalculation): what builders and layout groups use.
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);

    // The rectangle in the element's own units, relative to its pivot (as laid out last).
    UiRect Rect() const { return _rect; }
    Vector2 Size() const { return _rect.Size(); }
    // Bounds of the four world corners: screen pixels, origin bottom-left, +y up.
    UiRect ScreenRect() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void ScreenCorners(Vector2 out[4]) const;
    // Screen point to the element's local units (relative to its pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;

    // Recomputes the rect and the Transform's local position from the parent's last rect.
    // The UI system calls this for every element each pass, parents first.
    void Recalculate();
    // Root canvases are placed by their canvas, not by anchors.
    void SetDrivenByCanvas(const UiRect& rect, Vector2 screenPosition, float scale);

    // The UI components on this object, looked up once and refreshed when the object's
    // component list changes. Null when absent.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Mask* mask = nullptr;
        LayoutGroup* layout = nullptr;
        LayoutElement* element = nullptr;
        ContentSizeFitter* fitter = nullptr;
        Button* button = nullptr;
    };
    const Parts& GetParts();

private:
    void PullFromTransform() const;
    void WriteLocalPosition();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchoredPosition{0, 0};
    Vector2 _anchorReference{0, 0};  // where the anchored position counts from, parent-local
    UiRect _rect{-50, -50, 100, 100};
    // The local position this component last wrote; a different one was set by others.
    // New objects start at the origin, which matches the initial anchor reference.
    mutable Vector2 _writtenLocal{0, 0};

    bool _driven = false;
    static constexpr int kPartCount = 9;
    Parts _parts;
    std::size_t _partsComponentCount = 0;
    bool _partsValid = false;
    Ref<Component> _partRefs[kPartCount];
};

// A new active object with a RectTransform under `parent` (which may be null).
GameObject* CreateUiObject(std::string name, Transform* parent);
inline GameObject* CreateUiObject(std::string name, GameObject* parent) {
    return CreateUiObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
}
// The element's RectTransform, added when missing.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine
