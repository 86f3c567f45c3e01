#include "gm/GmBootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/http/HttpPollSystem.h"
#include "gm/TavGm.h"

namespace tavlo {

namespace {

// Polls the GM client's HTTP transfers once per frame for as long as the services object
// lives, in the World that object belongs to.
class GmHttpPolling final : public engine::Component {
public:
    void Awake() override { GetGameObject().GetWorld().AddSystem(&_system); }
    void OnDestroy() override { GetGameObject().GetWorld().RemoveSystem(&_system); }

private:
    engine::HttpPollSystem _system{TavGm::Http()};
};

}  // namespace

TavGmController* CreateServicesController(const GmSettings& settings) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (auto* existing = world->FindObjectOfType<TavGmController>(true)) return existing;
    engine::GameObject* object = engine::GameObject::Create("TavGmController");
    object->AddComponent<GmHttpPolling>();
    return object->AddComponent<TavGmController>(settings);
}

}  // namespace tavlo
