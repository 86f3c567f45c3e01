// The built-in player: how it judges offers, how it steers, and how it taps an offer
// and resumes play on a real level.
#include <gtest/gtest.h>

#include "CombatScene.h"
#include "game/combat/AutoplayPlayer.h"

namespace combattest {

TEST(AutoplayChoice, GoodTakesDamageFirstAndPoorTheOpposite) {
    using S = SkillType;
    // The expected results are indexes into the row's offers: in the first row, 1 is the knives
    // and 0 the collection distance.
    struct Row {
        std::vector<AutoplayOffer> offers;
        int good, poor;
    };
    const Row rows[] = {
        {{{S::SkillCollectionDistancePassive, 0}, {S::SkillChefKnivesActive, 0}, {S::SkillMovementSpeedPassive, 0}}, 1, 0},
        {{{S::SkillDamageBoostPassive, 2}, {S::SkillMeateorActive, 0}, {S::SkillMaxHpBoostPassive, 0}}, 1, 2},
        // Levels of the main weapon beat a third, lesser one.
        {{{S::SkillMeatHammersActive, 1}, {S::SkillChefKnivesActive, 3}, {S::SkillStoveActive, 0}}, 1, 2},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(AutoplayPlayer::ChooseOffer(r.offers, AutoplaySkillPolicy::Good), r.good);
        EXPECT_EQ(AutoplayPlayer::ChooseOffer(r.offers, AutoplaySkillPolicy::Poor), r.poor);
    }
    // With nothing to choose from the answer is -1, so a caller must check before using it as an
    // index.
    EXPECT_EQ(AutoplayPlayer::ChooseOffer({}, AutoplaySkillPolicy::Good), -1);
}

TEST(AutoplaySteering, KeepsAwayFromCrowdsGoesForPickupsAndStaysInside) {
    const AutoplaySettings settings;
    auto steer = [&](AutoplayView v) { return AutoplayPlayer::Steer(v, settings); };
    // The enemies stand evenly above and below the x axis, so their push is almost purely to the
    // left.
    AutoplayView crowd{.Hero = {0, 0}, .Enemies = {{2, 0}, {2.5f, 0.5f}, {2.5f, -0.5f}}};
    EXPECT_LT(steer(crowd).x, -0.5f) << "away from the crowd on his right";

    AutoplayView pickup{.Hero = {0, 0}, .Pickups = {{{0, 6}, 1.0f}}};
    EXPECT_GT(steer(pickup).y, 0.9f);
    AutoplayView guarded{.Hero = {0, 0},
                         .Enemies = {{-1, 12}, {1, 12}, {0, 13}},
                         .Pickups = {{{0, 12}, 1.0f}, {{8, 0}, 1.0f}}};
    const Vector2 g = steer(guarded);
    EXPECT_GT(g.x, 0.5f) << "the free pickup over the one inside the crowd";

    // The arena reaches from -50 to 50, which puts the hero 2 units from its right wall.
    AutoplayView edge{.Hero = {48, 0}, .ArenaHalfSize = 50};
    EXPECT_LT(steer(edge).x, 0.0f) << "back from the wall";
    // The result has length 1 in all four views, so the bounds above are really angles: x under
    // -0.5 means within 60 degrees of straight left.
    for (const AutoplayView& v : {crowd, pickup, guarded, edge}) EXPECT_NEAR(glm::length(steer(v)), 1.0f, 1e-4f);
}

class Autoplay : public CombatScene {
protected:
    AutoplayPlayer* Start(AutoplaySkillPolicy policy = AutoplaySkillPolicy::Good) {
        GameObject* host = GameObject::Create("Autoplay");
        return host->AddComponent<AutoplayPlayer>(AutoplaySettings{.Policy = policy});
    }
};

TEST_F(Autoplay, TapsTheOfferItLikesThenPressesTheJoystick) {
    StartLevel();
    // The return value tells the caller whether a built-in player has taken the offer. Without one
    // it is false, and the choice is left open.
    EXPECT_FALSE(AutoplayPlayer::OfferShown({{SkillType::SkillStoveActive, 0}}, [](int) {}))
        << "no built-in player: the player chooses";
    AutoplayPlayer* player = Start();
    // Game time stands still from here, so the player can only act on real time.
    Time::SetTimeScale(0);
    int tapped = -1;
    ASSERT_TRUE(AutoplayPlayer::OfferShown(
        {{SkillType::SkillMovementSpeedPassive, 0}, {SkillType::SkillChefKnivesActive, 0}, {SkillType::SkillMaxHpBoostPassive, 1}},
        [&](int index) { tapped = index; }));
    // By 0.2 seconds nothing is tapped, by 0.5 the knives at index 1 are, with the game still
    // paused, and by 1.0 the joystick press has set the time scale back to 1.
    world.AdvanceRealtime(0.2);
    EXPECT_EQ(tapped, -1) << "it reads the cards first";
    world.AdvanceRealtime(0.3);
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    world.AdvanceRealtime(0.5);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the joystick press resumes play";
    EXPECT_EQ(player->OffersTaken(), 1);
}

TEST_F(Autoplay, PressesAnywayWhenThePauseBringsNoOffer) {
    StartLevel();
    Start();
    Time::SetTimeScale(0);
    // No offer is announced during this pause. The player holds out for at least 2 seconds in case
    // one comes, then presses before 3 have passed.
    world.AdvanceRealtime(2.0);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    world.AdvanceRealtime(1.0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(Autoplay, SteersTheHeroThroughHisJoystickAwayFromEnemies) {
    StartLevel();
    AutoplayPlayer* player = Start();
    // All three enemies stand on the positive x side, so fleeing shows as a negative x, first in
    // the steering and a second later in the hero's position.
    for (float x : {2.5f, 3.0f, 3.5f}) SpawnEnemy(ObjectName::Tomato, {x, 0, 0});
    Steps(2);
    ASSERT_TRUE(Hero()->Joystick()->Override().has_value());
    EXPECT_LT(player->LastSteering().x, -0.5f);
    Seconds(1);
    EXPECT_LT(Hero()->GetTransform().Position().x, -3.0f);
    // The player steers by setting an override on the hero's joystick. Switching the player off
    // has to clear it, or the hero would go on following the last direction.
    player->GetGameObject().SetActive(false);
    EXPECT_FALSE(Hero()->Joystick()->Override().has_value()) << "the player takes over again";
}

}  // namespace combattest
