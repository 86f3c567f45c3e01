/*
 * Turns anchors, pivot, anchored position and size delta into a rect around the pivot and a local
 * position on the Transform. The layout setters store their values and call Recalculate, which
 * reads the parent's stored rect as it stands and does not visit children, so parents must be
 * settled first. The last position written is remembered, so a move made directly on the Transform
 * can be told apart and folded into the anchored position. An element driven by a canvas gets its
 * rect from outside instead, and Recalculate leaves it alone.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {

void RectTransform::SetAnchorMin(Vector2 v) {
    _anchorMin = v;
    Recalculate();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    _anchorMax = v;
    Recalculate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Recalculate();
}

void RectTransform::Stretch(const RectOffset& margin) {
    // Takes in any outside move before the position is replaced; otherwise Recalculate would add
    // that old move to the new position.
    PullFromTransform();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    // The size delta is relative to the anchors' span, hence negative here. Margins of 10 left and
    // 30 right with a centred pivot give a width 40 less than the parent's and an x of -10.
    _sizeDelta = {-(margin.left + margin.right), -(margin.top + margin.bottom)};
    // The pivot's place inside the margins, so that the rect lands exactly inside them.
    _anchoredPosition = {margin.left * (1 - _pivot.x) - margin.right * _pivot.x,
                         margin.bottom * (1 - _pivot.y) - margin.top * _pivot.y};
    Recalculate();
}

void RectTransform::SetPivot(Vector2 v) {
    _pivot = v;
    Recalculate();
}

Vector2 RectTransform::AnchoredPosition() const {
    PullFromTransform();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    PullFromTransform();
    _anchoredPosition = v;
    // The anchor reference doesn't depend on this value, so no recalculation is needed. On a
    // driven element the value is kept but the Transform is not moved.
    if (!_driven) WriteLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
    Recalculate();
}

void RectTransform::SetSize(Vector2 size) {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->_rect.Size() : Vector2{0, 0};
    // In a parent 400 wide with anchors 0 to 1, a width of 300 stores -100. The size holds for the
    // parent's present size; with stretched anchors it changes when the parent does.
    SetSizeDelta(size - parentSize * (_anchorMax - _anchorMin));
}

void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta) {
    PullFromTransform();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    Recalculate();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::PullFromTransform() const {
    const Vector3& lp = GetTransform().LocalPosition();
    // Exact comparison works because _writtenLocal holds the very floats last written. If 10 was
    // written and x is now 15, the anchored x grows by 5.
    if (lp.x != _writtenLocal.x || lp.y != _writtenLocal.y) {
        _anchoredPosition += Vector2{lp.x, lp.y} - _writtenLocal;
        _writtenLocal = {lp.x, lp.y};
    }
}

void RectTransform::WriteLocalPosition() {
    Vector2 lp = _anchorReference + _anchoredPosition;
    Transform& t = GetTransform();
    const Vector3& current = t.LocalPosition();
    if (current.x != lp.x || current.y != lp.y) t.SetLocalPosition({lp.x, lp.y, current.z});
    // Without this record the next pull would count our own write as an outside move and add it
    // again.
    _writtenLocal = lp;
}

void RectTransform::Recalculate() {
    if (_driven) return;
    // Must run before the local position is rewritten below, or a move made on the Transform would
    // be lost.
    PullFromTransform();
    if (ContentSizeFitter* fitter = GetGameObject().GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) {
        // A fitted axis takes its preferred size; the anchors' span is subtracted so the
        // result holds for any anchors.
        RectTransform* parent = ParentRect();
        Vector2 parentSize = parent ? parent->_rect.Size() : Vector2{0, 0};
        if (fitter->HorizontalFit == FitMode::PreferredSize)
            _sizeDelta.x = layout::PreferredSize(*this, LayoutAxis::Horizontal) - parentSize.x * (_anchorMax.x - _anchorMin.x);
        if (fitter->VerticalFit == FitMode::PreferredSize) {
            // The height of wrapped text depends on the width just settled.
            _rect.width = parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
            _sizeDelta.y = layout::PreferredSize(*this, LayoutAxis::Vertical) - parentSize.y * (_anchorMax.y - _anchorMin.y);
        }
    }
    RectTransform* parent = ParentRect();
    UiRect parentRect = parent ? parent->_rect : UiRect{};
    Vector2 pMin = parentRect.Min(), pSize = parentRect.Size();
    // A parent 200 wide, anchors 0.25 to 0.75 and a delta of 20 give a width of 120.
    Vector2 size = pSize * (_anchorMax - _anchorMin) + _sizeDelta;
    // The point of the anchors' span at the pivot's fraction, in the parent's local units; the
    // anchored position is an offset from it.
    _anchorReference = pMin + pSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    // The pivot is the local origin, so a width of 120 with a centred pivot starts at x = -60.
    _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    WriteLocalPosition();
}

void RectTransform::SetDrivenByCanvas(const UiRect& rect, Vector2 screenPosition, float scale) {
    _driven = true;
    _rect = rect;
    Transform& t = GetTransform();
    Vector3 target{screenPosition.x, screenPosition.y, 0};
    if (t.Position() != target) t.SetPosition(target);
    if (t.LocalScale() != Vector3{scale, scale, 1}) t.SetLocalScale(Vector3{scale, scale, 1});
    if (t.LocalRotation() != Quaternion{1, 0, 0, 0}) t.SetLocalRotation(Quaternion{1, 0, 0, 0});
    // Read back after placing, because the position was set in world space. Recording it keeps the
    // canvas's placement from being pulled in as an outside move.
    const Vector3& lp = t.LocalPosition();
    _writtenLocal = {lp.x, lp.y};
}

void RectTransform::ScreenCorners(Vector2 out[4]) const {
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    // Order: bottom-left, top-left, top-right, bottom-right.
    const Vector2 local[4] = {{_rect.x, _rect.y}, {_rect.x, _rect.YMax()}, {_rect.XMax(), _rect.YMax()}, {_rect.XMax(), _rect.y}};
    for (int i = 0; i < 4; ++i) {
        Vector4 w = m * Vector4{local[i].x, local[i].y, 0, 1};
        out[i] = {w.x, w.y};
    }
}

UiRect RectTransform::ScreenRect() const {
    Vector2 c[4];
    ScreenCorners(c);
    // The bounds start from a real corner, so they never include a point outside the element's
    // extent. A square of 100 turned by 45 degrees gives bounds about 141 wide.
    Vector2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = glm::min(mn, c[i]);
        mx = glm::max(mx, c[i]);
    }
    return UiRect::FromMinMax(mn, mx);
}

Vector2 RectTransform::ScreenToLocal(Vector2 p) const {
    // The UI lies in the z = 0 plane and turns only about z, so the 2D affine part of
    // the world matrix is all there is to invert.
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    float det = a * d - b * c;
    // An element scaled to zero has no inverse; infinity stands for a point that no finite rect
    // holds.
    if (std::fabs(det) < 1e-12f) return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    // Removes the translation, then applies the inverse of the 2x2 part. With scale 2 and origin x
    // 100, a point at x 130 becomes 60 / 4 = 15.
    float x = p.x - m[3][0], y = p.y - m[3][1];
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const { return _rect.Contains(ScreenToLocal(p)); }

const RectTransform::Parts& RectTransform::GetParts() {
    const auto& components = GetGameObject().Components();
    // The count reveals added or removed components; the references checked below reveal a cached
    // one that was destroyed while the count stayed the same.
    bool stale = !_partsValid || components.size() != _partsComponentCount;
    Component* raw[kPartCount] = {_parts.canvas, _parts.group, _parts.image, _parts.text, _parts.mask,
                                  _parts.layout, _parts.element, _parts.fitter, _parts.button};
    for (int i = 0; !stale && i < kPartCount; ++i)
        if (raw[i] && !_partRefs[i]) stale = true;
    if (!stale) return _parts;

    _parts = {};
    for (auto& c : components) {
        Component* p = c.get();
        if (p->IsDestroyed()) continue;
        // The first component of each type wins. Disabled ones are cached too, so callers have to
        // test Enabled themselves.
        if (!_parts.canvas) _parts.canvas = dynamic_cast<Canvas*>(p);
        if (!_parts.group) _parts.group = dynamic_cast<CanvasGroup*>(p);
        if (!_parts.image) _parts.image = dynamic_cast<Image*>(p);
        if (!_parts.text) _parts.text = dynamic_cast<Text*>(p);
        if (!_parts.mask) _parts.mask = dynamic_cast<Mask*>(p);
        if (!_parts.layout) _parts.layout = dynamic_cast<LayoutGroup*>(p);
        if (!_parts.element) _parts.element = dynamic_cast<LayoutElement*>(p);
        if (!_parts.fitter) _parts.fitter = dynamic_cast<ContentSizeFitter*>(p);
        if (!_parts.button) _parts.button = dynamic_cast<Button*>(p);
    }
    // Must list the parts in the same order as raw above, since both are matched to _partRefs by
    // index.
    Component* found[kPartCount] = {_parts.canvas, _parts.group, _parts.image, _parts.text, _parts.mask,
                                    _parts.layout, _parts.element, _parts.fitter, _parts.button};
    for (int i = 0; i < kPartCount; ++i) _partRefs[i].Reset(found[i]);
    _partsComponentCount = components.size();
    _partsValid = true;
    return _parts;
}

GameObject* CreateUiObject(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    object->AddComponent<RectTransform>();
    return object;
}

RectTransform& EnsureRectTransform(GameObject& object) {
    // Looks first, so an object that already has a RectTransform doesn't get a second.
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

}  // namespace engine
