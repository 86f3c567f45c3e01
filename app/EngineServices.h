#pragma once
// The engine services every scene runs on, in the order the frame loop needs them:
// input, HTTP polling, UI, physics, tweens. They are created right after the World
// and destroyed before it.

#include <memory>

#include "engine/core/World.h"
#include "engine/http/HttpPollSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace chef {

struct EngineServices {
    explicit EngineServices(engine::World& world) : world(world), physics(world), tweens(world) {
        world.AddSystem(&input);
        world.AddSystem(&http);
        world.AddSystem(&ui);
    }
    ~EngineServices() {
        world.RemoveSystem(&ui);
        world.RemoveSystem(&http);
        world.RemoveSystem(&input);
    }
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    engine::World& world;
    engine::InputSystem input;
    engine::HttpPollSystem http;
    engine::UiSystem ui;
    engine::PhysicsWorld physics;
    engine::TweenSystem tweens;
};

}  // namespace chef
