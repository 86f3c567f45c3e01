#include "gm/GmBootstrap.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/http/HttpPollSystem.h"
#include "gm/TavGm.h"

namespace tavlo {

namespace {

// The poll system lives as long as the program; it is added to each World that gets a
// services controller, and taken out again if that World is replaced.
struct PollRegistration {
    engine::World* world = nullptr;
    std::unique_ptr<engine::HttpPollSystem> system;
};

PollRegistration& Registration() {
    static PollRegistration registration;
    return registration;
}

}  // namespace

TavGmController* CreateServicesController(const GmSettings& settings) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (auto* existing = world->FindObjectOfType<TavGmController>(true)) return existing;

    PollRegistration& poll = Registration();
    if (poll.world != world) {
        poll.system = std::make_unique<engine::HttpPollSystem>(TavGm::Http());
        world->AddSystem(poll.system.get());
        poll.world = world;
    }
    engine::GameObject* object = engine::GameObject::Create("TavGmController");
    return object->AddComponent<TavGmController>(settings);
}

}  // namespace tavlo
