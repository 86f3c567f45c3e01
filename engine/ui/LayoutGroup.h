#pragma once
// Automatic layout of an element's children in a column or a row.
//   VerticalLayoutGroup / HorizontalLayoutGroup  stack the active children with padding
//       and spacing; optionally control their size on either axis (preferred sizes,
//       stretched to fill when force-expand is on) and align the block in the rect
//   LayoutElement      a child's own preferred size, flexible weight, or opt-out
//   ContentSizeFitter  sizes its own element to its preferred size (a text that grows,
//                      a column that grows with its rows)
// Preferred sizes: a LayoutElement's when set, else a layout group's (its padding,
// spacing and children), else a text's, else the element's present size.
// Layout groups set their children's anchors to the top-left corner.

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

enum class LayoutAxis : std::uint8_t { Horizontal = 0, Vertical = 1 };

class LayoutGroup : public Component {
public:
    RectOffset Padding;
    float Spacing = 0;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;
    bool ControlChildWidth = false;
    bool ControlChildHeight = false;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;

    LayoutAxis MainAxis() const { return _axis; }
    // Preferred size on one axis, element units.
    float PreferredSize(LayoutAxis axis);
    // Places the children inside the element's present rect.
    void Apply(RectTransform& self);

protected:
    explicit LayoutGroup(LayoutAxis axis) : _axis(axis) {}

private:
    LayoutAxis _axis;
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(LayoutAxis::Vertical) {}
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(LayoutAxis::Horizontal) {}
};

class LayoutElement final : public Component {
public:
    bool IgnoreLayout = false;
    float PreferredWidth = -1;   // negative: not set
    float PreferredHeight = -1;
    float FlexibleWidth = -1;    // share of the space left over; negative: not set
    float FlexibleHeight = -1;
};

enum class FitMode : std::uint8_t { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Component {
public:
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;
};

namespace layout {
// The element's preferred size on an axis (see the header note).
float PreferredSize(RectTransform& element, LayoutAxis axis);
// Its flexible weight: the LayoutElement's, else 0.
float FlexibleSize(RectTransform& element, LayoutAxis axis);
// True when the element takes part in its parent's layout group.
bool TakesPart(RectTransform& element);
}  // namespace layout

}  // namespace engine
