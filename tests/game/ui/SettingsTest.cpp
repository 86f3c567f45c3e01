/*
 * Drives the settings popup, the pause controls and the sound switch, mostly inside the scene the
 * fixture builds, with injected input and stepped frames. The sound setting goes from the popup to
 * the player data and the master volume, and reaches the preferences file on a save. An open
 * settings popup holds the time scale at 0, so the tests wait for its animation in real time. The
 * last test builds a switch on its own, without that scene.
 */
#include <vector>

#include "ResultsUiFixture.h"
#include "game/ui/PauseController.h"
#include "game/ui/SliderButton.h"

namespace uitest {
namespace {

using chef::PauseController;
using chef::PlayerData;
using chef::SettingsPopup;

class SettingsTest : public ResultsUiTest {
protected:
    void SetUp() override {
        // Silenced before the game starts: the stored setting must turn the sound on.
        Audio::SetMasterVolume(0.3f);
        // Register builds the scene, so the popup lookup has to come after it.
        pause = Register().Pause;
        popup = dynamic_cast<SettingsPopup*>(scene.Popups->GetPopupView(SettingsPopup::kContentType));
        ASSERT_NE(popup, nullptr);
    }
    bool SettingsActive() const { return scene.Popups->ActivePopupView() == popup; }
    // Down and up get a frame each, so the systems see the key held before it is released.
    void Press(KeyCode key) {
        Input::InjectKeyDown(key);
        Frames(1);
        Input::InjectKeyUp(key);
        Frames(1);
    }
    void PressStart() {
        // The pad is announced before its button is pressed.
        Input::InjectGamepadConnected(0);
        Input::InjectGamepadButton(0, GamepadButton::Start, true);
        Frames(1);
        Input::InjectGamepadButton(0, GamepadButton::Start, false);
        Frames(1);
    }

    // Both are borrowed from the scene, which the fixture tears down, so nothing here deletes
    // them.
    PauseController* pause = nullptr;
    SettingsPopup* popup = nullptr;
};

TEST_F(SettingsTest, TheSoundSwitchIsStoredAndDrivesTheMasterVolume) {
    EXPECT_EQ(Audio::MasterVolume(), 1.0f) << "the stored setting (on) is applied at start";
    popup->ToggleVolume();
    EXPECT_FALSE(PlayerData::Instance().SoundEnabled());
    EXPECT_EQ(Audio::MasterVolume(), 0.0f);
    popup->ToggleVolume();
    EXPECT_TRUE(PlayerData::Instance().SoundEnabled());
    EXPECT_EQ(Audio::MasterVolume(), 1.0f);

    popup->SetVolume(false);
    // The save comes first because the next line reads the file through a second connection, not
    // the values in memory.
    chef::PlayerStats::SaveDirtyStats();
    // The fallback is true, so a missing key fails the check instead of passing as off.
    EXPECT_FALSE(File().GetBool("SoundEnabled", true)) << "written to the preferences file";
}

TEST_F(SettingsTest, TheSwitchFollowsTheStoredSettingWhenThePopupOpens) {
    popup->SetVolume(false);
    Press(KeyCode::Escape);
    ASSERT_TRUE(SettingsActive());
    // Setting a switch's state raises its events, as the SliderButton test shows, so matching the
    // switch to the setting on opening could write back to it. The checks below rule that out.
    chef::SliderButton* audio = popup->AudioButton();
    EXPECT_FALSE(audio->IsEnabled());
    EXPECT_FALSE(PlayerData::Instance().SoundEnabled()) << "opening does not change the setting";
    // A tap on the switch turns the sound back on.
    PointerEventData click;
    audio->OnPointerClick(click);
    EXPECT_TRUE(PlayerData::Instance().SoundEnabled());
    EXPECT_EQ(Audio::MasterVolume(), 1.0f);
}

TEST_F(SettingsTest, EscapeAndStartPauseTheGameAndRestoreTheTimeScaleTheyFound) {
    scene.Panels->ChangePanel(tavlo::GameContentTypes::InGamePanel);
    Frames(2);
    // The same steps run once per device, to show that both follow the same rules.
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "escape" : "controller start");
        // A value other than 1 tells restoring the scale found at opening apart from resetting it
        // to normal.
        Time::SetTimeScale(0.5f);
        key ? Press(KeyCode::Escape) : PressStart();
        EXPECT_TRUE(SettingsActive());
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        key ? Press(KeyCode::Escape) : PressStart();
        EXPECT_TRUE(SettingsActive()) << "a press while it grows in is ignored";
        Seconds(0.4);  // the animation runs in real time while the game stands still
        // Stops here if the popup is still growing, since the next press would then be ignored.
        ASSERT_TRUE(popup->IsFullyOpen());
        key ? Press(KeyCode::Escape) : PressStart();
        Seconds(0.4);
        EXPECT_FALSE(SettingsActive());
        EXPECT_EQ(Time::TimeScale(), 0.5f);
        // The run keeps its panel: escape never sends it to a main menu that does not exist.
        EXPECT_TRUE(scene.Panels->CompareActiveContentType(tavlo::GameContentTypes::InGamePanel));
    }
}

TEST_F(SettingsTest, ThePauseScreenWaitsForAnotherPopupToClose) {
    scene.Popups->Open(kOtherPopup);
    Frames(1);
    // With the other popup up, the press neither opens the settings nor stops time.
    Press(KeyCode::Escape);
    EXPECT_FALSE(SettingsActive());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SettingsTest, TheInGamePanelsSettingsButtonAndTheResumeButtonOpenAndClose) {
    Button* button = pause->SettingsButton();
    ASSERT_NE(button, nullptr);
    auto* view = scene.Panels->GetPanelView(tavlo::GameContentTypes::InGamePanel);
    // The fixture's in-game panel is built without a button, so this shows that it was attached to
    // that panel during registration.
    EXPECT_EQ(button->GetTransform().Parent(), &view->GetTransform());
    scene.Panels->ChangePanel(tavlo::GameContentTypes::InGamePanel);
    Frames(2);
    button->Press();
    EXPECT_TRUE(SettingsActive());
    // Lets the opening animation finish before the popup is asked to close.
    Seconds(0.4);
    popup->ResumeButton()->Press();
    Seconds(0.4);
    EXPECT_FALSE(SettingsActive());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SettingsTest, QuitSavesThePlayerDataAndEndsTheProgram) {
    PlayerData::Instance().SetCurrencyAmount(321);
    Press(KeyCode::Escape);
    Seconds(0.4);
    popup->QuitButton()->Press();
    // Quitting is recorded as a request on the world, so the test can go on and read the file.
    EXPECT_TRUE(world->QuitRequested());
    // The test does not save the amount itself, so finding it in the file proves that Quit did.
    EXPECT_EQ(File().GetInt("CurrencyAmount"), 321);
}

TEST(SliderButton, EveryStateSetRaisesItsEvents) {
    // There is no fixture here, so the test makes its own world and the tween system that moves
    // the switch.
    World world;
    TweenSystem tweens(world);
    GameObject* root = CreateUiObject("Switch", static_cast<Transform*>(nullptr));
    Image* fill = CreateImage("Fill", &root->GetTransform(), UiSprite::Rect, Color::White(), {100, 40});
    fill->SetType(ImageType::Filled);
    auto mark = [&](const char* name, float x) {
        GameObject* o = CreateUiObject(name, root);
        EnsureRectTransform(*o).SetAnchoredPosition({x, 0});
        return &EnsureRectTransform(*o);
    };
    // The targets sit at 30 and -30 while both knobs start at 0, so either state has to move them.
    RectTransform* on = mark("On", 30);
    RectTransform* off = mark("Off", -30);
    RectTransform* onKnob = mark("OnKnob", 0);
    RectTransform* offKnob = mark("OffKnob", 0);
    auto* slider = root->AddComponent<chef::SliderButton>(chef::SliderButton::Parts{.activeImage = fill,
                                                                                    .enabledPosition = on,
                                                                                    .disabledPosition = off,
                                                                                    .enabledKnob = onKnob,
                                                                                    .disabledKnob = offKnob});
    std::vector<std::string> events;
    slider->OnClick.Subscribe([&] { events.push_back("click"); });
    slider->OnSwitchedOn.Subscribe([&] { events.push_back("on"); });
    slider->OnSwitchedOff.Subscribe([&] { events.push_back("off"); });

    const struct {
        bool state;
        const char* event;
        float fill, x;
    } cases[] = {{true, "on", 1, 30}, {false, "off", 0, -30}};
    for (const auto& c : cases) {
        events.clear();
        // Sets the state at once, with no frames stepped, and still raises click followed by the
        // event for that state.
        slider->Initialize(c.state);
        EXPECT_EQ(events, (std::vector<std::string>{"click", c.event}));
        EXPECT_EQ(fill->FillAmount(), c.fill);
        // Both knobs travel together although one is hidden, so the visible one is in place after
        // a swap.
        EXPECT_EQ(onKnob->AnchoredPosition().x, c.x);
        EXPECT_EQ(offKnob->AnchoredPosition().x, c.x);
        EXPECT_EQ(onKnob->GetGameObject().ActiveSelf(), c.state);
        EXPECT_EQ(offKnob->GetGameObject().ActiveSelf(), !c.state);
    }

    // Animated, in real time: it moves while the game is paused.
    Time::SetTimeScale(0);
    events.clear();
    // The table ended in the off state, so this turns the switch on. The events come straight
    // away, before the movement.
    slider->SwitchState();
    EXPECT_EQ(events, (std::vector<std::string>{"click", "on"}));
    // 0.3 seconds lands inside the animation and 0.65 past its end. The loose bounds do not depend
    // on the exact easing.
    world.AdvanceRealtime(0.3);
    EXPECT_GT(fill->FillAmount(), 0.2f);
    EXPECT_LT(fill->FillAmount(), 1.0f);
    world.AdvanceRealtime(0.35);
    EXPECT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(onKnob->AnchoredPosition().x, 30);
    // The time scale is global, and no fixture puts it back after this test.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace uitest
