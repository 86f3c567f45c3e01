/*
 * Checks text layout and the list of draw commands made from a canvas tree. Text tests read the
 * layout's runs, whose offsets count from the top left of the text rect with y growing downwards.
 * Draw tests run a Frame() and then inspect the commands, which use screen pixels with the origin
 * at the top left. Boxes are placed from the bottom left, so the expected y values are flipped
 * with the screen height.
 */
#include "UiTestFixture.h"

namespace uitest {
namespace {

using TextLayoutTest = UiTest;

// At size 20 the headless measurer gives 11 pixels per character and 24 per line.
TEST_F(TextLayoutTest, WrapsAtSpacesAndAlignsEachLine) {
    GameObject* canvas = PixelCanvas();
    Text* text = CreateText("Text", &canvas->GetTransform(), "The quick brown fox jumps over the lazy dog", 20,
                            Color::White(), {300, 200}, TextAnchor::UpperLeft);
    const TextLayout& upper = text->Layout();
    // 300 pixels hold 27 characters. The first five words take 25, and " over" would make 30, so
    // the line breaks there and the space at the break is dropped.
    ASSERT_EQ(upper.runs.size(), 2u);
    EXPECT_EQ(upper.runs[0].text, "The quick brown fox jumps");
    EXPECT_EQ(upper.runs[1].text, "over the lazy dog");
    EXPECT_EQ(upper.runs[1].offset, Vector2(0, 24));

    text->SetAlignment(TextAnchor::MiddleCenter);
    const TextLayout& centred = text->Layout();
    // Each line is centred by its own width, giving 12.5 and 56.5, while the block of two lines,
    // 48 tall, is centred as a whole at y = 76.
    EXPECT_FLOAT_EQ(centred.runs[0].offset.x, (300 - 25 * 11) / 2.0f);
    EXPECT_FLOAT_EQ(centred.runs[1].offset.x, (300 - 17 * 11) / 2.0f);
    EXPECT_FLOAT_EQ(centred.runs[0].offset.y, (200 - 48) / 2.0f);

    text->SetWordWrap(false);
    // All 43 characters stay on one line although they need 473 pixels.
    EXPECT_EQ(text->Layout().lineCount, 1);
}

TEST_F(TextLayoutTest, StyledRunsKeepTheirColoursAndLeadingBlanksAfterALineFeed) {
    GameObject* canvas = PixelCanvas();
    Text* text = CreateText("Text", &canvas->GetTransform(), "Cooldown:\n <color=#FFA500>-3</color> <b>x</b>", 20,
                            Color::White(), {600, 100}, TextAnchor::UpperLeft);
    const TextLayout& layout = text->Layout();
    // The line feed ends the first run and belongs to none. The blank after it is kept, unlike one
    // at a wrap, and pushes "-3" to x = 11. Run 3 is the blank between the two styled parts.
    ASSERT_EQ(layout.runs.size(), 5u);
    EXPECT_EQ(layout.runs[0].text, "Cooldown:");
    EXPECT_EQ(layout.runs[1].text, " ");
    EXPECT_EQ(layout.runs[1].offset, Vector2(0, 24));
    EXPECT_EQ(layout.runs[2].text, "-3");
    EXPECT_EQ(layout.runs[2].offset.x, 11);
    EXPECT_EQ(layout.runs[2].color, Color::FromHex(0xFFA500));
    EXPECT_EQ(layout.runs[4].text, "x");
    EXPECT_TRUE(layout.runs[4].bold);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    GameObject* canvas = PixelCanvas();
    Text* text = CreateText("Text", &canvas->GetTransform(), "aaaa bbbb", 30, Color::White(), {110, 24});
    // The size is now searched between 10 and 40, and the 30 given at creation no longer decides
    // it.
    text->SetBestFit(true, 10, 40);
    // Size 20: one line of 99 x 24. Size 21 is already 25.2 tall.
    EXPECT_EQ(text->Layout().fontSize, 20);
    text->SetBestFit(true, 25, 40);
    EXPECT_EQ(text->Layout().fontSize, 25);  // nothing fits: the minimum
}

TEST_F(TextLayoutTest, LinkAtFindsTheLinkUnderAScreenPoint) {
    GameObject* canvas = PixelCanvas();
    Text* text = CreateText("Text", &canvas->GetTransform(), "Read <link=terms>terms</link> now", 20, Color::White(),
                            {600, 100}, TextAnchor::UpperLeft);
    // With the pivot at the centre, this puts the rect's bottom-left corner at the screen origin,
    // so screen x equals the offset within the text.
    text->GetRectTransform().SetPlacement({0, 0}, {0, 0}, {300, 50}, {600, 100});
    Frame();
    // "Read " is 55 pixels wide, "terms" the next 55; the first line hangs from y = 100.
    EXPECT_EQ(text->LinkAt({80, 90}), "terms");
    EXPECT_EQ(text->LinkAt({20, 90}), "");
    EXPECT_EQ(text->LinkAt({80, 40}), "");
}

using DrawListTest = UiTest;

// Returns pointers into the list's own commands in drawing order. Fetch them again after each
// Frame() instead of keeping them.
std::vector<const UiDrawCommand*> Of(const UiDrawList& list, UiDrawKind kind) {
    std::vector<const UiDrawCommand*> out;
    for (const auto& c : list.Commands())
        if (c.kind == kind) out.push_back(&c);
    return out;
}

TEST_F(DrawListTest, ShapesAreInTopLeftPixelsWithGroupAlphaAndTint) {
    GameObject* canvas = PixelCanvas();
    Image* box = Box("Box", canvas, {100, 200}, {50, 40}, Color(1, 0, 0, 1));
    box->SetSprite(UiSprite::Star);
    box->SetCanvasTint(Color(0.5f, 1, 1, 1));
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Box("Invisible", canvas, {0, 0}, {10, 10}, Color::Clear());
    Frame();
    auto shapes = Of(ui.DrawList(), UiDrawKind::Shape);
    // One shape, not two: a graphic with zero alpha of its own adds no command.
    ASSERT_EQ(shapes.size(), 1u);
    // The box's top edge is at 200 + 40 = 240 from the bottom, so it is 1920 - 240 = 1680 from the
    // top.
    EXPECT_EQ(shapes[0]->rect, (UiRect{100, 1920 - 240, 50, 40}));
    EXPECT_EQ(shapes[0]->sprite, UiSprite::Star);
    // Colour and tint multiply to (0.5, 0, 0, 1), and the group on the canvas then halves the
    // alpha.
    EXPECT_EQ(shapes[0]->color, Color(0.5f, 0, 0, 0.5f));
}

TEST_F(DrawListTest, CanvasesDrawInSortingOrderAndMasksWrapTheirChildrenInAClip) {
    GameObject* top = PixelCanvas("Top", 2);
    Box("TopBox", top, {0, 0}, {10, 10});
    GameObject* bottom = PixelCanvas("Bottom", 1);
    Image* frame = Box("Frame", bottom, {500, 500}, {200, 200});
    frame->GetGameObject().AddComponent<Mask>();
    Child("Row", frame, {0, 0}, {50, 50});
    Frame();
    std::vector<UiDrawKind> kinds;
    for (const auto& c : ui.DrawList().Commands()) kinds.push_back(c.kind);
    // Bottom comes first although it was created second. Its frame is drawn before the clip opens,
    // so the mask limits the row but not its own graphic. The clip closes before the other canvas
    // starts.
    const std::vector<UiDrawKind> expected = {UiDrawKind::Shape, UiDrawKind::PushClip, UiDrawKind::Shape,
                                              UiDrawKind::PopClip, UiDrawKind::Shape};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(ui.DrawList().Commands()[1].rect, (UiRect{500, 1920 - 700, 200, 200}));
    EXPECT_EQ(ui.DrawList().Commands()[4].rect, (UiRect{0, 1910, 10, 10}));

    frame->GetGameObject().GetComponent<Mask>()->ShowMaskGraphic = false;
    Frame();
    // The row and the top box remain. Hiding the mask's graphic leaves the clip in place.
    EXPECT_EQ(Of(ui.DrawList(), UiDrawKind::Shape).size(), 2u);
    EXPECT_EQ(Of(ui.DrawList(), UiDrawKind::PushClip).size(), 1u);
}

TEST_F(DrawListTest, TextRunsAndFillsCarryTheirSettings) {
    Screen::SetSize(540, 960);  // half the reference resolution: scale 0.5
    GameObject* canvas = CreateCanvas("Canvas");
    Text* text = CreateText("Label", &canvas->GetTransform(), "<color=#00FF00>ok</color>", 40, Color::White(),
                            {400, 100}, TextAnchor::UpperLeft);
    text->SetBold(true);
    Image* gauge = CreateImage("Gauge", &canvas->GetTransform(), UiSprite::Circle, Color::White(), {100, 100});
    gauge->SetType(ImageType::Filled);
    gauge->SetFillMethod(FillMethod::Radial360);
    gauge->SetFillOrigin(2);
    gauge->SetFillAmount(0.25f);
    Frame();
    auto texts = Of(ui.DrawList(), UiDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(ui.DrawList().TextOf(*texts[0]), "ok");
    // The font size is in pixels too: 40 * 0.5 = 20.
    EXPECT_EQ(texts[0]->fontSize, 20);
    EXPECT_TRUE(texts[0]->bold);
    // The colour tag wins over the white of the text, whereas bold comes from the setting on the
    // whole text.
    EXPECT_EQ(texts[0]->color, Color::Green());
    // The canvas centre is (270, 480); the 200 x 50 pixel text rect is centred there.
    EXPECT_EQ(texts[0]->rect.x, 170);
    EXPECT_EQ(texts[0]->rect.y, 455);
    auto shapes = Of(ui.DrawList(), UiDrawKind::Shape);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes[0]->filled);
    EXPECT_EQ(shapes[0]->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(shapes[0]->fillOrigin, 2);
    EXPECT_EQ(shapes[0]->fillAmount, 0.25f);
    gauge->SetFillAmount(0);
    Frame();
    // A fill of 0 drops the command instead of sending an empty shape.
    EXPECT_TRUE(Of(ui.DrawList(), UiDrawKind::Shape).empty());
}

}  // namespace
}  // namespace uitest
