#include "UiTestFixture.h"

namespace uitest {
namespace {

using HitTest = UiTest;

TEST_F(HitTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
    GameObject* high = PixelCanvas("High", 5);
    Box("OnHigh", high, {0, 0}, {500, 500});
    GameObject* low = PixelCanvas("Low", 1);
    Box("OnLow", low, {0, 0}, {500, 500});
    EXPECT_EQ(NameOf(HitAt({100, 100})), "OnHigh");
    low->GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_EQ(NameOf(HitAt({100, 100})), "OnLow");
    // Equal orders: the canvas enabled later lies on top.
    high->GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_EQ(NameOf(HitAt({100, 100})), "OnLow");
}

TEST_F(HitTest, LaterSiblingsLieAboveEarlierOnesAndChildrenAboveTheirParent) {
    GameObject* canvas = PixelCanvas();
    Image* first = Box("First", canvas, {0, 0}, {400, 400});
    Child("FirstChild", first, {0, 0}, {100, 100});
    Box("Second", canvas, {200, 200}, {400, 400});
    struct Row {
        Vector2 point;
        const char* expected;
    };
    const Row rows[] = {
        {{50, 50}, "FirstChild"}, {{150, 150}, "First"}, {{300, 300}, "Second"},
        {{550, 550}, "Second"},   {{900, 900}, "(nothing)"},
    };
    for (const Row& row : rows) EXPECT_EQ(NameOf(HitAt(row.point)), row.expected) << row.point.x;

    // Moving the first box to the end of its siblings puts it on top.
    first->GetTransform().SetAsLastSibling();
    EXPECT_EQ(NameOf(HitAt({300, 300})), "First");
}

TEST_F(HitTest, RaycastTargetOffAndNonBlockingGroupsLetHitsThrough) {
    GameObject* canvas = PixelCanvas();
    Box("Below", canvas, {0, 0}, {600, 600});
    Image* label = Box("Label", canvas, {0, 0}, {300, 300});
    Image* overlay = Box("Overlay", canvas, {300, 300}, {300, 300});
    EXPECT_EQ(NameOf(HitAt({100, 100})), "Label");
    label->SetRaycastTarget(false);
    EXPECT_EQ(NameOf(HitAt({100, 100})), "Below");

    // Fully transparent still catches (an invisible touch catcher)...
    overlay->SetAlpha(0);
    EXPECT_EQ(NameOf(HitAt({400, 400})), "Overlay");
    // ...until a canvas group above stops blocking raycasts.
    CanvasGroup* group = overlay->GetGameObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(NameOf(HitAt({400, 400})), "Below");
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    EXPECT_EQ(NameOf(HitAt({400, 400})), "Overlay");
}

TEST_F(HitTest, InactiveObjectsDisabledGraphicsAndMaskedOutPartsAreNotHit) {
    GameObject* canvas = PixelCanvas();
    Box("Back", canvas, {0, 0}, {1000, 1000});
    Image* hidden = Box("Hidden", canvas, {0, 0}, {100, 100});
    Image* disabled = Box("Disabled", canvas, {100, 0}, {100, 100});
    Image* frame = Box("Frame", canvas, {500, 500}, {200, 200});
    frame->GetGameObject().AddComponent<Mask>();
    Child("Row", frame, {50, -100}, {100, 400});  // sticks out below and above the frame

    hidden->GetGameObject().SetActive(false);
    disabled->SetEnabled(false);
    EXPECT_EQ(NameOf(HitAt({50, 50})), "Back");
    EXPECT_EQ(NameOf(HitAt({150, 50})), "Back");
    EXPECT_EQ(NameOf(HitAt({600, 600})), "Row");
    EXPECT_EQ(NameOf(HitAt({600, 450})), "Back");  // the row is there, but clipped
    EXPECT_EQ(NameOf(HitAt({600, 750})), "Back");
}

TEST_F(HitTest, NestedCanvasWithOverrideSortingIsHitByItsOwnOrder) {
    GameObject* root = PixelCanvas("Root", 0);
    GameObject* popup = CreateCanvas("Popup", 0, &root->GetTransform());
    popup->GetComponent<RectTransform>()->Stretch();
    Box("PopupBox", popup, {0, 0}, {300, 300});
    GameObject* other = PixelCanvas("Other", 3);
    Box("OtherBox", other, {0, 0}, {300, 300});

    // Inline in its root's drawing, under the other canvas.
    EXPECT_EQ(NameOf(HitAt({100, 100})), "OtherBox");
    popup->GetComponent<Canvas>()->SetOverrideSorting(true);
    popup->GetComponent<Canvas>()->SetSortingOrder(5);
    EXPECT_EQ(NameOf(HitAt({100, 100})), "PopupBox");
    // A canvas group above a nested canvas still stops its hits.
    root->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(NameOf(HitAt({100, 100})), "OtherBox");
}

}  // namespace
}  // namespace uitest
