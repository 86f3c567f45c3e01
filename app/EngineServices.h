#pragma once
// The engine services every scene runs on, in the order the frame loop needs them:
// input, UI, physics, tweens (the services controller polls HTTP itself). They are created right after the World
// and destroyed before it.

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace chef {

struct EngineServices {
    explicit EngineServices(engine::World& world) : world(world), physics(world), tweens(world) {
        world.AddSystem(&input);
        world.AddSystem(&ui);
    }
    ~EngineServices() {
        world.RemoveSystem(&ui);
        world.RemoveSystem(&input);
    }
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    engine::World& world;
    engine::InputSystem input;
    engine::UiSystem ui;
    engine::PhysicsWorld physics;
    engine::TweenSystem tweens;
};

}  // namespace chef
