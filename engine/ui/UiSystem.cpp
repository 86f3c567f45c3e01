/*
 * Runs layout, drawing, pointer dispatch and button focus on top of one tree walk. CollectAll
 * sizes the root canvases, lays out what lies below them and sorts canvases into groups; Collect
 * then walks each group depth first to fill its hit list, the button list and, on request, the
 * draw list. Raycast reads the hit lists backwards, and hover, clicks and focus tests all rely on
 * it, so a collect has to come first. BeginFrame keeps that order: collect, pointer events, then
 * navigation. Press, Move and Release share one PointerState per pointer.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

using ui_events::Execute;
using ui_events::FindHandler;

// What a node inherits from its ancestors during the walk. Collect changes a copy of it, so a
// group or mask affects its own subtree but not its siblings. The clip rectangle has a meaning
// only while clipped is true.
struct UiSystem::NodeState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    UiRect clip;  // screen space
};

namespace {

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Screen space (origin bottom-left) to the draw list's space (origin top-left).
UiRect ToDraw(const UiRect& r) {
    // The top edge (YMax) becomes the smallest y once the axis is flipped. On a 1080 pixel high
    // screen, a rect with y 100 and height 50 has its top at 150 and lands at y 930.
    return {r.x, static_cast<float>(Screen::Height()) - r.YMax(), r.width, r.height};
}

struct Placement {
    Vector2 center;  // screen space
    float sx, sy;    // pixels per local unit on each axis
    float degrees;   // counter-clockwise in screen space
};

// Splits the world matrix into centre, scale and angle. m[0] and m[1] are the images of the local
// x and y axes, so their lengths are the scales and the direction of m[0] is the angle: m[0] = (0,
// 2) gives sx 2 and 90 degrees.
Placement PlacementOf(RectTransform& rt) {
    const Matrix4& m = rt.GetTransform().LocalToWorldMatrix();
    UiRect local = rt.Rect();
    Vector2 c = local.Center();
    Vector4 w = m * Vector4{c.x, c.y, 0, 1};
    float sx = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
    float sy = std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
    return {{w.x, w.y}, sx, sy, std::atan2(m[0][1], m[0][0]) * math::kRad2Deg};
}

// Works top down and expects the rect of rt to be up to date already: the canvas loop sets it for
// a root, and Recalculate sets it for each child just before the recursion. The layout group runs
// before the children are recalculated, so they pick up what it assigned.
void LayoutTree(RectTransform& rt) {
    const auto& parts = rt.GetParts();
    if (parts.layout && parts.layout->IsActiveAndEnabled()) parts.layout->Apply(rt);
    for (Transform* child : rt.GetTransform().Children()) {
        RectTransform* c = child->GetGameObject().GetComponent<RectTransform>();
        if (!c) continue;  // not UI: nothing below it is laid out
        c->Recalculate();
        LayoutTree(*c);
    }
}

// Walks up from the hit object, so a label lying on a button counts as the button.
bool IsSelfOrInside(GameObject* hit, const GameObject& element) {
    if (!hit) return false;
    for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &element) return true;
    return false;
}

}  // namespace

// Systems form a chain: the new one becomes current and remembers the one before it, which the
// destructor puts back if this one is still current.
UiSystem::UiSystem() : _previous(_current) { _current = this; }

UiSystem::~UiSystem() {
    if (_current == this) _current = _previous;
}

// --- layout, hit lists and drawing ---------------------------------------------------

void UiSystem::UpdateLayout() { CollectAll(false); }
void UiSystem::BuildDrawList() { CollectAll(true); }
void UiSystem::Render() { CollectAll(true); }

// Rebuilds groups, hits and buttons from scratch on each call, also when drawing, so a raycast
// after Render sees the layout that was drawn. With draw false the previous draw list is left as
// it is.
void UiSystem::CollectAll(bool draw) {
    // The groups' hit lists keep their storage from frame to frame.
    for (Group& g : _groups) {
        // clear() keeps the capacity, and the move hands that storage to _spareHits before the
        // groups are destroyed.
        g.hits.clear();
        _spareHits.push_back(std::move(g.hits));
    }
    _groups.clear();
    _buttons.clear();
    if (draw) _drawList.Clear();

    // Copy: laying out may enable or disable canvases (a size fitter never does, but
    // a component's hooks are not ours to trust).
    std::vector<Canvas*>& canvases = _canvases;
    canvases.assign(Canvas::All().begin(), Canvas::All().end());
    const Vector2 screen = Screen::Size();
    for (Canvas* canvas : canvases) {
        // Nested canvases are not sized here; LayoutTree reaches them as ordinary children of
        // their root.
        if (!canvas->IsRootCanvas()) continue;
        RectTransform& rt = EnsureRectTransform(canvas->GetGameObject());
        float scale = canvas->ScaleFactor();
        Vector2 size = screen / scale;
        // The canvas rect is in canvas units around its own centre, and the centre is placed
        // mid-screen in pixels. A 1920 x 1080 screen at scale 2 gives a 960 x 540 rect starting at
        // (-480, -270), centred on pixel (960, 540).
        rt.SetDrivenByCanvas({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, screen * 0.5f, scale);
        LayoutTree(rt);
    }

    // Starts only after all roots are laid out, because a nested canvas with its own sorting forms
    // a separate group here, yet gets its rects from its root's layout.
    for (Canvas* canvas : canvases) {
        if (!canvas->IsRootCanvas() && !canvas->OverrideSorting()) continue;
        std::vector<HitEntry> hits;
        if (!_spareHits.empty()) {
            hits = std::move(_spareHits.back());
            _spareHits.pop_back();
        }
        _groups.push_back({canvas, canvas->SortingOrder(), canvas->EnableSequence(), std::move(hits)});
    }
    // Insertion sort: stable, in place (the few groups are nearly in order already).
    for (std::size_t i = 1; i < _groups.size(); ++i)
        for (std::size_t j = i; j > 0; --j) {
            const Group& a = _groups[j - 1];
            const Group& b = _groups[j];
            // Swaps only when b belongs strictly before a: lower order first, then lower sequence.
            // Orders 0, 5, 0 with sequences 1, 2, 3 end up as sequences 1, 3, 2, so the canvas
            // with order 5 is drawn last and hit first.
            if (!(a.order != b.order ? b.order < a.order : b.sequence < a.sequence)) break;
            std::swap(_groups[j - 1], _groups[j]);
        }

    for (Group& group : _groups) {
        NodeState state;
        // A nested canvas still fades and passes hits with the groups above it.
        std::vector<CanvasGroup*>& above = _above;
        above.clear();
        for (Transform* t = group.canvas->GetTransform().Parent(); t; t = t->Parent())
            if (CanvasGroup* g = t->GetGameObject().GetComponent<CanvasGroup>(); g && g->Enabled()) above.push_back(g);
        // The list was gathered from the inside out, so it is read in reverse to apply the
        // outermost group first. A group that ignores its parents can then discard what they
        // contributed: outer 0.5 and inner 0.8 give 0.4, or 0.8 if the inner one ignores parents.
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            if ((*it)->IgnoreParentGroups()) state = {};
            state.alpha *= (*it)->Alpha();
            state.blocks = state.blocks && (*it)->BlocksRaycasts();
        }
        RectTransform& rt = EnsureRectTransform(group.canvas->GetGameObject());
        Collect(rt, group, state, draw);
    }
    // Comes after all groups, when each pushed clip has been popped again, so the frame lies on
    // top and no mask cuts it.
    if (draw) DrawFocus();
}

// Adds a node's own image, text and button before its children, which makes list order equal to
// drawing order; Raycast depends on that to find the topmost element from the back.
void UiSystem::Collect(RectTransform& node, Group& group, const NodeState& parentState, bool draw) {
    GameObject& object = node.GetGameObject();
    if (!object.ActiveSelf()) return;
    const RectTransform::Parts& parts = node.GetParts();
    // The group's own canvas has to pass this test, or its walk would end at the first node. A
    // nested canvas without its own sorting stays in the surrounding group.
    if (parts.canvas && parts.canvas != group.canvas) {
        if (!parts.canvas->Enabled() || parts.canvas->OverrideSorting()) return;  // hidden, or its own group
    }

    NodeState s = parentState;
    if (CanvasGroup* g = parts.group; g && g->Enabled()) {
        // Ignoring parent groups replaces the inherited alpha and blocking, but the clip stays:
        // masks above still cut this subtree.
        if (g->IgnoreParentGroups()) {
            s.alpha = g->Alpha();
            s.blocks = g->BlocksRaycasts();
        } else {
            s.alpha *= g->Alpha();
            s.blocks = s.blocks && g->BlocksRaycasts();
        }
    }
    // Nothing below can be seen or hit.
    if (s.alpha <= 0 && !s.blocks) return;

    Mask* mask = parts.mask && parts.mask->Enabled() ? parts.mask : nullptr;
    const float screenHeight = static_cast<float>(Screen::Height());

    if (Image* image = parts.image; image && image->Enabled()) {
        // Hits depend on blocking and the raycast flag, not on colour or alpha, so a fully
        // transparent image can still catch the pointer. The clip stored is the inherited one, as
        // this node's own mask is applied further down.
        if (s.blocks && image->RaycastTarget()) group.hits.push_back({image, &node, s.clip, s.clipped});
        Color color = Mul(Mul(image->GetColor(), image->GetSprite().tint), image->CanvasTint());
        color.a *= s.alpha;
        // A mask whose graphic is hidden skips drawing only; it has already been added to the hits
        // and still clips its children.
        if (draw && (!mask || mask->ShowMaskGraphic) && color.a > 0) {
            Placement p = PlacementOf(node);
            UiRect local = node.Rect();
            float w = local.width * p.sx, h = local.height * p.sy;
            if (w > 0 && h > 0) {
                UiDrawCommand c;
                c.kind = UiDrawKind::Shape;
                c.sprite = image->GetSprite().shape;
                // This is the unrotated rectangle around the centre, with y flipped. On a 1080
                // pixel high screen, a centre at y 300 and a height of 100 give a top at 1080 -
                // 300 - 50 = 730.
                c.rect = {p.center.x - w * 0.5f, screenHeight - p.center.y - h * 0.5f, w, h};
                c.color = color;
                c.accent = image->GetSprite().accent;
                // The accent fades with the canvas groups but is not multiplied by the image
                // colour or tint.
                c.accent.a *= s.alpha;
                c.texture = image->GetSprite().texture;
                // Radius and ring thickness are single numbers, so under uneven scaling they
                // follow the smaller axis: a radius of 10 at scales 2 and 1 stays 10.
                c.radius = image->CornerRadius() * std::min(p.sx, p.sy);
                c.thickness = image->RingThickness() * std::min(p.sx, p.sy);
                // Negated because the flipped y axis also reverses the direction of rotation.
                c.rotation = -p.degrees;
                c.filled = image->Type() == ImageType::Filled;
                c.fillMethod = image->GetFillMethod();
                c.fillAmount = image->FillAmount();
                c.fillOrigin = image->FillOrigin();
                c.fillClockwise = image->FillClockwise();
                bool visible = !s.clipped || UiRect::Intersect(s.clip, node.ScreenRect()).width > 0;
                if (visible && !(c.filled && c.fillAmount <= 0)) _drawList.AddShape(c);
            }
        }
    }

    if (Text* text = parts.text; text && text->Enabled()) {
        if (s.blocks && text->RaycastTarget()) group.hits.push_back({text, &node, s.clip, s.clipped});
        if (draw && !text->GetText().empty()) {
            const TextLayout& layout = text->Layout();
            const Matrix4& m = node.GetTransform().LocalToWorldMatrix();
            UiRect local = node.Rect();
            // Run offsets count from the top left corner of the rect and grow downwards, so they
            // are added after the flip to draw space.
            Vector4 topLeft = m * Vector4{local.x, local.YMax(), 0, 1};
            float sx = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
            float sy = std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
            Color base = Mul(text->GetColor(), text->CanvasTint());
            if (sx > 0 && sy > 0) {
                for (const TextRun& run : layout.runs) {
                    // A run's own colour replaces the text colour but still takes over its alpha,
                    // so coloured words fade with the rest. With an opaque run and tint, a text
                    // alpha of 0.5 and a group alpha of 0.5 give 0.25.
                    Color color = run.color ? Mul(*run.color, text->CanvasTint()) : base;
                    if (run.color) color.a *= text->GetColor().a;
                    color.a *= s.alpha;
                    if (color.a <= 0 || run.text.empty()) continue;
                    Vector2 at{topLeft.x + run.offset.x * sx, screenHeight - topLeft.y + run.offset.y * sy};
                    _drawList.AddText(run.text, at, layout.fontSize * sy, color, run.bold);
                }
            }
        }
    }

    // Buttons that are not interactable are listed too; IsFocusable filters them when navigation
    // needs candidates.
    if (Button* button = parts.button; button && button->IsActiveAndEnabled()) _buttons.emplace_back(button);

    if (mask) {
        UiRect r = node.ScreenRect();
        // Nested masks narrow each other. If they do not overlap, Intersect yields a zero width or
        // height, and as Contains is half-open, no point below can be hit.
        s.clip = s.clipped ? UiRect::Intersect(s.clip, r) : r;
        s.clipped = true;
        if (draw) _drawList.PushClip(ToDraw(s.clip));
    }
    for (Transform* child : node.GetTransform().Children())
        if (RectTransform* c = child->GetGameObject().GetComponent<RectTransform>()) Collect(*c, group, s, draw);
    // Balances the PushClip above; an early return added between the two would leave the clip on
    // the list for everything drawn later.
    if (mask && draw) _drawList.PopClip();
}

void UiSystem::DrawFocus() {
    Button* focused = _focused.Get();
    if (!_focusVisible || !focused || !focused->IsActiveAndEnabled()) return;
    UiRect r = ToDraw(focused->GetGameObject().GetComponent<RectTransform>()->ScreenRect());
    float pad = FocusThickness;
    // Grows the rect by the line thickness on each side, so a 100 x 40 button with thickness 4
    // gets a 108 x 48 frame.
    _drawList.AddOutline({r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad}, FocusThickness, 2 * pad, FocusColor);
}

// --- hits -----------------------------------------------------------------------------

GameObject* UiSystem::Raycast(Vector2 p) const {
    for (auto g = _groups.rbegin(); g != _groups.rend(); ++g) {
        for (auto e = g->hits.rbegin(); e != g->hits.rend(); ++e) {
            Graphic* graphic = e->graphic.Get();
            // Checked again because handlers and game code may have disabled or removed the
            // graphic since the lists were built. The clip is the one from the last collect.
            if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) continue;
            if (e->clipped && !e->clip.Contains(p)) continue;
            if (graphic->GetRectTransform().ContainsScreenPoint(p)) return &graphic->GetGameObject();
        }
    }
    return nullptr;
}

void UiSystem::RaycastAll(Vector2 p, std::vector<GameObject*>& out) const {
    for (auto g = _groups.rbegin(); g != _groups.rend(); ++g) {
        for (auto e = g->hits.rbegin(); e != g->hits.rend(); ++e) {
            Graphic* graphic = e->graphic.Get();
            if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) continue;
            if (e->clipped && !e->clip.Contains(p)) continue;
            if (graphic->GetRectTransform().ContainsScreenPoint(p)) out.push_back(&graphic->GetGameObject());
        }
    }
}

bool UiSystem::IsReachable(const RectTransform& element) const {
    if (!element.IsActiveAndEnabled()) return false;
    return IsSelfOrInside(Raycast(element.ScreenRect().Center()), element.GetGameObject());
}

// A pointer without a stored state gives false; ProcessPointer drops a finger's state once it
// lifts.
bool UiSystem::IsPointerOverUi(int pointerId) const {
    for (const PointerState& s : _pointers)
        if (s.data.pointerId == pointerId && s.seen) return Raycast(s.data.position) != nullptr;
    return false;
}

// --- pointers -------------------------------------------------------------------------

void UiSystem::BeginFrame() {
    // Must run before the events, which are tested against the positions elements have now.
    CollectAll(false);
    bool mouseMoved = false;
    for (const PointerInput& input : Input::PointerEvents()) {
        ProcessPointer(input);
        mouseMoved = mouseMoved || input.id == kMousePointerId;
    }
    // The UI can move under a resting mouse; hover follows it.
    if (!mouseMoved) {
        for (PointerState& s : _pointers)
            if (s.data.pointerId == kMousePointerId && s.seen) UpdateHover(s, Raycast(s.data.position));
    }
    Navigate();
}

// The reference points into the _pointers vector, so adding or erasing a pointer makes it invalid.
UiSystem::PointerState& UiSystem::StateFor(int id) {
    for (PointerState& s : _pointers)
        if (s.data.pointerId == id) return s;
    PointerState& s = _pointers.emplace_back();
    s.data.pointerId = id;
    return s;
}

void UiSystem::ProcessPointer(const PointerInput& input) {
    PointerState& st = StateFor(input.id);
    PointerEventData& d = st.data;
    // A cancel keeps the last known position instead of the event's own. The delta is zero on a
    // pointer's first event, as there is nothing to measure from.
    Vector2 pos = input.phase == PointerPhase::Cancel ? d.position : input.position;
    d.delta = st.seen ? pos - d.position : Vector2{0, 0};
    d.position = pos;
    st.seen = true;

    switch (input.phase) {
        case PointerPhase::Down: {
            // A second down without an up ends the old press as cancelled: its handlers get their
            // up and end-drag calls, but no click.
            if (st.pressed) Release(st, true);
            GameObject* hit = Raycast(pos);
            UpdateHover(st, hit);
            // Only the display is switched off. _focused keeps the button, so the next navigation
            // key shows focus there again instead of starting over.
            if (_focusVisible) {
                _focusVisible = false;
                if (Button* f = _focused.Get()) f->SetFocused(false);
            }
            Press(st, hit);
            break;
        }
        case PointerPhase::Move:
            UpdateHover(st, Raycast(pos));
            if (st.pressed) Move(st);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (st.pressed) Release(st, input.phase == PointerPhase::Cancel);
            if (input.id != kMousePointerId) {
                // A lifted finger leaves everything it was over, and is forgotten.
                UpdateHover(st, nullptr);
                int id = input.id;
                // Erasing destroys the state that st and d refer to, so neither may be used after
                // this.
                std::erase_if(_pointers, [id](const PointerState& s) { return s.data.pointerId == id; });
            }
            break;
    }
}

// Compares the old hover chain with the new one, each running from the hit object up to its root.
// Moving from button A to its sibling B in panel P changes [A, P] to [B, P]: A gets an exit, B an
// enter, and P hears nothing. A null hit empties the chain, so everything still hovered is left.
void UiSystem::UpdateHover(PointerState& st, GameObject* hit) {
    st.data.pointerEnter = hit;
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o;) {
        chain.push_back(o);
        Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->GetGameObject() : nullptr;
    }
    // Exits first (innermost first), then enters (innermost first).
    std::vector<Ref<GameObject>> old;
    // Leaves st.hovered empty while the handlers run; it is filled again at the end.
    old.swap(st.hovered);
    for (Ref<GameObject>& r : old) {
        GameObject* o = r.Get();
        if (o && std::find(chain.begin(), chain.end(), o) == chain.end())
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
    }
    for (GameObject* o : chain) {
        bool was = std::any_of(old.begin(), old.end(), [o](const Ref<GameObject>& r) { return r.Get() == o; });
        if (!was) Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
    }
    for (GameObject* o : chain) st.hovered.emplace_back(o);
}

// Resets the press data, then looks for the drag and press targets separately, as they may be
// different objects. pointerPress is still null while OnPointerDown runs and is set afterwards;
// without a down handler the click handler takes that role.
void UiSystem::Press(PointerState& st, GameObject* hit) {
    PointerEventData& d = st.data;
    d.pressPosition = d.position;
    d.delta = {0, 0};
    d.dragging = false;
    d.useDragThreshold = true;
    d.eligibleForClick = true;
    d.pointerPress = nullptr;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    d.pointerPress = down ? down : FindHandler<IPointerClickHandler>(hit);
    st.pressed = true;
}

void UiSystem::Move(PointerState& st) {
    PointerEventData& d = st.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // The comparison includes the limit: with a threshold of 10, a press at (100, 100) becomes
        // a drag at (106, 108), exactly 10 pixels away.
        bool passed = !d.useDragThreshold || glm::length(d.position - d.pressPosition) >= _dragThreshold;
        if (!passed) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag taken by another object than the pressed one ends the press.
        if (GameObject* press = d.pointerPress.Get(); press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
        }
    }
    // Read again because the handlers above may have removed the object. The first OnDrag follows
    // OnBeginDrag within the same move.
    if ((drag = d.pointerDrag.Get()))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiSystem::Release(PointerState& st, bool cancelled) {
    PointerEventData& d = st.data;
    GameObject* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // A click needs the pressed object to be the click handler found under the release point as
    // well, so sliding off a button before letting go does nothing. The order is up, click, end
    // drag, and the press data is cleared only after all three.
    if (!cancelled && press && d.eligibleForClick && press == FindHandler<IPointerClickHandler>(Raycast(d.position)))
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    st.pressed = false;
}

// --- keyboard and controller focus ----------------------------------------------------

void UiSystem::SetNavigationEnabled(bool on) {
    _navigationEnabled = on;
    if (!on) SetFocus(nullptr);
}

Button* UiSystem::Focused() const { return _focused.Get(); }

// Passing the button that is already focused makes the frame visible again after pointer input hid
// it. Null clears the focus.
void UiSystem::SetFocus(Button* button) {
    Button* old = _focused.Get();
    if (old && old != button) old->SetFocused(false);
    _focused.Reset(button);
    if (button) {
        _focusVisible = true;
        button->SetFocused(true);
    }
}

bool UiSystem::IsFocusable(Button& button) const {
    // The cheap checks come first, since IsReachable runs a full raycast.
    if (button.Navigation == NavigationMode::None || !button.IsInteractable()) return false;
    RectTransform* rt = button.GetGameObject().GetComponent<RectTransform>();
    return rt && IsReachable(*rt);
}

void UiSystem::CollectFocusable(std::vector<Button*>& out) const {
    for (const Ref<Button>& r : _buttons)
        if (Button* b = r.Get(); b && IsFocusable(*b)) out.push_back(b);
}

void UiSystem::Navigate() {
    if (!_navigationEnabled) return;
    Button* focused = _focused.Get();
    // Focus is dropped as soon as its button is disabled or covered, so a confirm cannot submit
    // something hidden behind a popup.
    if (focused && !IsFocusable(*focused)) {
        focused->SetFocused(false);
        _focused.Reset();
        focused = nullptr;
    }

    bool submit = Input::GetKeyDown(KeyCode::Enter) || Input::GetKeyDown(KeyCode::Space) ||
                  Input::GetGamepadButtonDown(GamepadButton::A);
    if (submit) {
        if (focused && _focusVisible) {
            Execute<ISubmitHandler>(&focused->GetGameObject(), [](ISubmitHandler& h) { h.OnSubmit(); });
        } else {
            // The first confirm only shows where focus is, so a stray key never clicks
            // a button the player cannot see selected.
            MoveFocus({0, 0});
        }
    }

    Vector2 raw{0, 0};
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetGamepadButton(GamepadButton::DpadRight)) raw.x += 1;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetGamepadButton(GamepadButton::DpadLeft)) raw.x -= 1;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetGamepadButton(GamepadButton::DpadUp)) raw.y += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetGamepadButton(GamepadButton::DpadDown)) raw.y -= 1;
    // The stick counts only when keys and d-pad give no direction; opposite keys cancel out to
    // zero and let it through as well.
    if (raw == Vector2{0, 0}) {
        Vector2 stick{Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY)};
        if (std::fabs(stick.x) >= kStickThreshold) raw.x = stick.x > 0 ? 1.0f : -1.0f;
        if (std::fabs(stick.y) >= kStickThreshold) raw.y = stick.y > 0 ? 1.0f : -1.0f;
    }
    // Four directions: the stronger axis wins, horizontal on a tie.
    Vector2 dir{0, 0};
    // Right and up held together give (1, 1), which becomes (1, 0).
    if (raw.x != 0 && std::fabs(raw.x) >= std::fabs(raw.y))
        dir = {raw.x, 0};
    else if (raw.y != 0)
        dir = {0, raw.y};

    double now = Time::UnscaledTime();
    bool fire = false;
    // A new direction fires at once and a held one on a timer: pressed at 10.0 s, it repeats at
    // 10.4 and then about every 0.15 s, at most once a frame. Letting go stores zero, so the next
    // press fires immediately.
    if (dir != _heldDirection) {
        _heldDirection = dir;
        if (dir != Vector2{0, 0}) {
            fire = true;
            _nextRepeat = now + kRepeatDelay;
        }
    } else if (dir != Vector2{0, 0} && now >= _nextRepeat) {
        fire = true;
        _nextRepeat = now + kRepeatInterval;
    }
    if (fire) MoveFocus(dir);
}

void UiSystem::MoveFocus(Vector2 dir) {
    std::vector<Button*> candidates;
    CollectFocusable(candidates);
    // Also protects the min_element call below, whose result is dereferenced.
    if (candidates.empty()) return;
    auto center = [](Button* b) { return b->GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center(); };

    Button* current = _focused.Get();
    // In these cases the key press only reveals the focus and does not move it.
    if (!current || !_focusVisible || dir == Vector2{0, 0}) {
        // Show focus where it is, or on the first button in reading order: top row
        // first (rows within a few pixels count as one), then left to right.
        Button* pick = current;
        if (!pick) {
            pick = *std::min_element(candidates.begin(), candidates.end(), [&](Button* a, Button* b) {
                Vector2 ca = center(a), cb = center(b);
                // Screen y grows upwards, so the larger y is the higher row.
                if (std::fabs(ca.y - cb.y) > 8) return ca.y > cb.y;
                return ca.x < cb.x;
            });
        }
        SetFocus(pick);
        return;
    }

    Vector2 from = center(current);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Button* b : candidates) {
        if (b == current) continue;
        Vector2 to = center(b) - from;
        float along = glm::dot(to, dir);
        if (along <= 1) continue;  // not in that direction
        // The distance off the line of travel. For dir (1, 0), a button at offset (100, 0) scores
        // 100, while one at (60, 30) scores 60 + 2 * 30 = 120 and loses although it is closer.
        float across = std::fabs(to.x * dir.y - to.y * dir.x);
        // Straight ahead beats diagonally closer.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing in that direction, focus stays where it is.
    if (best) SetFocus(best);
}

}  // namespace engine
