/*
 * Checks how anchors, pivot, offsets and canvas scale become screen rectangles, and how Transform
 * changes interact with that placement. Placement is given in canvas units and results are read in
 * screen pixels with the origin at the bottom left. A Frame() is needed after placing elements or
 * resizing the screen, while moves, scales and turns made through the Transform are visible at
 * once. The last test works on a bare CanvasScaler and needs no canvas.
 */
#include <cmath>

#include "UiTestFixture.h"

namespace uitest {
namespace {

// The tolerance absorbs rounding, since canvas sizes such as 3413.33 units have no exact float
// value. The label names the failing row.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << label;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << label;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << label;
}

using RectTransformLayout = UiTest;

// A portrait reference layout on a phone and on a landscape desktop screen: with the
// default Expand matching the scale is min(1920/1080, 1080/1920) = 0.5625 on the
// desktop, and the canvas grows to 3413.3 x 1920 units there.
TEST_F(RectTransformLayout, AnchorsAndPivotPlaceElementsOnBothScreens) {
    struct Row {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        UiRect phone, desktop;  // screen pixels, origin bottom-left
    };
    // The size delta is added to the span between the anchors: the bottom bar is 1080 - 40 = 1040
    // wide on the phone and (3413.33 - 40) * 0.5625 = 1897.5 on the desktop. For the corner
    // element the anchors coincide, so the delta is its size, and the pivot puts its top-right
    // corner 20 units in: x = 1080 - 20 - 200 = 860.
    const Row rows[] = {
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100},
         {860, 1800, 200, 100}, {1796.25f, 1012.5f, 112.5f, 56.25f}},
        {"bottom bar stretched with margins", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 150},
         {20, 30, 1040, 150}, {11.25f, 16.875f, 1897.5f, 84.375f}},
        {"centre, pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50},
         {550, 980, 100, 50}, {965.625f, 551.25f, 56.25f, 28.125f}},
        {"full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {0, 0, 1080, 1920}, {0, 0, 1920, 1080}},
    };
    GameObject* canvas = CreateCanvas("Canvas");
    std::vector<RectTransform*> elements;
    for (const Row& row : rows) {
        GameObject* o = CreateUiObject(row.name, canvas);
        RectTransform* rt = o->GetComponent<RectTransform>();
        rt->SetPivot(row.pivot);
        rt->SetPlacement(row.anchorMin, row.anchorMax, row.anchoredPosition, row.sizeDelta);
        elements.push_back(rt);
    }
    Screen::SetSize(1080, 1920);
    Frame();
    for (std::size_t i = 0; i < std::size(rows); ++i) ExpectRect(elements[i]->ScreenRect(), rows[i].phone, rows[i].name);
    // The same elements are laid out again without being touched, so the placement must be kept in
    // canvas units and worked out afresh for the new screen.
    Screen::SetSize(1920, 1080);
    Frame();
    for (std::size_t i = 0; i < std::size(rows); ++i) ExpectRect(elements[i]->ScreenRect(), rows[i].desktop, rows[i].name);
}

TEST_F(RectTransformLayout, StretchKeepsMarginsAndNestedRectsFollowTheirParent) {
    GameObject* canvas = PixelCanvas();
    GameObject* panel = CreateUiObject("Panel", canvas);
    panel->GetComponent<RectTransform>()->Stretch({.left = 40, .right = 60, .top = 100, .bottom = 20});
    GameObject* inner = CreateUiObject("Inner", panel);
    inner->GetComponent<RectTransform>()->SetPlacement({0.5f, 1}, {0.5f, 1}, {0, -10}, {200, 50});
    Frame();
    // Width is 1080 - 40 - 60 = 980 and height 1920 - 100 - 20 = 1800.
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {40, 20, 980, 1800}, "panel");
    // Centred on the panel's top edge, 10 below it.
    ExpectRect(inner->GetComponent<RectTransform>()->ScreenRect(), {430, 1785, 200, 50}, "inner");
}

TEST_F(RectTransformLayout, WorldPositionIsTheScreenPixelOfThePivotAndMovesFoldBack) {
    GameObject* canvas = CreateCanvas("Canvas");  // reference 1080 x 1920: scale 1 on this screen
    GameObject* knob = CreateUiObject("Knob", canvas);
    RectTransform* rt = knob->GetComponent<RectTransform>();
    rt->SetPlacement({0, 0}, {0, 0}, {100, 200}, {50, 50});
    Frame();
    // The position is that of the centred pivot; the bottom-left corner lies at (75, 175).
    EXPECT_NEAR(knob->GetTransform().Position().x, 100, 1e-3);
    EXPECT_NEAR(knob->GetTransform().Position().y, 200, 1e-3);

    // A tween or a game script moves the Transform in world space...
    knob->GetTransform().SetPosition({300, 250, 0});
    // No frame has run yet: the world move is already turned back into an anchored position.
    // Otherwise the next layout pass would put the knob back at 100.
    EXPECT_NEAR(rt->AnchoredPosition().x, 300, 1e-3);
    EXPECT_NEAR(rt->AnchoredPosition().y, 250, 1e-3);
    // ...and the move survives the next layout pass and a change of screen.
    Frame();
    EXPECT_NEAR(knob->GetTransform().Position().x, 300, 1e-3);
    Screen::SetSize(2160, 3840);  // scale 2
    Frame();
    // The stored 300 units stay as they are and only the pixel position doubles.
    EXPECT_NEAR(knob->GetTransform().Position().x, 600, 1e-3);
    EXPECT_NEAR(rt->AnchoredPosition().x, 300, 1e-3);
}

TEST_F(RectTransformLayout, TransformScaleAndRotationApplyAboutThePivot) {
    GameObject* canvas = PixelCanvas();
    Image* box = Box("Box", canvas, {100, 100}, {200, 100});
    Frame();
    box->GetTransform().SetLocalScale(0.5f);
    // The pivot at (200, 150) stays fixed, so half of 200 x 100 spans 150 to 250 across and 125 to
    // 175 up.
    ExpectRect(box->GetRectTransform().ScreenRect(), {150, 125, 100, 50}, "scaled");
    box->GetTransform().SetLocalScale(1.0f);
    box->GetTransform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(box->GetRectTransform().ScreenRect(), {150, 50, 100, 200}, "turned");
    // This point lies above the unturned box, and the next one lies inside the unturned box but
    // left of the turned one. Together they show that the rotation is taken into account.
    EXPECT_TRUE(box->GetRectTransform().ContainsScreenPoint({200, 240}));
    EXPECT_FALSE(box->GetRectTransform().ContainsScreenPoint({120, 150}));
}

TEST(CanvasScaler, ScaleFollowsTheMatchMode) {
    struct Row {
        ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float expected;
    };
    // With r as screen size over reference size on each axis, Expand takes the smaller r and
    // Shrink the larger. A match of 0 uses the width and 1 the height. In the last row the ratios
    // are 2 and 0.5: their geometric mean is 1, where a plain average would give 1.25.
    const Row rows[] = {
        {ScreenMatchMode::Expand, 0, {1080, 1920}, 1.0f},
        {ScreenMatchMode::Expand, 0, {1920, 1080}, 0.5625f},
        {ScreenMatchMode::Shrink, 0, {1920, 1080}, 1920.0f / 1080.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 0, {540, 1000}, 0.5f},
        {ScreenMatchMode::MatchWidthOrHeight, 1, {540, 1000}, 1000.0f / 1920.0f},
        // Twice as wide and half as tall as the reference, blended half-way: scale 1.
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2160, 960}, 1.0f},
    };
    CanvasScaler scaler;
    for (const Row& row : rows) {
        scaler.MatchMode = row.mode;
        scaler.MatchWidthOrHeight = row.match;
        EXPECT_NEAR(scaler.ScaleFor(row.screen), row.expected, 1e-4f) << row.screen.x << "x" << row.screen.y;
    }
    scaler.ScaleMode = UiScaleMode::ConstantPixelSize;
    scaler.ScaleFactor = 2;
    // In this mode the screen size plays no part.
    EXPECT_EQ(scaler.ScaleFor({123, 456}), 2.0f);
}

}  // namespace
}  // namespace uitest
