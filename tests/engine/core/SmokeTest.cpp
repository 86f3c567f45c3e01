/*
 * Checks that a created object survives plain frames and is no longer counted one frame after
 * Destroy.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

TEST(WorldSmoke, CreatesAndSteps) {
    World world;
    auto* o = GameObject::Create("a");
    world.StepFrames(3);
    EXPECT_EQ(world.ObjectCount(), 1u);
    GameObject::Destroy(o);
    world.StepFrame();
    EXPECT_EQ(world.ObjectCount(), 0u);
}
