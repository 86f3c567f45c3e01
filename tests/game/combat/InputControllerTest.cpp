/*
 * Checks which gesture events the input controller announces, and in what order. Some tests inject
 * pointer input and step the world, so that it passes through the input and UI systems to the
 * controller; others call the controller's handlers directly with hand-built events. Either way
 * the events end up as text lines in one log, which the tests compare as a whole and empty as they
 * go. The events, the pressed flag, the screen settings and the coroutine controller are static,
 * so the fixture resets what it depends on before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "foundation/CoroutineController.h"
#include "game/combat/InputController.h"

namespace {

using namespace engine;
using chef::InputController;

// Rounds to whole numbers, so float noise from a rotation does not reach the compared text:
// 0.000001 prints as 0 and -19.99999 as -20.
std::string V(Vector2 v) { return std::to_string(int(std::lround(v.x))) + "," + std::to_string(int(std::lround(v.y))); }
std::string V(Vector3 v) {
    return std::to_string(int(std::lround(v.x))) + "," + std::to_string(int(std::lround(v.y))) + "," +
           std::to_string(int(std::lround(v.z)));
}

// Writes every gesture event into one log while it lives.
class GestureLog {
public:
    // Each handle is stored with a number that tells which event it belongs to, because the
    // destructor needs the right event to give the handle back.
    GestureLog() {
        _handles.push_back({0, InputController::Pressed.Subscribe([this](bool on) { Add(on ? "Pressed(true)" : "Pressed(false)"); })});
        _handles.push_back({1, InputController::PointerDown.Subscribe([this](Vector2 p) { Add("PointerDown(" + V(p) + ")"); })});
        _handles.push_back({2, InputController::DragBegin.Subscribe([this](Vector3 p) { Add("DragBegin(" + V(p) + ")"); })});
        _handles.push_back({3, InputController::Dragging.Subscribe(
                                   [this](Vector2 p, Vector2 d) { Add("Dragging(" + V(p) + " " + V(d) + ")"); })});
        // Written with all six decimals and not through V, since scaled positions lie between 0
        // and 1 and rounding would lose them.
        _handles.push_back({4, InputController::ScaledDragging.Subscribe([this](Vector3 p) {
                                Add("ScaledDragging(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
                            })});
        _handles.push_back({5, InputController::DragInProgress.Subscribe(
                                   [this](Vector3 w, Vector3 d) { Add("DragInProgress(" + V(w) + " " + V(d) + ")"); })});
        _handles.push_back({6, InputController::DragEnd.Subscribe([this](const PointerEventData&) { Add("DragEnd"); })});
        _handles.push_back({7, InputController::PointerUp.Subscribe([this] { Add("PointerUp"); })});
    }
    // The events are static and outlive the log, and their handlers hold its address, so every one
    // must be unsubscribed here. The case numbers have to match those given in the constructor.
    ~GestureLog() {
        for (auto& [which, h] : _handles) {
            switch (which) {
                case 0: InputController::Pressed.Unsubscribe(h); break;
                case 1: InputController::PointerDown.Unsubscribe(h); break;
                case 2: InputController::DragBegin.Unsubscribe(h); break;
                case 3: InputController::Dragging.Unsubscribe(h); break;
                case 4: InputController::ScaledDragging.Unsubscribe(h); break;
                case 5: InputController::DragInProgress.Unsubscribe(h); break;
                case 6: InputController::DragEnd.Unsubscribe(h); break;
                default: InputController::PointerUp.Unsubscribe(h); break;
            }
        }
    }
    // Hands over the lines and leaves the log empty, so the next comparison sees only what
    // happened after this call.
    std::vector<std::string> Take() { return std::exchange(_lines, {}); }
    // Looks without emptying the log. Only the start of a line counts, so "Dragging" does not
    // match a "ScaledDragging" line.
    bool Has(const std::string& prefix) const {
        for (auto& l : _lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }

private:
    void Add(std::string line) { _lines.push_back(std::move(line)); }
    std::vector<std::pair<int, EventHandle>> _handles;
    std::vector<std::string> _lines;
};

class InputControllerTest : public ::testing::Test {
protected:
    InputControllerTest() {
        // Input, the coroutines and the pressed flag are static state. A press or a wait left
        // behind by an earlier test would otherwise carry over into this one.
        Input::Reset();
        tavlo::CoroutineController::ResetForTests();
        InputController::IsPressed = false;
        Screen::SetSize(1000, 2000);
        Screen::SetDpi(320);  // dead zone 320 x 0.005 = 1.6 pixels
        world.AddSystem(&input);
        world.AddSystem(&ui);
        // Drags start with the first movement, so the controller's own dead zone is what counts.
        ui.SetDragThreshold(0);

        GameObject* canvas = CreateCanvas("TouchCanvas");
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        // One canvas unit is one pixel in this mode, so injected positions, press positions and
        // the dead zone all share the same scale.
        scaler->ScaleMode = UiScaleMode::ConstantPixelSize;
        catcher = CreateImage("TouchCatcher", &canvas->GetTransform(), UiSprite::Rect, Color::Clear(), {0, 0});
        // The image is created with no size of its own; stretched over the canvas, it catches a
        // press at any point the tests use.
        catcher->GetRectTransform().Stretch();
        GameObject* host = GameObject::Create("InputController");
        controller = host->AddComponent<InputController>(
            InputController::Settings{.inputType = chef::InputType::LocalJoystick, .raycastCatcher = catcher});
        world.StepFrame();
    }
    ~InputControllerTest() override {
        InputController::IsPressed = false;
        Input::Reset();
    }

    void Frame() { world.StepFrame(); }
    // An injected event takes effect when the world is stepped, so each of these helpers runs one
    // frame. The tests count on that when they time the wait for the drag's begin.
    void Down(Vector2 p) {
        Input::InjectPointerDown(0, p);
        Frame();
    }
    void MoveTo(Vector2 p) {
        Input::InjectPointerMove(0, p);
        Frame();
    }
    void Up(Vector2 p) {
        Input::InjectPointerUp(0, p);
        Frame();
    }
    // Builds an event for calling the handlers directly. Nothing fills in the delta on this path,
    // so a test that compares it must pass it in.
    static PointerEventData Event(Vector2 press, Vector2 position, Vector2 delta = {0, 0}) {
        PointerEventData e;
        e.pointerId = 0;
        e.pressPosition = press;
        e.position = position;
        e.delta = delta;
        return e;
    }

    // The order matters: members are destroyed from last to first. The log unsubscribes first, and
    // the world goes before the two systems whose addresses it was given.
    InputSystem input;
    UiSystem ui;
    World world;
    Image* catcher = nullptr;
    InputController* controller = nullptr;
    GestureLog log;
};

TEST_F(InputControllerTest, IsTheSingletonAndAppliesItsMultiTouchSetting) {
    EXPECT_EQ(InputController::Instance(), controller);
    EXPECT_FALSE(Input::MultiTouchEnabled());
    EXPECT_FLOAT_EQ(controller->InitialInputTreshold(), 0.005f);
}

TEST_F(InputControllerTest, ATapInsideTheDeadZoneNeverBeginsADrag) {
    Down({500, 500});
    // One pixel is less than the dead zone of 1.6, so neither DragBegin nor Dragging may appear.
    MoveTo({501, 500});
    Up({501, 500});
    // These extra frames give the wait started by the drag a chance to announce a late begin.
    // DragEnd still comes, since the UI ended the drag it had reported.
    world.StepFrames(3);
    // The UI reported a drag (its threshold is 0 here) that never left the dead zone.
    const std::vector<std::string> expected = {"PointerDown(500,500)", "Pressed(true)", "PointerUp", "Pressed(false)",
                                               "DragEnd"};
    EXPECT_EQ(log.Take(), expected);
    EXPECT_FALSE(InputController::IsPressed);
}

TEST_F(InputControllerTest, DeadZoneIsTheScreenDensityTimesTheThreshold) {
    struct Row {
        float dpi, distance;
        bool passes;
    };
    // The rows sit on both sides of each limit: 320 * 0.005 = 1.6 pixels, and 96 * 0.005 = 0.48
    // pixels.
    const Row rows[] = {{320, 1.5f, false}, {320, 1.7f, true}, {96, 0.4f, false}, {96, 0.6f, true}};
    for (const Row& row : rows) {
        Screen::SetDpi(row.dpi);
        PointerEventData begin = Event({100, 100}, {100, 100});
        controller->OnPointerDown(begin);
        controller->OnBeginDrag(begin);
        PointerEventData drag = Event({100, 100}, {100 + row.distance, 100});
        controller->OnDrag(drag);
        EXPECT_EQ(log.Has("Dragging"), row.passes) << row.dpi << " dpi, " << row.distance << " px";
        // Every row ends its drag and lifts the pointer, so the next one starts from a released
        // controller, and the log is emptied for it.
        controller->OnEndDrag(drag);
        controller->OnPointerUp(drag);
        log.Take();
    }
}

TEST_F(InputControllerTest, DragEventsFlowOncePastTheDeadZoneAndDragBeginFollowsTheWait) {
    Down({500, 500});
    MoveTo({501, 500});  // begins the drag, inside the dead zone: nothing yet
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"PointerDown(500,500)", "Pressed(true)"}));
    // The two numbers in the Dragging line measure different things: 520 is the position, and 19
    // is the step from the last position, 501. The direction of 20 in DragInProgress is taken from
    // the press at 500.
    MoveTo({520, 500});
    // Local joystick: the direction is position - press position, laid on the ground.
    // The keyed wait, started with the drag a frame ago, sees the dead zone passed when it
    // steps later in this frame, and announces the begin.
    const std::vector<std::string> expected = {"Dragging(520,500 19,0)", "DragInProgress(20,0,0 20,0,0)",
                                               "DragBegin(500,500,0)"};
    EXPECT_EQ(log.Take(), expected);
    EXPECT_FALSE(controller->Idle());
    // The wait ends with its announcement, so its key must be free for the next drag.
    EXPECT_FALSE(tavlo::CoroutineController::IsCoroutineRunning(InputController::kWaitKey));
    Up({520, 500});
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"PointerUp", "Pressed(false)", "DragEnd"}));
    EXPECT_TRUE(controller->Idle());
}

TEST_F(InputControllerTest, TheWorldDirectionTurnsWithTheCameraAndModesChangeTheDirection) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<CameraComponent>();
    // The camera also looks down by 30 degrees, but only its turn about the up axis may count: the
    // direction below keeps its full length of 20 on the ground.
    cameraObject->GetTransform().SetEulerAngles({30, 90, 0});
    PointerEventData e = Event({500, 500}, {520, 500}, {20, 0});
    controller->OnPointerDown(e);
    controller->OnBeginDrag(e);
    log.Take();
    controller->OnDrag(e);
    // Turned 90 degrees about up: screen right becomes world back (-z).
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Dragging(520,500 20,0)", "DragInProgress(0,0,-20 20,0,0)"}));

    controller->InputType = chef::InputType::ScreenSpace;  // from the screen centre (500, 1000)
    // The position less the centre is (520 - 500, 500 - 1000) = (20, -500).
    EXPECT_EQ(controller->CalculateInputDirection(e), Vector2(20, -500));
    controller->InputType = chef::InputType::ScaledScreenSpace;
    // The position is divided by the screen size: 520 / 1000 = 0.52 and 500 / 2000 = 0.25. In this
    // mode a drag raises ScaledDragging alone, without the two lines seen above.
    EXPECT_EQ(controller->CalculateInputDirection(e), Vector2(0.52f, 0.25f));
    controller->OnDrag(e);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"ScaledDragging(0.520000,0.250000)"});
}

TEST_F(InputControllerTest, WhileInactivePressesAreTrackedButNoGestureIsAnnounced) {
    // Switching off hides the catcher, so the UI no longer delivers events. The direct calls that
    // follow go past it and show how the handlers themselves behave while inactive.
    controller->Toggle(false);
    EXPECT_FALSE(catcher->GetGameObject().ActiveSelf());
    PointerEventData e = Event({300, 300}, {300, 300});
    controller->OnPointerDown(e);
    EXPECT_TRUE(InputController::IsPressed);
    // The pressed state is still followed and raised, but PointerDown is held back.
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Pressed(true)"});

    // A drag begun while inactive is announced by the first drag after Toggle(true).
    controller->OnBeginDrag(e);
    PointerEventData drag = Event({300, 300}, {340, 300}, {40, 0});
    controller->OnDrag(drag);
    world.StepFrames(2);  // the wait ends and keeps the begin for later
    EXPECT_TRUE(log.Take().empty());
    controller->Toggle(true);
    EXPECT_TRUE(catcher->GetGameObject().ActiveSelf());
    // Switching on replays nothing here although the pointer is down, because no begin has been
    // announced yet. The next test covers the other case.
    EXPECT_TRUE(log.Take().empty());
    PointerEventData next = Event({300, 300}, {350, 300}, {10, 0});
    controller->OnDrag(next);
    // A held-back begin comes before the drag lines, as the drag handler raises it itself. In an
    // ordinary drag the wait raises it later in the frame, after them.
    const std::vector<std::string> expected = {"DragBegin(300,300,0)", "Dragging(350,300 10,0)",
                                               "DragInProgress(50,0,0 50,0,0)"};
    EXPECT_EQ(log.Take(), expected);
}

TEST_F(InputControllerTest, ToggleOnWithAFingerDownResumesTheDragAtOnce) {
    Down({500, 500});
    MoveTo({503, 500});  // the drag begins past the dead zone
    // Makes sure the wait has announced the begin before it is checked; the replay further down
    // needs an announced one.
    Frame();
    ASSERT_TRUE(log.Has("DragBegin"));
    log.Take();
    controller->Toggle(false);
    MoveTo({540, 500});  // the hidden catcher hears nothing
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(InputController::IsPressed);
    // The replay uses the event from the drag's start, at 503 with a step of 3, and not the place
    // at 540 that the finger has reached meanwhile.
    controller->Toggle(true);
    // The last announced begin is replayed through the drag handler...
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Dragging(503,500 3,0)", "DragInProgress(3,0,0 3,0,0)"}));
    // ...and the next drag announces a fresh begin.
    MoveTo({550, 500});
    // The step is 550 - 540 = 10, because the pointer was still followed while the catcher was
    // hidden. The direction of 50 is again measured from the press at 500.
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"DragBegin(500,500,0)", "Dragging(550,500 10,0)", "DragInProgress(50,0,0 50,0,0)"}));
}

TEST_F(InputControllerTest, ResetReleasesAndSilences) {
    Down({500, 500});
    log.Take();
    // Reset releases the press with Pressed(false) alone, without PointerUp, and leaves the
    // controller inactive with its catcher hidden.
    controller->Reset();
    EXPECT_FALSE(InputController::IsPressed);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Pressed(false)"});
    EXPECT_FALSE(catcher->GetGameObject().ActiveSelf());
    PointerEventData e = Event({1, 1}, {1, 1});
    controller->OnPointerDown(e);
    controller->OnPointerUp(e);
    // After the reset a direct press and release still raise the pressed state both ways, but no
    // PointerDown or PointerUp, just as after Toggle(false).
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Pressed(true)", "Pressed(false)"}));
}

}  // namespace
