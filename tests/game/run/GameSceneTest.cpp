// The whole game scene built from the shipped editor data: a run starts with the hero
// of the first level, the camera follows him, his death ends the run and the cycle
// goes on to the same level.
#include "RunScene.h"

#include "engine/graphics/Graphics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/run/InGameController.h"

namespace runtest {

class ShippedGame : public RunScene {
protected:
    PhysicsWorld physics{world};
};

TEST_F(ShippedGame, ARunStartsWithTheHeroAndHisDeathEndsIt) {
    tavlo::TavGmControllerBase::SetIsInitialized(true);
    GameScene scene = BuildShipped();
    ASSERT_FALSE(scene.Run.Levels.empty());
    // Every kind of the combat world is pooled (the skills bring their own kinds).
    for (int i = 0; i <= static_cast<int>(ObjectName::CollectibleDistanceBuff); ++i) {
        const auto kind = static_cast<ObjectName>(i);
        if (kind >= ObjectName::MeatHammer && kind <= ObjectName::KetchupLiquid) continue;
        EXPECT_NE(scene.Pool->GetPooledObject(kind), nullptr) << ToString(kind);
    }
    Seconds(1.5);
    LevelBehaviour* level = LevelBehaviour::Instance();
    ASSERT_NE(level, nullptr);
    const std::string levelName = level->GetGameObject().Name();
    Ref<LevelBehaviour> first(level);
    PlayerBehaviour* hero = level->Player.Get();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->StatBehaviour(), nullptr);
    EXPECT_EQ(ActivePanel(), "InGamePanel");

    // The camera sits above and behind the hero, looking down at him.
    Transform& cam = scene.Camera->GetTransform();
    const Vector3 toHero = hero->GetTransform().Position() - cam.Position();
    EXPECT_GT(cam.Position().y, hero->GetTransform().Position().y + 5);
    EXPECT_LT(cam.Position().z, hero->GetTransform().Position().z);
    EXPECT_GT(glm::dot(math::Normalized(toHero), cam.Forward()), 0.98f);

    std::vector<bool> completed;
    LevelBehaviour::Completed.Subscribe([&](bool success) { completed.push_back(success); });
    hero->StatBehaviour()->ApplyCurrentHealth(-100000);
    EXPECT_TRUE(hero->Finished());
    EXPECT_TRUE(level->Finished);
    Seconds(1.375);
    EXPECT_EQ(completed, std::vector<bool>{false});
    // Without a results panel in the build the run settles after the end-of-run wait.
    Seconds(2.5);
    EXPECT_EQ(PlayerData::Instance().PlayerLevel(), 1);
    EXPECT_TRUE(PlayerData::Instance().FirstLevelCompleted());
    LevelBehaviour* next = LevelBehaviour::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(first);  // the first level is gone; the same level asset was built again
    EXPECT_EQ(next->GetGameObject().Name(), levelName);
    ASSERT_NE(next->Player.Get(), nullptr);
    EXPECT_FALSE(next->Player->Finished());
}

}  // namespace runtest
