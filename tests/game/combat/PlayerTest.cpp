// The hero on a real level: joystick-driven motion with its 44 % easing and turn limit,
// damage and the skill choice, level-ups opening one popup, and death ending the run.
#include <cmath>

#include "CombatScene.h"
#include "game/combat/PlayerAnimationController.h"

namespace combattest {

// Every test starts on a freshly started level with the hero in it.
class TheHero : public CombatScene {
protected:
    void SetUp() override { StartLevel(); }
    // The length of one step at full stick once the easing has settled. It is read from the
    // current stats on each call, so it follows a change of speed.
    float Step() const { return Stats()->Stats.MovementSpeed * PlayerBehaviour::kStepFactor; }
};

// Each step closes 44 % of the gap to the wanted step, leaving 0.56 of it: 0.44 of full speed
// after one step, about 0.69 after two and 0.94 after five. After the release the wanted step is
// zero, so the same factor shrinks what is left.
TEST_F(TheHero, EasesTowardTheStickAndAwayAfterRelease) {
    Steer({0, 1});
    // After n steps the applied step is the wanted one times 1 - 0.56^n.
    const int rows[] = {1, 2, 5, 10};
    int done = 0;
    for (int n : rows) {
        // The rows are totals, so only the difference is run: 1, 1, 3 and then 5 steps.
        Steps(n - done);
        done = n;
        EXPECT_NEAR(Hero()->AppliedDirection().z, Step() * (1 - std::pow(0.56f, static_cast<float>(n))), 1e-5f) << n;
        EXPECT_NEAR(Hero()->AppliedDirection().x, 0.0f, 1e-6f);
    }
    const float held = Hero()->AppliedDirection().z;
    Steer({0, 0});
    for (int n = 1; n <= 3; ++n) {
        Steps(1);
        EXPECT_NEAR(Hero()->AppliedDirection().z, held * std::pow(0.56f, static_cast<float>(n)), 1e-5f)
            << "released " << n;
    }
}

TEST_F(TheHero, TheStickMovesHimAlongTheWorldAxes) {
    struct Row {
        Vector2 stick;
        Vector3 way;
    };
    const Row rows[] = {{{0, 1}, {0, 0, 1}}, {{1, 0}, {1, 0, 0}}, {{-1, 0}, {-1, 0, 0}}, {{0, -1}, {0, 0, -1}}};
    for (const Row& r : rows) {
        // Back to the middle for each direction, so the position afterwards is the distance moved.
        Hero()->GetTransform().SetPosition({0, 0, 0});
        Steer(r.stick);
        Seconds(1);
        const Vector3 moved = Hero()->GetTransform().Position();
        // The easing costs little more than one full step in total, so 40 leaves ample room.
        EXPECT_GT(glm::dot(moved, r.way), Step() * 40) << "about 50 steps at nearly full speed";
        // Takes away the part along the expected way; what remains is sideways drift.
        EXPECT_NEAR(glm::length(moved - r.way * glm::dot(moved, r.way)), 0.0f, 1e-3f);
        EXPECT_GT(glm::dot(Hero()->GetTransform().Forward(), r.way), 0.999f) << "he faces where he goes";
        Steer({0, 0});
        // Lets the last direction die out, so it can't bend the next run.
        Seconds(0.5);
    }
    EXPECT_EQ(Hero()->GetComponentInChildren<ProceduralAnimator>()->CurrentState(), ProceduralAnimator::State::Idle)
        << "standing still shows the idle pose";
}

TEST_F(TheHero, HisBodyLeansAndBobsAsFarAsHeRuns) {
    ProceduralAnimator* animator = Hero()->GetComponentInChildren<ProceduralAnimator>();
    const Transform& body = animator->GetTransform();
    const ProceduralAnimator::Settings& settings = animator->GetSettings();
    const int speedId = ProceduralAnimator::StringToHash(PlayerAnimationController::kSpeed);
    const Vector3 rest = body.LocalPosition();
    // The y of the turned forward vector is the sine of its pitch. Leaning forward points it down,
    // so the sign is flipped to make that lean positive.
    auto lean = [&] { return -std::asin((body.LocalRotation() * math::Forward()).y) * math::kRad2Deg; };
    // The stick eases him up to speed and, released, down again: the pose follows the speed
    // of every frame, never one of an earlier frame.
    struct Phase {
        Vector2 stick;
        int steps;
    };
    const Phase phases[] = {{{0, 0.4f}, 12}, {{0, 1}, 12}, {{0, 0.4f}, 12}, {{0, 0}, 12}};
    int running = 0;
    for (const Phase& phase : phases) {
        Steer(phase.stick);
        for (int k = 0; k < phase.steps; ++k) {
            Steps(1);
            const float amount = math::Clamp01(animator->GetFloat(speedId));
            SCOPED_TRACE(amount);
            // The lean and bob checks hold for the run pose only, so other frames are skipped.
            if (animator->CurrentState() != ProceduralAnimator::State::Run) continue;
            ++running;
            EXPECT_NEAR(lean(), settings.LeanDegrees * amount, 1e-3f);
            const float bob = body.LocalPosition().y - rest.y;
            EXPECT_GE(bob, -1e-6f);
            EXPECT_LE(bob, settings.BobHeight * amount + 1e-6f);
        }
    }
    // Guards against a loop that skipped nearly everything: more than 30 of the 48 steps must have
    // been checked.
    EXPECT_GT(running, 30);
    EXPECT_EQ(animator->CurrentState(), ProceduralAnimator::State::Idle) << "a few steps after the release";
    EXPECT_NEAR(lean(), 0.0f, 1e-3f);
}

TEST_F(TheHero, TurnsAtMostFiftyDegreesPerStep) {
    Steer({0, 1});
    Seconds(0.5);
    Steer({0, -1});
    // From nearly full speed forward, one step toward full speed back leaves about -1 + 2 * 0.56 =
    // 0.12 of a step, still forward. The reversal falls in the three steps measured next.
    Steps(1);
    // The applied step still points forward after one step back, so he turns little.
    const Quaternion before = Hero()->GetTransform().Rotation();
    Steps(3);
    const float turned = math::Angle(before * math::Forward(), Hero()->GetTransform().Forward());
    // Three steps allow 150 degrees, less than the half turn he wants, so an unlimited turn would
    // be caught.
    EXPECT_LE(turned, 3 * PlayerBehaviour::kMaxTurnDegrees + 1e-3f);
    Seconds(1);
    EXPECT_GT(glm::dot(Hero()->GetTransform().Forward(), Vector3(0, 0, -1)), 0.999f);
}

TEST_F(TheHero, TheArenaWallsHoldHimIn) {
    const float half = Settings("Kitchen").ArenaHalfSize;
    Steer({1, 0});
    Seconds(12);
    EXPECT_LT(Hero()->GetTransform().Position().x, half);
    // The lower bound shows that he got as far as the wall and did not merely stop early.
    EXPECT_GT(Hero()->GetTransform().Position().x, half - 1.5f);
}

TEST_F(TheHero, ALevelUpOpensOnePopupAndShieldsHimUntilAfterTheChoice) {
    int reports = 0;
    PlayerBehaviour::StopProgress = [&](int status) { reports += status == 1; };
    const int popupsBefore = skills->Opened;
    // The first two levels take 5 and 10, and the last 3 are left over. Both level-ups share one
    // popup and one progress report.
    Hero()->AddExp(5 + 10 + 3);  // two levels in one gain
    EXPECT_EQ(Stats()->Stats.Level, 3);
    EXPECT_TRUE(Hero()->IsSelectingSkill());
    // The popup waits on real time and opens between 0.05 and 0.15 seconds after the gain.
    world.AdvanceRealtime(0.05);
    EXPECT_EQ(skills->Opened, popupsBefore);
    world.AdvanceRealtime(0.1);
    EXPECT_EQ(skills->Opened, popupsBefore + 1);
    EXPECT_FALSE(skills->LastStarter);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    Time::SetTimeScale(1);  // as if the joystick were pressed during the choice
    Hero()->GetDamage(50);
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 100) << "no damage while choosing";
    // Choosing a skill starts the rest of the shield: it still holds after 0.2 seconds and is over
    // by 0.3.
    PlayerSkillHost::SkillSelected.Raise(SkillType::SkillChefKnivesActive);
    world.AdvanceRealtime(0.2);
    Hero()->GetDamage(50);
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 100) << "nor for a quarter second after it";
    world.AdvanceRealtime(0.1);
    Hero()->GetDamage(50);
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 50);
    // The callback is static and refers to a local of this test, so it must be cleared before that
    // local goes.
    PlayerBehaviour::StopProgress = nullptr;
}

TEST_F(TheHero, DeathStopsHimAndEndsTheRunAsAFailure) {
    std::vector<bool> outcomes;
    LevelBehaviour::Completed.Subscribe([&](bool success) { outcomes.push_back(success); });
    int failures = 0;
    PlayerBehaviour::StopProgress = [&](int status) { failures += status == 0; };
    Steer({1, 0});
    // A hit of exactly his full health is already deadly.
    Hero()->GetDamage(Stats()->Stats.MaxHealth);
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 0);
    EXPECT_TRUE(Hero()->Finished());
    EXPECT_TRUE(level->Finished);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(Hero()->Joystick()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(skills->GetGameObject().ActiveSelf()) << "every skill stops";
    const Vector3 at = Hero()->GetTransform().Position();
    // The stick was pushed to the right before the hit and never let go, so standing still here
    // comes from his death.
    Seconds(0.5);
    EXPECT_EQ(Hero()->GetTransform().Position(), at);
    // A hit after death must not take the health below zero.
    Hero()->GetDamage(10);
    EXPECT_EQ(Stats()->Stats.CurrentHealth, 0);
    // Together with the half second above this makes 1.3 seconds, just past the delay before the
    // outcome is raised.
    world.AdvanceRealtime(0.8);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "1.2 s of real time after the death";
    EXPECT_EQ(Hero()->GetComponentInChildren<ProceduralAnimator>(true)->CurrentState(), ProceduralAnimator::State::Dead);
    PlayerBehaviour::StopProgress = nullptr;
}

TEST_F(TheHero, HisJoystickReadsTheKeyboardWithoutAWidgetAndPressingResumes) {
    InputSystem input;
    world.AddSystem(&input);
    Time::SetTimeScale(0);
    Input::InjectKeyDown(KeyCode::D);
    Steps(1);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "starting to move is the press that resumes play";
    EXPECT_FLOAT_EQ(Hero()->Joystick()->Horizontal(), 1.0f);
    Input::InjectKeyUp(KeyCode::D);
    Steps(1);
    EXPECT_FLOAT_EQ(Hero()->Joystick()->Horizontal(), 0.0f);
    // The override set next would read 1 on a visible joystick, so the zero shows that hiding wins
    // over it.
    Hero()->CloseJoystickCanvas();
    Hero()->Joystick()->SetOverride(Vector2{1, 0});
    EXPECT_FLOAT_EQ(Hero()->Joystick()->Horizontal(), 0.0f) << "a hidden joystick reads zero";
    // The system is a local, so the world has to let go of it before the test ends.
    world.RemoveSystem(&input);
    Input::Reset();
}

}  // namespace combattest
