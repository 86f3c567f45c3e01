/*
 * Drives UI elements with simulated presses, moves and releases, and checks the clicks, tints and
 * handler calls that result. The button tests share one button on a pixel canvas and count its
 * clicks. The dispatch tests build their own elements and write the events they receive into a
 * log, so the order of calls can be compared as well as their number.
 */
#include <string>
#include <vector>

#include "UiTestFixture.h"

namespace uitest {
namespace {

class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        canvas = PixelCanvas();
        // Position (100, 100) and size (200, 100), so the button spans x 100 to 300 and y 100 to
        // 200. The test points below rely on these numbers.
        image = Box("Button", canvas, {100, 100}, {200, 100});
        button = image->GetGameObject().AddComponent<Button>();
        // Without a fade the tint changes at once, and a test can compare it right after an event.
        button->Colors.fadeDuration = 0;
        button->OnClick.Subscribe([this] { ++clicks; });
    }
    GameObject* canvas;
    Image* image;
    Button* button;
    int clicks = 0;
};

// The first point is the centre of the button, the second lies past it on both axes.
constexpr Vector2 kInside{200, 150};
constexpr Vector2 kOutside{600, 600};

TEST_F(ButtonTest, ClickNeedsAPressAndAReleaseOverTheButton) {
    struct Row {
        const char* name;
        std::vector<Vector2> path;  // press at the first point, release at the last
        int clicks;
    };
    const Row rows[] = {
        {"press and release inside", {kInside, kInside}, 1},
        {"press inside, release outside", {kInside, kOutside}, 0},
        {"press outside, release inside", {kOutside, kInside}, 0},
        {"slide off and back before releasing", {kInside, kOutside, kInside}, 1},
        {"small wobble inside", {kInside, kInside + Vector2{4, 3}}, 1},
    };
    for (const Row& row : rows) {
        clicks = 0;
        Down(row.path.front());
        // Visits only the points between the first and the last, so a two-point path goes straight
        // from press to release. With three points the loop runs once, for the middle one.
        for (std::size_t i = 1; i + 1 < row.path.size(); ++i) MoveTo(row.path[i]);
        Up(row.path.back());
        EXPECT_EQ(clicks, row.clicks) << row.name;
        // The pressed state has to clear on release wherever the pointer is, or it would carry
        // over into the next row.
        EXPECT_FALSE(button->IsPointerDown()) << row.name;
    }
}

TEST_F(ButtonTest, NonInteractableButtonsDoNotClick) {
    button->SetInteractable(false);
    Tap(kInside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    // The button is made interactable again first, so that the group on its canvas is the only
    // thing left to block the next tap.
    button->SetInteractable(true);
    CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(kInside);
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    Tap(kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFollowsHoverPressAndDisabledWithoutTouchingTheColour) {
    // A colour other than white shows that the tint is kept apart: the image must still have this
    // colour at the end.
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    MoveTo(kInside);
    EXPECT_EQ(image->CanvasTint(), button->Colors.highlighted);
    Down(kInside);
    EXPECT_EQ(image->CanvasTint(), button->Colors.pressed);
    MoveTo(kOutside);  // still held, but off the button
    EXPECT_EQ(image->CanvasTint(), button->Colors.normal);
    Up(kOutside);
    button->SetInteractable(false);
    EXPECT_EQ(image->CanvasTint(), button->Colors.disabled);
    EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 1));

    // With a fade the tint moves over real time, also at time scale 0.
    button->SetInteractable(true);
    button->Colors.fadeDuration = 0.1f;
    // Game time stands still from here on, so the fade can reach the pressed tint only by running
    // on real time.
    Time::SetTimeScale(0);
    Down(kInside);
    EXPECT_NE(image->CanvasTint(), button->Colors.pressed);
    world.StepFrames(10);
    EXPECT_EQ(image->CanvasTint(), button->Colors.pressed);
}

// A button in the manner of a kit button that clicks on release only (the click of
// the base is suppressed).
class ReleaseButton final : public Button {
public:
    // Drops the base class's click, so that a tap does not count twice, once here and once on
    // release.
    void OnPointerClick(PointerEventData&) override {}
    void OnPointerUp(PointerEventData& e) override {
        // Read before the base handler runs, because handling the release clears the pointer-down
        // state.
        bool wasPressedInside = IsPointerDown() && IsPointerInside();
        Button::OnPointerUp(e);
        if (wasPressedInside) Press();
    }
};

TEST_F(ButtonTest, SubclassesCanMoveTheClickToTheRelease) {
    Image* other = Box("Release", canvas, {500, 100}, {200, 100});
    auto* release = other->GetGameObject().AddComponent<ReleaseButton>();
    int releaseClicks = 0;
    release->OnClick.Subscribe([&] { ++releaseClicks; });
    Tap({600, 150});
    EXPECT_EQ(releaseClicks, 1);
    // A press that leaves the button and ends outside must add no click, so the count stays at 1.
    Down({600, 150});
    MoveTo(kOutside);
    Up(kOutside);
    EXPECT_EQ(releaseClicks, 1);
}

// Logs each pointer event as the object's name and the event, such as "Pad:down". The begin of a
// drag adds the pointer's x and each drag step its x delta, both cut to whole numbers.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin@" + std::to_string(int(e.position.x))); }
    void OnDrag(PointerEventData& e) override { Add("drag+" + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }

private:
    void Add(const std::string& what) { _log->push_back(GetGameObject().Name() + ":" + what); }
    // Not owned; the test's vector has to outlive the component's events.
    std::vector<std::string>* _log;
};

using PointerDispatch = UiTest;

// A drag that stays with the pressed object still ends in a click when released over it.
TEST_F(PointerDispatch, TouchGetsEnterDownDragUpClickEndExitInOrder) {
    std::vector<std::string> log;
    GameObject* canvas = PixelCanvas();
    Image* pad = Box("Pad", canvas, {0, 0}, {500, 500});
    pad->GetGameObject().AddComponent<Recorder>(&log);
    Down({100, 100}, 0);
    MoveTo({105, 100}, 0);  // under the drag threshold
    // Passes the threshold and starts the drag. The first delta is 130 - 105 = 25, measured from
    // the previous move and not from the press at 100.
    MoveTo({130, 100}, 0);
    MoveTo({140, 100}, 0);
    Up({140, 100}, 0);
    // On release the order is up, click, end of drag, then exit.
    const std::vector<std::string> expected = {
        "Pad:enter", "Pad:down",  "Pad:begin@130", "Pad:drag+25",
        "Pad:drag+10", "Pad:up",  "Pad:click",     "Pad:end",      "Pad:exit",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(PointerDispatch, EventsBubbleToTheNearestHandlerAndADragElsewhereEndsThePress) {
    std::vector<std::string> log;
    GameObject* canvas = PixelCanvas();
    Image* list = Box("List", canvas, {0, 0}, {600, 600});
    list->GetGameObject().AddComponent<PointerEventTrigger>()->BeginDrag.Subscribe(
        [&](PointerEventData&) { log.push_back("List:begin"); });
    Image* row = Child("Row", list, {0, 0}, {600, 100});
    Button* button = row->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });
    Image* icon = Child("Icon", row, {0, 0}, {50, 50});  // no handlers: the row answers
    ASSERT_TRUE(icon);

    // The point lies on the icon, which has no handler, so the click goes up to the button on its
    // parent row.
    Tap({25, 25});
    EXPECT_EQ(clicks, 1);
    // Dragging the list from the row hands the pointer to the list: the row is released
    // without a click.
    Down({25, 25});
    EXPECT_TRUE(button->IsPointerDown());
    // Moves 55 units down but stays within the row's height of 100. The button is therefore
    // released because the list takes over the drag, not because the pointer left the row.
    MoveTo({25, 80});
    EXPECT_FALSE(button->IsPointerDown());
    Up({25, 80});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, std::vector<std::string>{"List:begin"});
}

}  // namespace
}  // namespace uitest
