// The core at crowd sizes: world values of deep children follow moved ancestors
// without being marked one by one, hook lists survive waves of deactivation outside
// their passes, and routine records are reused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; }

TEST(TransformScale, DescendantsFollowEveryChangeAbove) {
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", &mid->GetTransform());
    mid->GetTransform().SetLocalPosition({0, 1, 0});
    leaf->GetTransform().SetLocalPosition({0, 0, 2});
    EXPECT_TRUE(Near(leaf->GetTransform().Position(), {0, 1, 2}));

    // A change two levels up, read first at the leaf, then in the middle.
    root->GetTransform().SetPosition({5, 0, 0});
    EXPECT_TRUE(Near(leaf->GetTransform().Position(), {5, 1, 2}));
    root->GetTransform().SetRotation(math::Euler(0, 90, 0));
    EXPECT_TRUE(Near(mid->GetTransform().Position(), {5, 1, 0}));
    EXPECT_TRUE(Near(leaf->GetTransform().Position(), {7, 1, 0}));
    EXPECT_TRUE(Near(leaf->GetTransform().Forward(), {1, 0, 0}));
    // Several changes before any read, and a scale.
    mid->GetTransform().SetLocalPosition({0, 2, 0});
    root->GetTransform().SetLocalScale(2);
    EXPECT_TRUE(Near(leaf->GetTransform().Position(), {9, 4, 0}));
    // Re-parented with its world placement kept, then its old parent moves.
    leaf->GetTransform().SetParent(nullptr);
    root->GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(leaf->GetTransform().Position(), {9, 4, 0}));
    leaf->GetTransform().SetParent(&mid->GetTransform(), Space::Self);
    EXPECT_TRUE(Near(leaf->GetTransform().Position(), mid->GetTransform().TransformPoint(leaf->GetTransform().LocalPosition())));
}

struct Counter : Component {
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    int updates = 0, fixedUpdates = 0;
};

TEST(WorldScale, HookListsSurviveWavesOfDeactivationBetweenPasses) {
    World world;
    std::vector<GameObject*> objects;
    std::vector<Counter*> counters;
    for (int i = 0; i < 1000; ++i) {
        objects.push_back(GameObject::Create("c"));
        counters.push_back(objects.back()->AddComponent<Counter>());
    }
    world.StepFrame(0.02);
    // Most go between two frames (as a skill's hits kill a crowd), a few come back.
    for (int i = 0; i < 1000; ++i)
        if (i % 10 != 0) objects[static_cast<std::size_t>(i)]->SetActive(false);
    for (int i = 1; i < 1000; i += 100) objects[static_cast<std::size_t>(i)]->SetActive(true);
    world.StepFrame(0.02);
    world.StepFrame(0.02);
    for (int i = 0; i < 1000; ++i) {
        const bool active = i % 10 == 0 || i % 100 == 1;
        EXPECT_EQ(counters[static_cast<std::size_t>(i)]->updates, active ? 3 : 1) << i;
        EXPECT_EQ(counters[static_cast<std::size_t>(i)]->fixedUpdates, active ? 3 : 1) << i;
    }
    EXPECT_EQ(world.UpdatingCount(), 110u);
}

struct Host : Component {
    Routine Wait(double seconds, int* done) {
        co_await WaitForSeconds{seconds};
        ++*done;
    }
};

TEST(RoutineScale, StoppedAndFinishedRoutinesMakeRoomForNewOnes) {
    World world;
    std::vector<Host*> hosts;
    for (int i = 0; i < 200; ++i) hosts.push_back(GameObject::Create("h")->AddComponent<Host>());
    int done = 0;
    for (int round = 0; round < 5; ++round) {
        for (Host* h : hosts) h->StartCoroutine(h->Wait(0.1, &done));
        EXPECT_EQ(world.Routines().Count(), 200u);
        // Half are stopped with their hosts, one by one, outside any pass.
        for (std::size_t i = 0; i < hosts.size(); i += 2) hosts[i]->SetEnabled(false);
        EXPECT_EQ(world.Routines().Count(), 100u);
        world.StepFrames(8, 0.02);
        EXPECT_EQ(world.Routines().Count(), 0u);
        for (Host* h : hosts) h->SetEnabled(true);
    }
    EXPECT_EQ(done, 500);
}

}  // namespace
