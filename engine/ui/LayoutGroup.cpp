/*
 * Measures and places the children of a row or column. PreferredSize adds the children up along
 * the main axis and takes the largest across it; Apply sizes each child, shares out the room left
 * over and writes the result with SetPlacement. Both take their children from the same filter, and
 * a nested group answers with its own PreferredSize, so measuring recurses down the tree. Apply
 * works from the element's present size, so that has to be settled first.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

int Index(LayoutAxis axis) { return static_cast<int>(axis); }
LayoutAxis Other(LayoutAxis axis) { return axis == LayoutAxis::Horizontal ? LayoutAxis::Vertical : LayoutAxis::Horizontal; }

// Preferred size on `axis`, where a text's height depends on the width it gets.
float PreferredAt(RectTransform& e, LayoutAxis axis, float crossSize) {
    const auto& parts = e.GetParts();
    bool overridden = parts.element && parts.element->Enabled() &&
                      (axis == LayoutAxis::Horizontal ? parts.element->PreferredWidth : parts.element->PreferredHeight) >= 0;
    bool grouped = parts.layout && parts.layout->Enabled();
    // The height is measured at crossSize, not at the text's present width, because Apply asks
    // before the new width has been placed.
    if (!overridden && !grouped && axis == LayoutAxis::Vertical && parts.text && parts.text->Enabled())
        return parts.text->PreferredHeight(crossSize);
    return layout::PreferredSize(e, axis);
}

// Appends in child order, which becomes the stacking order.
void Children(RectTransform& self, std::vector<RectTransform*>& out) {
    for (Transform* child : self.GetTransform().Children())
        if (RectTransform* rt = child->GetGameObject().GetComponent<RectTransform>(); rt && layout::TakesPart(*rt))
            out.push_back(rt);
}

float PaddingOn(const RectOffset& p, LayoutAxis axis) {
    return axis == LayoutAxis::Horizontal ? p.left + p.right : p.top + p.bottom;
}

}  // namespace

namespace layout {

bool TakesPart(RectTransform& element) {
    // Looks at the child's own flag only, so a group under an inactive ancestor still measures its
    // children.
    if (!element.GetGameObject().ActiveSelf()) return false;
    LayoutElement* e = element.GetParts().element;
    return !(e && e->Enabled() && e->IgnoreLayout);
}

float PreferredSize(RectTransform& element, LayoutAxis axis) {
    const auto& parts = element.GetParts();
    if (parts.element && parts.element->Enabled()) {
        float v = axis == LayoutAxis::Horizontal ? parts.element->PreferredWidth : parts.element->PreferredHeight;
        // Zero counts as a set size; only a negative value falls through to the group, the text or
        // the present size.
        if (v >= 0) return v;
    }
    if (parts.layout && parts.layout->Enabled()) return parts.layout->PreferredSize(axis);
    if (parts.text && parts.text->Enabled())
        return axis == LayoutAxis::Horizontal ? parts.text->PreferredWidth() : parts.text->PreferredHeight(element.Size().x);
    return element.Size()[Index(axis)];
}

float FlexibleSize(RectTransform& element, LayoutAxis axis) {
    LayoutElement* e = element.GetParts().element;
    if (!e || !e->Enabled()) return 0;
    float v = axis == LayoutAxis::Horizontal ? e->FlexibleWidth : e->FlexibleHeight;
    // An unset weight of -1 becomes 0, so it can't reduce the sum of weights in Apply.
    return std::max(0.0f, v);
}

}  // namespace layout

float LayoutGroup::PreferredSize(LayoutAxis axis) {
    RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return 0;
    std::vector<RectTransform*> children;
    Children(*self, children);
    LayoutAxis cross = Other(_axis);
    bool controlCross = cross == LayoutAxis::Horizontal ? ControlChildWidth : ControlChildHeight;
    bool forceCross = cross == LayoutAxis::Horizontal ? ChildForceExpandWidth : ChildForceExpandHeight;
    float innerCross = self->Size()[Index(cross)] - PaddingOn(Padding, cross);
    float result = 0;
    for (RectTransform* c : children) {
        if (axis == _axis) {
            // A child that will be stretched across is measured at the inner width it is going to
            // get, so wrapped text reports its final height.
            float crossSize = controlCross && forceCross ? innerCross : c->Size()[Index(cross)];
            result += PreferredAt(*c, axis, crossSize);
        } else {
            result = std::max(result, layout::PreferredSize(*c, axis));
        }
    }
    // Gaps lie between children: three with Spacing 10 add 20. The size test also keeps the
    // unsigned subtraction from wrapping when there are none.
    if (axis == _axis && children.size() > 1) result += Spacing * static_cast<float>(children.size() - 1);
    return result + PaddingOn(Padding, axis);
}

void LayoutGroup::Apply(RectTransform& self) {
    std::vector<RectTransform*> children;
    Children(self, children);
    if (children.empty()) return;

    const LayoutAxis main = _axis, cross = Other(_axis);
    const int mi = Index(main), ci = Index(cross);
    const bool controlMain = main == LayoutAxis::Horizontal ? ControlChildWidth : ControlChildHeight;
    const bool controlCross = cross == LayoutAxis::Horizontal ? ControlChildWidth : ControlChildHeight;
    const bool forceMain = main == LayoutAxis::Horizontal ? ChildForceExpandWidth : ChildForceExpandHeight;
    const bool forceCross = cross == LayoutAxis::Horizontal ? ChildForceExpandWidth : ChildForceExpandHeight;
    const Vector2 inner = self.Size() - Vector2{Padding.left + Padding.right, Padding.top + Padding.bottom};

    // Fractions measured from the start of each axis: the left, and the TOP (rows are
    // stacked downwards).
    const Vector2 anchor = AnchorFraction(ChildAlignment);
    const Vector2 alignFromStart{anchor.x, 1.0f - anchor.y};

    struct Slot {
        RectTransform* rt;
        Vector2 size;
        float slotExtra = 0;
    };
    std::vector<Slot> slots;
    slots.reserve(children.size());
    float total = 0;
    for (RectTransform* c : children) {
        Vector2 size = c->Size();
        // The cross size is settled before the main size, since in a column a text's height
        // follows from the width stored here.
        if (controlCross) {
            bool fill = forceCross || layout::FlexibleSize(*c, cross) > 0;
            size[ci] = fill ? inner[ci] : layout::PreferredSize(*c, cross);
        }
        if (controlMain) size[mi] = PreferredAt(*c, main, size[ci]);
        total += size[mi];
        slots.push_back({c, size});
    }
    total += Spacing * static_cast<float>(slots.size() - 1);

    // Negative when the children overflow; start then stays 0 and they run past the end, whatever
    // the alignment.
    float extra = inner[mi] - total;
    float start = 0;
    if (extra > 0) {
        if (controlMain) {
            float weights = 0;
            // Force-expand gives each child a weight of at least 1. With 60 to share and weights 1
            // and 2, the children grow by 20 and 40.
            for (auto& s : slots) weights += std::max(layout::FlexibleSize(*s.rt, main), forceMain ? 1.0f : 0.0f);
            if (weights > 0) {
                for (auto& s : slots)
                    s.size[mi] += extra * std::max(layout::FlexibleSize(*s.rt, main), forceMain ? 1.0f : 0.0f) / weights;
                extra = 0;
            }
        } else if (forceMain) {
            // Children keep their size; each gets an equal share of the room around it.
            for (auto& s : slots) s.slotExtra = extra / static_cast<float>(slots.size());
            extra = 0;
        }
        // Only room that nobody took moves the block; the branches that hand it out set extra to
        // 0.
        start = extra * alignFromStart[mi];
    }

    float cursor = start;
    for (auto& s : slots) {
        Vector2 pos;  // from the inner top-left, +y down
        // Places the child within its own share: with slotExtra 30 and centred alignment, 15 goes
        // before it and 15 after.
        pos[mi] = cursor + s.slotExtra * alignFromStart[mi];
        pos[ci] = (inner[ci] - s.size[ci]) * alignFromStart[ci];
        cursor += s.size[mi] + s.slotExtra + Spacing;
        float x = Padding.left + pos.x, y = Padding.top + pos.y;
        Vector2 pivot = s.rt->Pivot();
        // Both anchors sit at the parent's top-left, so the size delta is the size itself and the
        // downward y is negated. For x 10, y 20, size 100 by 40 and a centred pivot, the position
        // is (60, -40).
        s.rt->SetPlacement({0, 1}, {0, 1}, {x + s.size.x * pivot.x, -(y + s.size.y * (1 - pivot.y))}, s.size);
    }
}

}  // namespace engine
