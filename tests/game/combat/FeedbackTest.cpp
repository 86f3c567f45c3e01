// Combat feedback: damage-number colours, the floating number's life and facing, the
// hit splash's burst, the banner's drop rule and run-start reset, the interface scaler
// and the health bar.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyBloodSplash.h"
#include "game/combat/FakeCursor.h"
#include "game/combat/FloatingTextBehaviour.h"
#include "game/combat/HealthBarBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/NotificationBehaviour.h"
#include "game/combat/UIScaleUtility.h"
#include "game/run/InGameController.h"

namespace {

using namespace engine;
using namespace chef;

// Gives each test its own world with a tween system and steps it in fixed frames, so fades, rises
// and lifetimes end on predictable frames.
class Feedback : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;  // exact in binary
    // Adding 0.5 before the cut rounds to the nearest whole frame: 0.625 s is 5 frames, and 1.0 s
    // is 8.
    void Seconds(double s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }

    // The world is declared before the tween system because the latter is built on a reference to
    // it. Members are destroyed in reverse, so the tweens also go first.
    World world;
    TweenSystem tweens{world};
};

TEST(DamageTextColor, PicksTheColourBySize) {
    const std::array<Color, 5> colors = {Color(0.1f, 0, 0), Color(0.2f, 0, 0), Color(0.3f, 0, 0), Color(0.4f, 0, 0),
                                         Color(0.5f, 0, 0)};
    // The rows hold both ends of each band: up to 10, 11 to 15, 16 to 20, 21 to 25, and everything
    // from 26 up. A bound moved by one changes at least one row.
    const std::pair<int, int> rows[] = {{0, 0},  {10, 0}, {11, 1}, {15, 1}, {16, 2},
                                        {20, 2}, {21, 3}, {25, 3}, {26, 4}, {400, 4}};
    for (auto [damage, index] : rows)
        EXPECT_EQ(DamageTextColor(damage, colors), colors[static_cast<std::size_t>(index)]) << "damage " << damage;
}

TEST_F(Feedback, AFloatingNumberRisesFadesAndReturnsItself) {
    GameObject* parent = GameObject::Create("Parent");
    // The parent is inactive while the number is built, so the number is not enabled before it has
    // its position. Its own flag is then cleared, the parent is switched on, and SetActive(true)
    // below starts its life from a height of 1.5.
    parent->SetActive(false);
    GameObject* number = BuildDamageText(&parent->GetTransform());
    number->SetActive(false);
    parent->SetActive(true);
    number->GetTransform().SetLocalPosition({0, 1.5f, 0});
    number->SetActive(true);
    auto* text = number->GetComponent<WorldText>();
    // The colour is set after activation. The fade must change only alpha, which is why green is
    // still exactly 1 one frame later while alpha has dropped.
    text->TextColor = Color::Green();
    world.StepFrame(kFrame);
    EXPECT_EQ(text->TextColor.g, 1.0f);
    EXPECT_LT(text->TextColor.a, 1.0f);

    Seconds(1.0);
    EXPECT_FALSE(number->ActiveSelf());
    // The rise is 0.5 in local space, from 1.5 to 2.0.
    EXPECT_NEAR(number->GetTransform().LocalPosition().y, 2.0f, 1e-4f);
    // Back in the pool it is white again for its next use.
    EXPECT_EQ(text->TextColor, Color::White());
}

TEST_F(Feedback, ANumberCutShortIsWhiteAndFreshNextTime) {
    // With no parent the number is active as soon as it is built, so its life starts here without
    // a SetActive call.
    GameObject* number = BuildDamageText(nullptr);
    auto* text = number->GetComponent<WorldText>();
    text->TextColor = Color::Red();
    Seconds(0.5);
    // Cuts the number off in mid-rise. Being disabled must restore the white colour and drop the
    // running tweens, just as a finished life does.
    number->SetActive(false);
    EXPECT_EQ(text->TextColor, Color::White());
    // The height is read where the first use stopped, since that is the start of the second rise.
    // The end is then expected exactly 0.5 above it.
    const float y = number->GetTransform().LocalPosition().y;

    number->SetActive(true);
    Seconds(0.5);
    EXPECT_TRUE(number->ActiveSelf());
    // Only the new rise moves it: no tween of the first use is left.
    Seconds(0.625);
    EXPECT_FALSE(number->ActiveSelf());
    EXPECT_NEAR(number->GetTransform().LocalPosition().y, y + 0.5f, 1e-4f);
}

// Whether the number looks the way the camera does (the renderer draws it facing the
// viewer only then).
::testing::AssertionResult FacesTheCamera(const GameObject& number, const CameraComponent& camera) {
    // Compares viewing directions, not the direction from the number to the camera's position. The
    // limit of 0.9999 allows a difference of about 0.8 degrees.
    const Vector3 text = number.GetTransform().Forward();
    const Vector3 view = camera.GetTransform().Forward();
    if (glm::dot(text, view) > 0.9999f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text looks along (" << text.x << ", " << text.y << ", " << text.z
                                         << "), the camera along (" << view.x << ", " << view.y << ", " << view.z
                                         << ")";
}

TEST_F(Feedback, LiveNumbersFollowTheCameraWhenItTurns) {
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<CameraComponent>();
    cameraObject->GetTransform().SetRotation(math::Euler(40, 0, 0));
    // This number and the second one start on different frames, so the turns below must reach both
    // a number that has already been through a frame and one that has not.
    GameObject* first = BuildDamageText(nullptr);
    // Faced as it is enabled, before any step.
    EXPECT_TRUE(FacesTheCamera(*first, *camera));
    world.StepFrame(kFrame);
    GameObject* second = BuildDamageText(nullptr);

    // Each turn costs a frame of the numbers' short life. The first has lived six frames, 0.75 s,
    // by the end of the test, while the tests above expect a number to be gone by 1.125 s, so
    // there is little room for more turns.
    const Vector3 turns[] = {{40, 90, 0}, {10, 200, 0}, {60, 200, 15}, {40, 0, 0}};
    for (const Vector3& euler : turns) {
        cameraObject->GetTransform().SetRotation(math::Euler(euler));
        world.StepFrame(kFrame);
        EXPECT_TRUE(FacesTheCamera(*first, *camera)) << "first number, camera at " << euler.x << ", " << euler.y;
        EXPECT_TRUE(FacesTheCamera(*second, *camera)) << "second number, camera at " << euler.x << ", " << euler.y;
    }
    // A number that came and went does not hold the others back.
    second->SetActive(false);
    cameraObject->GetTransform().SetRotation(math::Euler(20, 45, 0));
    world.StepFrame(kFrame);
    EXPECT_TRUE(FacesTheCamera(*first, *camera));
}

TEST_F(Feedback, ANumberEnabledWhileTheCameraTurnsBackFacesItsFinalWay) {
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<CameraComponent>();
    const Quaternion still = math::Euler(40, 0, 0);
    cameraObject->GetTransform().SetRotation(still);
    // This earlier number and the frame after it let a pass run with the camera at its resting
    // rotation. When the next pass runs, the camera is back at that same rotation, so comparing
    // the camera with the last pass alone would show no change and leave the newcomer turned away.
    BuildDamageText(nullptr);
    world.StepFrame(kFrame);

    // Turned, a number appears facing the turned camera, and the camera turns back
    // before the frame's pass: the newcomer must follow it back too.
    cameraObject->GetTransform().SetRotation(math::Euler(40, 120, 0));
    GameObject* newcomer = BuildDamageText(nullptr);
    cameraObject->GetTransform().SetRotation(still);
    world.StepFrame(kFrame);
    EXPECT_TRUE(FacesTheCamera(*newcomer, *camera));
}

TEST_F(Feedback, ANumberMadeBeforeTheCameraFacesItOnceItExists) {
    // There is no camera to face yet. The number must get through its first frame all the same and
    // pick the camera up once one exists.
    GameObject* number = BuildDamageText(nullptr);
    world.StepFrame(kFrame);
    EXPECT_TRUE(number->ActiveSelf());

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform().SetRotation(math::Euler(35, 150, 0));
    auto* camera = cameraObject->AddComponent<CameraComponent>();
    world.StepFrame(kFrame);
    EXPECT_TRUE(FacesTheCamera(*number, *camera));

    // A camera that takes over (the first one switched off) is the one faced.
    cameraObject->SetActive(false);
    GameObject* otherObject = GameObject::Create("Other camera");
    otherObject->GetTransform().SetRotation(math::Euler(70, 10, 0));
    auto* other = otherObject->AddComponent<CameraComponent>();
    // A single frame must be enough to move from the old camera to the new one, so the number may
    // not hold on to the camera it faced first.
    world.StepFrame(kFrame);
    EXPECT_TRUE(FacesTheCamera(*number, *other));
}

// One splash object is used three times in a row, as a pool would use it. Position and colour
// differ each time, so anything left over from the previous use shows up.
TEST_F(Feedback, ASplashBurstsOnceInTheSpawnersColourEachTimeItIsSpawned) {
    GameObject* splash = BuildBloodSplash(nullptr);
    auto* emitter = splash->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    // The expected count is read from the emitter's own settings, so changing the size of the
    // burst does not break the test.
    const int burst = emitter->System.Settings().burstCount;
    const struct {
        Vector3 at;
        Color color;
    } uses[] = {{{1, 1, 0}, Color::Green()}, {{-4, 1, 2}, Color(0.1f, 0.3f, 0.9f)}, {{0, 2, -3}, Color::Red()}};
    for (const auto& use : uses) {
        SCOPED_TRACE(::testing::Message() << "spawned at " << use.at.x << ", " << use.at.z);
        splash->GetTransform().SetPosition(use.at);
        splash->SetActive(true);
        // The spawner's colour comes after activation: nothing has left yet.
        emitter->SetStartColor(use.color);
        // Activation only arms the burst and the particles leave during the next frame. This gap
        // is what lets a spawner activate first and set the colour afterwards.
        EXPECT_EQ(emitter->System.Count(), 0);

        world.StepFrame(kFrame);
        ASSERT_EQ(emitter->System.Count(), burst);
        for (int i = 0; i < burst; ++i) {
            const Particle& p = emitter->System.Particles()[i];
            // Drawn this frame where it left; it starts to fly the next one.
            EXPECT_EQ(p.color, use.color);
            EXPECT_EQ(p.age, 0.0f);
            EXPECT_NEAR(math::Distance(p.position, use.at), 0.0f, 1e-5f);
        }

        world.StepFrame(kFrame);
        // Flying, not burst again.
        ASSERT_GT(emitter->System.Count(), 0);
        // Every particle must be exactly one frame old. A second burst would have added particles
        // of age 0.
        for (int i = 0; i < emitter->System.Count(); ++i)
            EXPECT_FLOAT_EQ(emitter->System.Particles()[i].age, static_cast<float>(kFrame));

        // Two frames have already passed since activation, so a full lifetime more is enough for
        // the splash to switch itself off. The next round depends on that, because it activates
        // the same object again.
        Seconds(BloodSplashBehaviour::kLifetime);
        EXPECT_FALSE(splash->ActiveSelf());
    }
}

// Puts the banner component on a root that stays active and hides only the text below it. The
// banner can thus react to Show and to the run start while nothing is visible.
class Banner : public Feedback {
protected:
    Banner() {
        GameObject* root = CreateUiObject("Banner", static_cast<Transform*>(nullptr));
        text = CreateText("Text", &root->GetTransform(), "", 40, Color::White(), {600, 80});
        text->GetGameObject().SetActive(false);
        banner = root->AddComponent<NotificationBehaviour>(text);
    }
    // Visibility is the text object's own flag; the root says nothing about it.
    bool Showing() const { return text->GetGameObject().ActiveSelf(); }

    Text* text = nullptr;
    NotificationBehaviour* banner = nullptr;
};

TEST_F(Banner, ShowsOneMessageAtATimeAndDropsTheRest) {
    EXPECT_EQ(NotificationBehaviour::Instance(), banner);
    banner->Show("Boss has arrived!");
    EXPECT_TRUE(Showing());
    Seconds(1.0);
    // One second in, the first message is still up, so this one is lost and not queued. The text
    // stays the same, and the banner is hidden once the first message ends.
    banner->Show("Second");
    EXPECT_EQ(text->GetText(), "Boss has arrived!");
    EXPECT_TRUE(Showing());
    Seconds(0.25);
    // At 1.25 s the text is enlarged. By 2.125 s it must be hidden and back at scale 1, or the
    // next message would start at the wrong size.
    EXPECT_GT(text->GetTransform().LocalScale().x, 1.0f);
    Seconds(0.875);
    EXPECT_FALSE(Showing());
    EXPECT_NEAR(text->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    banner->Show("Third");
    EXPECT_EQ(text->GetText(), "Third");
    EXPECT_TRUE(Showing());
}

TEST_F(Banner, ARunStartHidesItAndAllowsTheNext) {
    banner->Show("Boss has arrived!");
    Seconds(0.5);
    // Raised by hand, half a second into a message that would still be showing. The banner must
    // hide and accept a new message at once, without waiting for the animation it cut off.
    InGameController::GameStarted.Raise();
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(banner->CanAnimate());
    banner->Show("Again");
    EXPECT_TRUE(Showing());
    EXPECT_EQ(text->GetText(), "Again");
}

TEST(UIScaleUtility, FactorFollowsTheAspectWithinItsLimits) {
    const Vector2 reference{1125, 2436};
    struct Row {
        Vector2 screen;
        float factor;
    };
    // The factor is the screen's aspect divided by the reference aspect, 1125 / 2436 = 0.462. For
    // 768 x 1024 that is 0.75 / 0.462 = 1.624. The last two rows would give about 2.17 and 0.36,
    // and are held at the limits 1.7 and 0.5.
    const Row rows[] = {{{1125, 2436}, 1.0f}, {{1080, 1920}, 1.218f}, {{768, 1024}, 1.624f},
                        {{1000, 1000}, 1.7f}, {{400, 2436}, 0.5f}};
    for (const Row& r : rows)
        EXPECT_NEAR(UIScaleUtility::Factor(r.screen, reference, 1.7f), r.factor, 0.002f) << r.screen.x;
}

TEST(UIScaleUtility, ScalesWhileEnabledAndRestoresAfter) {
    World world;
    Screen::SetSize(768, 1024);
    GameObject* root = GameObject::Create("Root");
    // The root stays inactive until the content and the scaler are in place, so enabling the
    // scaler finds a child to scale.
    root->SetActive(false);
    GameObject* content = GameObject::Create("Content", &root->GetTransform());
    content->GetTransform().SetLocalScale(2.0f);
    auto* scaler = root->AddComponent<UIScaleUtility>(UIScaleUtility::Settings{.ScaleContent = true});
    root->SetActive(true);
    EXPECT_NEAR(content->GetTransform().LocalScale().x, 2.0f * 1.624f, 0.005f);
    // With ScaleContent set, the factor goes to the child and the root keeps its own scale. The
    // child's 2.0 is multiplied, giving about 3.25, and not replaced.
    EXPECT_EQ(root->GetTransform().LocalScale().x, 1.0f);
    scaler->SetEnabled(false);
    EXPECT_EQ(content->GetTransform().LocalScale().x, 2.0f);
    // The screen size is static and outlives this test's world, so it is set to a landscape size
    // again for whatever runs next.
    Screen::SetSize(1920, 1080);
}

TEST_F(Feedback, HealthBarTweensItsFill) {
    HealthBarBehaviour* bar = CreateHealthBar(nullptr, {0, 2.4f, 0});
    ASSERT_NE(bar->Image(), nullptr);
    EXPECT_EQ(bar->Image()->FillAmount(), 1.0f);
    // The second argument is the tween's duration; the two frames that follow, 0.25 s, outlast its
    // 0.1 s.
    bar->SetValue(0.25f, 0.1f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(bar->Image()->FillAmount(), 0.25f);
    // A value below zero must stop at an empty bar. At exactly 0 the fill's renderer is switched
    // off as well.
    bar->SetValue(-1.0f, 0.1f);
    Seconds(0.25);
    EXPECT_EQ(bar->Image()->FillAmount(), 0.0f);
    EXPECT_FALSE(bar->Image()->FillRenderer()->Enabled());
}

TEST(FakeCursor, FollowsTheMouseCyclesItsImagesAndSwapsWithTheSystemCursor) {
    World world;
    InputSystem input;
    // The world keeps a pointer to this local system. The system is declared after the world and
    // so destroyed before it, which is why it must be removed again at the end of the test.
    world.AddSystem(&input);
    Input::Reset();
    std::vector<bool> platform;
    // Stands in for the platform call and records each request. It holds a reference to the local
    // vector, so the static hook has to be cleared before the test returns.
    FakeCursor::SetSystemCursorVisible = [&](bool visible) { platform.push_back(visible); };
    GameObject* root = CreateUiObject("Cursor", static_cast<Transform*>(nullptr));
    root->SetActive(false);
    std::vector<Image*> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(CreateImage("Look", &root->GetTransform(), UiSprite::Circle, Color::White(), {10, 10}));
    auto* cursor = root->AddComponent<FakeCursor>(images, 0);
    root->SetActive(true);
    auto shown = [&] {
        std::vector<bool> out;
        for (Image* image : images) out.push_back(image->GetGameObject().ActiveSelf());
        return out;
    };
    // Key down and key up each get a frame of their own, so two presses of the same key, such as
    // Space below, count as two.
    auto press = [&](KeyCode key) {
        Input::InjectKeyDown(key);
        world.StepFrame();
        Input::InjectKeyUp(key);
        world.StepFrame();
    };
    EXPECT_FALSE(FakeCursor::SystemCursorVisible());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    Input::InjectPointerMove(kMousePointerId, {120, 340});
    world.StepFrame();
    EXPECT_NEAR(root->GetTransform().Position().x, 120, 1e-3);
    EXPECT_NEAR(root->GetTransform().Position().y, 340, 1e-3);

    press(KeyCode::K);  // the previous image wraps from the first to the last
    EXPECT_EQ(cursor->CurrentCursor(), 2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    press(KeyCode::L);  // and the next one from the last to the first
    EXPECT_EQ(cursor->CurrentCursor(), 0);

    // Space hands over to the system cursor and hides every image. The second press must bring
    // back the image that was current, index 0, alone.
    press(KeyCode::Space);
    EXPECT_TRUE(FakeCursor::SystemCursorVisible());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    press(KeyCode::Space);
    EXPECT_FALSE(FakeCursor::SystemCursorVisible());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    root->SetActive(false);
    EXPECT_TRUE(FakeCursor::SystemCursorVisible());
    // The requests in order are: hidden on enable, shown and hidden by the two Space presses, and
    // shown again when the cursor object is deactivated.
    EXPECT_EQ(platform, (std::vector<bool>{false, true, false, true}));
    FakeCursor::SetSystemCursorVisible = nullptr;
    world.RemoveSystem(&input);
    Input::Reset();
}

}  // namespace
