#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Marker : Component {};

// Looks the scene up while objects around it are being destroyed.
struct Searcher : Component {
    int* found;
    explicit Searcher(int* out) : found(out) {}
    void OnDestroy() override {
        std::vector<Marker*> all;
        World::Current()->FindObjectsOfType(all, true);
        *found = static_cast<int>(all.size()) + (World::Current()->FindObjectOfType<Marker>(true) ? 100 : 0);
    }
};

}  // namespace

TEST(WorldFind, SearchingFromOnDestroySkipsObjectsAlreadyDestroyed) {
    struct Case {
        const char* name;
        bool wholeScene;  // scene load instead of DestroyImmediate
    };
    for (const Case& c : {Case{"DestroyImmediate", false}, Case{"LoadScene", true}}) {
        SCOPED_TRACE(c.name);
        World world;
        int found = -1;
        GameObject::Create("first")->AddComponent<Marker>();
        GameObject* parent = GameObject::Create("parent");
        GameObject::Create("child", &parent->GetTransform())->AddComponent<Marker>();
        parent->AddComponent<Searcher>(&found);
        GameObject* survivor = GameObject::Create("survivor");
        survivor->AddComponent<Marker>();
        survivor->DontDestroyOnLoad();
        world.StepFrame();
        if (c.wholeScene)
            world.LoadScene();
        else
            world.DestroyImmediate(parent);
        // The child under the parent is gone by then; the other markers remain.
        EXPECT_EQ(found, c.wholeScene ? 101 : 102);
    }
}
