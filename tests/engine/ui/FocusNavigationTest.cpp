#include <map>

#include "UiTestFixture.h"

namespace uitest {
namespace {

// Buttons laid out like this (pixel canvas):
//        A
//        B   D
//        C
class FocusTest : public UiTest {
protected:
    FocusTest() {
        canvas = PixelCanvas();
        Add("A", {400, 1200});
        Add("B", {400, 1000});
        Add("C", {400, 800});
        Add("D", {800, 1000});
    }
    Button* Add(const std::string& name, Vector2 min, GameObject* parent = nullptr) {
        Image* image = Box(name, parent ? parent : canvas, min, {200, 100});
        Button* b = image->GetGameObject().AddComponent<Button>();
        b->OnClick.Subscribe([this, name] { ++clicks[name]; });
        buttons[name] = b;
        return b;
    }
    std::string FocusedName() const {
        Button* f = ui.Focused();
        return f ? f->GetGameObject().Name() : "(none)";
    }
    GameObject* canvas;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonInThatDirection) {
    Frame();
    EXPECT_EQ(FocusedName(), "(none)");
    struct Step {
        KeyCode key;
        const char* focused;
    };
    const Step steps[] = {
        {KeyCode::DownArrow, "A"},  // the first key shows focus on the first button
        {KeyCode::DownArrow, "B"},  {KeyCode::RightArrow, "D"}, {KeyCode::LeftArrow, "B"},
        {KeyCode::DownArrow, "C"},  {KeyCode::DownArrow, "C"},  // nothing further down
        {KeyCode::UpArrow, "B"},    {KeyCode::UpArrow, "A"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(FocusedName(), s.focused);
    }
    EXPECT_TRUE(ui.FocusVisible());
    EXPECT_TRUE(buttons["A"]->HasFocus());
    Key(KeyCode::Enter);
    EXPECT_EQ(clicks["A"], 1);
    // The focus frame is drawn around the focused button.
    bool outlined = false;
    for (const auto& c : ui.DrawList().Commands()) outlined = outlined || c.kind == UiDrawKind::Outline;
    EXPECT_TRUE(outlined);
}

TEST_F(FocusTest, ControllerDpadAndAWorkTooAndAHeldDirectionRepeats) {
    Input::InjectGamepadConnected(7);
    Frame();
    Input::InjectGamepadButton(7, GamepadButton::DpadDown, true);
    Frame();
    EXPECT_EQ(FocusedName(), "A");
    Frame();
    EXPECT_EQ(FocusedName(), "A");  // held: waits for the repeat delay
    world.AdvanceRealtime(UiSystem::kRepeatDelay + 0.02);
    EXPECT_EQ(FocusedName(), "B");
    Input::InjectGamepadButton(7, GamepadButton::DpadDown, false);
    Input::InjectGamepadButton(7, GamepadButton::A, true);
    Frame();
    EXPECT_EQ(clicks["B"], 1);
}

TEST_F(FocusTest, CoveredNonInteractableAndOptedOutButtonsAreSkipped) {
    buttons["B"]->SetInteractable(false);
    buttons["C"]->Navigation = NavigationMode::None;
    Key(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "A");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "D");  // B and C cannot take focus: D is the only one below

    // A popup with a full-screen blocker covers every button but its own.
    GameObject* popup = PixelCanvas("Popup", 10);
    Box("Blocker", popup, {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f));
    Add("Ok", {400, 400}, popup);
    Frame();
    EXPECT_EQ(FocusedName(), "(none)");
    Key(KeyCode::UpArrow);
    EXPECT_EQ(FocusedName(), "Ok");
    Key(KeyCode::Space);
    EXPECT_EQ(clicks["Ok"], 1);
    EXPECT_EQ(clicks["D"], 0);
}

TEST_F(FocusTest, PointerInputHidesFocusAndTheNextConfirmOnlyShowsIt) {
    Key(KeyCode::DownArrow);
    ASSERT_EQ(FocusedName(), "A");
    Tap({10, 10});  // somewhere empty
    EXPECT_FALSE(ui.FocusVisible());
    EXPECT_FALSE(buttons["A"]->HasFocus());
    Key(KeyCode::Enter);
    EXPECT_EQ(clicks["A"], 0);
    EXPECT_TRUE(ui.FocusVisible());
    Key(KeyCode::Enter);
    EXPECT_EQ(clicks["A"], 1);
}

}  // namespace
}  // namespace uitest
