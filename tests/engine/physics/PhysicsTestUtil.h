#pragma once
// Shared scene helpers for the physics tests: a World with a PhysicsWorld, and
// objects with one collider each, placed on the ground plane.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace engine;

// Records trigger callbacks as "<self> enter <other>" / "<self> exit <other>".
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& lines) : _lines(lines) {}
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }

private:
    void Add(const char* what, Collider& other) {
        _lines.push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
    std::vector<std::string>& _lines;
};

struct ColliderDef {
    Vector3 position{0, 0, 0};
    float radius = 0.5f;
    bool trigger = false;
    bool isStatic = false;
    int layer = 0;
};

class PhysicsTest : public ::testing::Test {
protected:
    // One frame of exactly one fixed step.
    void Step(int count = 1) { world.StepFrames(count, Time::FixedDeltaTime()); }

    SphereCollider* Sphere(const std::string& name, const ColliderDef& def, bool logged = true) {
        GameObject* o = GameObject::Create(name);
        o->SetLayer(def.layer);
        o->GetTransform().SetPosition(def.position);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(def.radius);
        c->SetIsTrigger(def.trigger);
        c->SetStatic(def.isStatic);
        if (logged) o->AddComponent<ContactLog>(log);
        return c;
    }

    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, float yawDegrees = 0, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPositionAndRotation(position, math::Euler(0, yawDegrees, 0));
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetStatic(true);
        return c;
    }

    std::vector<std::string> TakeLog() {
        auto lines = log;
        log.clear();
        return lines;
    }

    World world;
    PhysicsWorld physics{world};
    std::vector<std::string> log;
};

}  // namespace physics_test
