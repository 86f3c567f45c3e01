/*
 * Takes a level from its start to its reported result. Awake makes the level the shared instance,
 * and Initialize announces the start, sets the sky and calls back before it returns. Complete
 * marks the level finished and schedules Completed, which InGameController turns into the end of
 * the run. Dispose empties the pool, after which the controller destroys the root.
 */
#include "game/run/LevelBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "foundation/CoroutineController.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/run/ConfettiBehaviour.h"
#include "game/run/StageController.h"

namespace chef {

using namespace engine;

LevelBehaviour* LevelBehaviour::CreateLevelRoot(std::string name, Transform* parent) {
    GameObject* root = GameObject::Create(std::move(name), parent);
    auto* level = root->AddComponent<LevelBehaviour>();
    root->AddComponent<StageController>();
    return level;
}

void LevelBehaviour::Awake() { _instance.Reset(this); }

void LevelBehaviour::OnDestroy() {
    // A newer level may have taken over the instance before this one is destroyed; its
    // registration must then stay.
    if (_instance.Get() == this) _instance.Reset();
}

Transform* LevelBehaviour::CollectibleExperienceParent() const {
    GameObject* parent = _collectibleExperienceParent.Get();
    return parent ? &parent->GetTransform() : nullptr;
}

void LevelBehaviour::SetCollectibleExperienceParent(Transform* parent) {
    _collectibleExperienceParent.Reset(parent ? &parent->GetGameObject() : nullptr);
}

void LevelBehaviour::Initialize(std::function<void()> onInitialized) {
    Started.Raise();
    GraphicsScene::SetSky(_skybox);
    if (onInitialized) onInitialized();
}

void LevelBehaviour::OnCompleteLevel(bool success, float delayTime) { Complete(success, delayTime); }

void LevelBehaviour::Complete(bool isSuccess, float delayTime) {
    // Set at once rather than after the delay, so Update ignores the shortcut while the ending
    // plays.
    Finished = true;
    if (isSuccess) ConfettiBehaviour::Launch();
    // The delayed call captures only the result and not the level, so it does not depend on the
    // level still existing.
    tavlo::CoroutineController::DoAfterGivenTime(
        delayTime, [isSuccess] { Completed.Raise(isSuccess); }, {}, false, true);
}

void LevelBehaviour::Dispose() {
    if (auto* pool = ObjectPoolController::Instance()) pool->DeSpawnAllPooledObjects();
}

void LevelBehaviour::Update() {
    // Once the run is over a second press would only replay the ending.
    if (Finished || !Input::GetKeyDown(KeyCode::Space)) return;
    if (PlayerBehaviour* player = Player.Get()) player->Die();
    Complete(true, 0);
}

}  // namespace chef
