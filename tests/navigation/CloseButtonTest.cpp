/*
 * Checks when close buttons appear and what they close, on plain popups, asynchronous popups and
 * overlays, and builds a navigation scene from JSON. The fixture places its views under the
 * managers, gives three of them a button and lets one frame pass. The tests then open views
 * through a manager, advance time past the opening or closing animation, and look at the active
 * view and the button's visibility. Timing matters throughout, as the same click is ignored or
 * obeyed depending on how far the animation has come. The last test uses no fixture and sets up
 * its own world and prefabs.
 */
#include "NavTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "navigation/BlackenManager.h"
#include "navigation/NavigationScene.h"

namespace navtest {
namespace {

// Adds nothing to its base; it gives the tests a concrete asynchronous popup to attach.
struct ReadyPopup : AsyncPopupView {};

// Members are initialized in the order of declaration, so each view must stay above the button
// that is built from it.
class CloseButtonTest : public NavScene {
protected:
    TestPopup* popup = AddContent<TestPopup>(*popups, "A");
    ReadyPopup* async = AddContent<ReadyPopup>(*popups, "Async");
    TestOverlay* overlay = AddContent<TestOverlay>(*overlays, "NoInternetOverlay");
    // Has no close button: it is the overlay that covers the screen while an asynchronous popup
    // prepares its content.
    TestOverlay* cover = AddContent<TestOverlay>(*overlays, "LoadingOverlay");
    Button* popupButton = WithCloseButton(*popup);
    Button* asyncButton = WithCloseButton(*async);
    Button* overlayButton = WithCloseButton(*overlay);

    CloseButtonTest() {
        AddContent<TestPanel>(*panels, "MainMenuPanel");
        AddContent<TestPanel>(*panels, "Game");
        Frames(1);
    }

    template <class View>
    Button* WithCloseButton(View& view) {
        // The argument depends on View, which makes the call's result dependent, so the compiler
        // needs the "template" keyword before AddComponent.
        auto* button = GameObject::Create("Close", &view.GetTransform())->template AddComponent<Button>();
        GameObject* frame = GameObject::Create("CloseFrame", &view.GetTransform());
        // The frame is handed over with the button so that the view shows and hides both together.
        view.SetCloseButton(button, {frame});
        return button;
    }
    static bool Shown(Button* button) { return button->GetGameObject().ActiveSelf(); }
    // Raises the event directly, without pointer input, so a test can also click a hidden button
    // and see whether anything listens.
    static void Click(Button* button) { button->OnClick.Raise(); }
};

TEST_F(CloseButtonTest, PopupButtonShowsOnlyBetweenTheAnimations) {
    popups->Open("A");
    // At 0.2 s the popup is still opening; the further 0.15 s below brings it to 0.35 s, past the
    // end of the animation.
    Seconds(0.2);
    EXPECT_FALSE(Shown(popupButton));
    Click(popupButton);  // no listener while hidden
    Seconds(0.15);
    EXPECT_TRUE(Shown(popupButton));
    EXPECT_TRUE(popup->GetTransform().Find("CloseFrame")->GetGameObject().ActiveSelf());

    Click(popupButton);
    EXPECT_FALSE(Shown(popupButton));  // hidden at the start of the close
    EXPECT_TRUE(HasLine(LogChannel::Warning, "[PopupManager] [Close]: Closing active view..."));
    Seconds(0.25);
    EXPECT_EQ(popups->ActiveView(), nullptr);
    EXPECT_FALSE(popup->GetTransform().Find("CloseFrame")->GetGameObject().ActiveSelf());
}

TEST_F(CloseButtonTest, OverlayButtonClosesThroughTheOverlayManager) {
    overlays->Open("NoInternetOverlay");
    EXPECT_FALSE(Shown(overlayButton));
    Seconds(0.35);
    ASSERT_TRUE(Shown(overlayButton));
    // Goes through the manager's own entry point, not the button's event, and closes the active
    // overlay.
    overlays->CloseButtonClicked();
    Seconds(0.25);
    EXPECT_EQ(overlays->ActiveView(), nullptr);
}

TEST_F(CloseButtonTest, AsyncPopupButtonWorksOnlyOnceFullyOpen) {
    popups->Open("Async");
    Frames(3);  // the content is ready after one frame; the cover closes
    EXPECT_EQ(overlays->ActiveView(), nullptr);
    // Calls the view's handler directly while the popup is still opening. The request must be
    // ignored, which shows that the guard does not rest on the button being hidden.
    async->CloseButtonClicked();
    EXPECT_EQ(popups->ActiveView(), async);
    Seconds(0.35);
    EXPECT_TRUE(Shown(asyncButton));
    Click(asyncButton);
    Seconds(0.25);
    EXPECT_EQ(popups->ActiveView(), nullptr);
}

TEST_F(CloseButtonTest, EscapeClosesAClosablePopupAndGoesHomeOnTheSamePress) {
    panels->Open("Game");
    popups->Open("A");
    // One press both closes the popup and takes the panels from "Game" back to the main menu.
    Nav::HandleEscapeButton();  // the button counts even before it is shown
    Seconds(0.3);
    EXPECT_EQ(popups->ActiveView(), nullptr);
    EXPECT_EQ(TypeOf(panels->ActiveView()), "MainMenuPanel");
}

TEST_F(CloseButtonTest, TransparentPopupsOpenWithoutDarkening) {
    Image* image = CreateImage("Background", &popups->GetTransform(), UiSprite::Rect, Color{0, 0, 0, 0.6f}, {10, 10});
    // Starts hidden, so it has to be the dimming component that shows it once a popup opens. The
    // 0.6 in the image's color is the darkness that the checks below expect.
    image->GetGameObject().SetActive(false);
    GameObject::Create("Dimming")->AddComponent<BlackenManager>(BlackenManagerSettings{
        .PopupRoot = &popups->GetGameObject(),
        .OverlayRoot = &overlays->GetGameObject(),
        .BackgroundObject = &image->GetGameObject(),
        .BackgroundObjectImage = image,
    });
    // Lists popups by view name; those not listed, such as "A", still darken the screen.
    popups->SetPopupsWithTransparentBackground({"Async"});

    popups->Register("A", NavigationType::Queue);
    Frames(1);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.6f);
    popups->CloseNow();
    popups->Register("Async", NavigationType::Queue);
    Seconds(0.2);
    EXPECT_EQ(popups->ActiveView(), async);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
    // For a transparent popup the background stays active and only its alpha goes to 0.
    EXPECT_TRUE(image->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.0f);

    popups->CloseNow();
    // Closing restores the original alpha at once, so the next ordinary popup darkens by 0.6
    // again.
    EXPECT_FLOAT_EQ(image->Alpha(), 0.6f);
}

}  // namespace

TEST(NavigationSceneBuild, BuildsTheLayersAndViewsFromTheData) {
    // Clears static coroutine state left by earlier tests before a new world is made.
    CoroutineController::ResetForTests();
    World world;
    TweenSystem tweens{world};
    // Prefabs are registered under the paths the JSON below refers to, and this has to happen
    // before the scene is built. Each factory must attach its object to the given parent and
    // return it.
    ContentManagerBase::RegisterPrefab("Scene/Home", [](Transform* parent) {
        GameObject* object = GameObject::Create("Home", parent);
        object->AddComponent<TestPanel>();
        return object;
    });
    ContentManagerBase::RegisterPrefab("Scene/Ask", [](Transform* parent) {
        GameObject* object = GameObject::Create("Ask", parent);
        object->AddComponent<TestPopup>();
        return object;
    });
    // Each layer maps view names to prefab paths, so "Home" is the name passed to Open and
    // "Scene/Home" is the prefab behind it.
    NavigationData data = ParseNavigationData(R"({
        "panels": {"sortingOrder": 1, "variations": {"Default": {"Home": "Scene/Home"}}},
        "popups": {"sortingOrder": 10, "variations": {"Default": {"Ask": "Scene/Ask"}}},
        "overlays": {"sortingOrder": 20, "variations": {"Default": {}}}})",
                                              "scene.json");
    NavigationScene scene = BuildNavigationScene(data);
    world.StepFrame();
    EXPECT_EQ(Nav::Panel(), scene.Panels);
    EXPECT_EQ(Nav::Popup(), scene.Popups);
    EXPECT_EQ(Nav::Overlay(), scene.Overlays);
    // Above the popup layer's own 10 and below the overlays' 20, so popups stay under overlays.
    EXPECT_EQ(scene.Popups->CurrentOrder(), 15);

    scene.Panels->Open("Home");
    scene.Popups->Register("Ask", NavigationType::Queue);
    world.StepFrames(2);
    // Stops the test if no background was built, as the next lines dereference it.
    ASSERT_NE(scene.Background, nullptr);
    EXPECT_TRUE(scene.Background->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(scene.Background->Alpha(), 0.7f);
    scene.Popups->CloseNow();
    // The background is not checked right after CloseNow; ten frames give it time to be switched
    // off.
    world.StepFrames(10);
    EXPECT_FALSE(scene.Background->GetGameObject().ActiveSelf());
    world.LoadScene();  // the navigation survives scene loads
    EXPECT_EQ(Nav::Panel(), scene.Panels);
}

}  // namespace navtest
