/*
 * Checks where the layout groups and the size fitter put and size their children. Each test builds
 * a small tree, sets the group's fields, lets a layout pass run through Frame() or
 * Canvas::ForceUpdateCanvases(), and then reads sizes and screen rectangles. Screen y grows
 * upwards, so a vertical group's first child has the highest y. Changes to group or element fields
 * are read back only after another pass.
 */
#include "UiTestFixture.h"

namespace uitest {
namespace {

using LayoutTest = UiTest;

// Gives the bottom-left corner in screen pixels; the panels sit at the screen origin, so it also
// reads as a position within the panel.
Vector2 MinOf(Image* image) { return image->GetRectTransform().ScreenRect().Min(); }

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenWithPaddingSpacingAndAlignment) {
    GameObject* canvas = PixelCanvas();
    Image* panel = Box("Panel", canvas, {0, 0}, {400, 500});
    auto* group = panel->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->Padding = {.left = 10, .right = 10, .top = 20, .bottom = 20};
    group->Spacing = 5;
    group->ChildAlignment = TextAnchor::UpperCenter;
    // With expansion off, spare space stays outside the children and the alignment decides where
    // it goes.
    group->ChildForceExpandWidth = false;
    group->ChildForceExpandHeight = false;
    Image* a = Child("A", panel, {0, 0}, {100, 50});
    Image* b = Child("B", panel, {0, 0}, {200, 60});
    Image* hidden = Child("Hidden", panel, {0, 0}, {100, 500});
    hidden->GetGameObject().SetActive(false);
    Image* ignored = Child("Ignored", panel, {0, 0}, {100, 500});
    ignored->GetGameObject().AddComponent<LayoutElement>()->IgnoreLayout = true;
    Image* c = Child("C", panel, {0, 0}, {100, 70});
    Frame();

    // Rows from the top (y 500) down, centred in the 380 wide inner area.
    EXPECT_EQ(MinOf(a), Vector2(150, 430));
    EXPECT_EQ(MinOf(b), Vector2(100, 365));
    EXPECT_EQ(MinOf(c), Vector2(150, 290));
    EXPECT_EQ(MinOf(ignored), Vector2(0, 0));

    // Bottom-right: the block (190 tall) sits on the bottom padding.
    group->ChildAlignment = TextAnchor::LowerRight;
    Frame();
    // C rests on the padding at y = 20, B at 20 + 70 + 5 = 95 and A at 95 + 60 + 5 = 160. The
    // right edge is 400 - 10, so x is 290.
    EXPECT_EQ(MinOf(a), Vector2(290, 160));
    EXPECT_EQ(MinOf(c), Vector2(290, 20));
    EXPECT_FLOAT_EQ(group->PreferredSize(LayoutAxis::Vertical), 20 + 50 + 5 + 60 + 5 + 70 + 20);
}

TEST_F(LayoutTest, HorizontalGroupSharesTheSpaceLeftByPreferredAndFlexibleSizes) {
    GameObject* canvas = PixelCanvas();
    Image* bar = Box("Bar", canvas, {0, 0}, {600, 100});
    auto* group = bar->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->Spacing = 10;
    group->ControlChildWidth = true;
    group->ControlChildHeight = true;
    Image* cells[3];
    for (int i = 0; i < 3; ++i) {
        cells[i] = Child("Cell" + std::to_string(i), bar, {0, 0}, {20, 20});
        // The group controls the width, so this 100 counts as the cell's base size and the 20
        // given above does not.
        cells[i]->GetGameObject().AddComponent<LayoutElement>()->PreferredWidth = 100;
    }
    Frame();
    // 280 left over, shared equally: each cell 100 + 93.33, full height.
    for (int i = 0; i < 3; ++i) {
        UiRect r = cells[i]->GetRectTransform().ScreenRect();
        EXPECT_NEAR(r.width, 580.0f / 3, 1e-3) << i;
        EXPECT_NEAR(r.x, i * (580.0f / 3 + 10), 1e-3) << i;
        EXPECT_EQ(r.height, 100);
    }
    // A flexible weight of 2 takes twice the share.
    cells[2]->GetGameObject().GetComponent<LayoutElement>()->FlexibleWidth = 2;
    Frame();
    // The other two cells still count with weight 1 although they set none, so the 280 splits into
    // four parts of 70: 100 + 70 = 170 and 100 + 2 * 70 = 240.
    EXPECT_NEAR(cells[0]->GetRectTransform().Size().x, 170, 1e-3);
    EXPECT_NEAR(cells[2]->GetRectTransform().Size().x, 240, 1e-3);
    EXPECT_NEAR(cells[2]->GetRectTransform().ScreenRect().x, 360, 1e-3);
}

// The headless measurer: 0.55 x size per character, 1.2 x size per line; at size 20 a
// character is 11 pixels wide and a line 24 tall.
TEST_F(LayoutTest, TextsGrowTheirRowsAndSizeFitters) {
    GameObject* canvas = PixelCanvas();
    Image* column = Box("Column", canvas, {0, 0}, {130, 600});
    auto* group = column->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->Padding = {.left = 10, .right = 10};
    group->ControlChildWidth = true;
    group->ControlChildHeight = true;
    group->ChildForceExpandHeight = false;
    Text* label = CreateText("Label", &column->GetTransform(), "aaaa bbbb cccc", 20, Color::White(), {10, 10});
    Image* below = Child("Below", column, {0, 0}, {10, 10});
    below->GetGameObject().AddComponent<LayoutElement>()->PreferredHeight = 30;
    Frame();
    // 110 wide: "aaaa bbbb" (99) fits, "cccc" wraps.
    EXPECT_EQ(label->GetRectTransform().Size(), Vector2(110, 48));
    EXPECT_EQ(MinOf(below), Vector2(10, 600 - 48 - 30));

    GameObject* tag = CreateUiObject("Tag", canvas);
    tag->GetComponent<RectTransform>()->SetSizeDelta({110, 0});
    Text* tagText = tag->AddComponent<Text>();
    tagText->SetFontSize(20);
    tagText->SetText("aaaa bbbb cccc dddd eeee");
    auto* fitter = tag->AddComponent<ContentSizeFitter>();
    // Only the height is fitted. The width stays 110, which allows nine characters a line, so five
    // words make three lines: 3 * 24 = 72.
    fitter->VerticalFit = FitMode::PreferredSize;
    Frame();
    EXPECT_EQ(tag->GetComponent<RectTransform>()->Size(), Vector2(110, 72));
    tagText->SetText("short");
    // Runs the layout at once, so the shrunken height can be read without a Frame().
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(tag->GetComponent<RectTransform>()->Size(), Vector2(110, 24));
}

}  // namespace
}  // namespace uitest
