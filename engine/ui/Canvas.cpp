/*
 * Finds a canvas's place in the hierarchy by walking up its parents, and keeps the shared list of
 * enabled canvases through OnEnable and OnDisable. Scale comes from the root canvas alone:
 * ScaleFactor climbs to the root and asks its CanvasScaler to compare the screen with the
 * reference size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// The search starts at the parent, so a canvas does not find itself, and a disabled canvas still
// counts.
Canvas* CanvasAbove(const Canvas& canvas) {
    for (Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const { return CanvasAbove(*this) == nullptr; }

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* above = CanvasAbove(*root)) root = above;
    return *root;
}

float Canvas::ScaleFactor() {
    Canvas& root = RootCanvas();
    CanvasScaler* scaler = root.GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFor(Screen::Size()) : 1.0f;
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Current()) ui->UpdateLayout();
}

void Canvas::Awake() { EnsureRectTransform(GetGameObject()); }

// The list holds raw pointers, so OnDisable must take each one out again. A canvas enabled again
// gets a new, higher number and moves to the end.
void Canvas::OnEnable() {
    _enableSequence = ++_nextSequence;
    _all.push_back(this);
}

void Canvas::OnDisable() { std::erase(_all, this); }

// For the 1080 x 1920 reference on a 1920 x 1080 screen, sx is about 1.78 and sy 0.5625: Expand
// gives 0.5625, Shrink 1.78 and a 0.5 match 1. Sizes of zero or less return 1 before any division
// or logarithm.
float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (ScaleMode == UiScaleMode::ConstantPixelSize) return ScaleFactor > 0 ? ScaleFactor : 1.0f;
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float sx = screen.x / ReferenceResolution.x;
    float sy = screen.y / ReferenceResolution.y;
    switch (MatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space makes a screen twice as wide and half as tall come
            // out at the reference scale for a 0.5 match.
            float t = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
            return std::exp2(std::log2(sx) + (std::log2(sy) - std::log2(sx)) * t);
        }
    }
}

GameObject* CreateCanvas(std::string name, int sortingOrder, Transform* parent) {
    GameObject* object = CreateUiObject(std::move(name), parent);
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    // Only a canvas without a parent gets a scaler, since ScaleFactor reads the root's.
    if (!parent) object->AddComponent<CanvasScaler>();
    return object;
}

}  // namespace engine
