/*
 * Assembles the long-lived objects of the game and returns them in one GameScene. The order
 * carries dependencies: prefabs are registered first, because the pool items and the navigation
 * definitions are checked against them; the data files are read next, and the objects are then
 * created from that data. The options decide whether the results UI, the combat data and the fake
 * cursor are included, and whether definitions without a prefab are dropped.
 */
#include "game/run/GameBootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Resources.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/FakeCursor.h"
#include "navigation/Nav.h"
#include "game/combat/NotificationBehaviour.h"
#include "game/combat/ObjectPoolController.h"
#include "game/combat/ObjectPoolData.h"
#include "game/data/AssetLoader.h"
#include "game/run/CameraFollower.h"
#include "game/run/ConfettiBehaviour.h"
#include "game/run/CrossfadeBehaviour.h"
#include "game/run/GameController.h"
#include "game/run/InGameController.h"
#include "game/run/RunPrefabs.h"
#include "game/run/RunHooks.h"
#include "game/combat/InputController.h"
#include "game/ui/TutorialController.h"
#include "engine/core/World.h"

namespace chef {

using namespace engine;

namespace {

// Drops the definitions whose prefab nobody registered, with one warning each.
void SkipUnbuilt(tavlo::ManagerDefinitionsData& manager) {
    for (auto& [variation, contents] : manager.Variations) {
        for (auto it = contents.begin(); it != contents.end();) {
            if (Resources::Exists(it->second)) {
                ++it;
                continue;
            }
            LogSink::Warning("Content " + it->first + " is left out: no prefab is registered under " + it->second);
            // The erase invalidates the iterator and returns the following entry, which is why the
            // loop header has no increment and the warning reads the entry first.
            it = contents.erase(it);
        }
    }
}

// The capacity equals the burst count, so a whole burst can be alive at once. The end colour
// differs from the start only in its zero alpha, so the pieces fade out without changing hue.
ParticleSettings ConfettiSettings(const ConfettiBurstData& burst, std::uint32_t seed) {
    ParticleSettings s;
    s.maxParticles = burst.Count;
    s.burstCount = burst.Count;
    s.startColor = burst.Color;
    s.endColor = burst.Color.WithAlpha(0.0f);
    s.startSize = 0.22f;
    s.endSize = 0.14f;
    s.minLifetime = 1.2f;
    s.maxLifetime = 2.0f;
    s.minSpeed = 5.0f;
    s.maxSpeed = 9.0f;
    s.gravity = {0, -6.0f, 0};
    s.drag = 0.6f;
    s.shape = ParticleShape::Cone;
    s.coneAngle = 35.0f;
    s.look = ParticleLook::Cube;
    s.blend = BlendMode::Alpha;
    s.seed = seed;
    return s;
}

// Confetti around the hero: the anchor follows him, the bursts sit at their offsets.
GameObject* BuildConfetti(const RunData& run) {
    GameObject* anchor = GameObject::Create("HeroAnchor");
    anchor->DontDestroyOnLoad();
    // Kept inactive until the emitters and the batches are attached, so that the confetti
    // component starts with its complete sequence.
    anchor->SetActive(false);
    std::vector<ConfettiBatch> batches;
    // Counts up across all batches, not per batch, so no two bursts share a seed: two batches of
    // two bursts get 1, 2 and 3, 4.
    std::uint32_t seed = 1;
    for (const ConfettiBatchData& data : run.ConfettiBatches) {
        ConfettiBatch batch{.Delay = data.Delay};
        for (const ConfettiBurstData& burst : data.Bursts) {
            GameObject* object = GameObject::Create("Confetti", &anchor->GetTransform());
            // The offset is local to the anchor. Since the camera follower moves the anchor onto
            // the hero, the bursts come along without any code of their own.
            object->GetTransform().SetLocalPosition(burst.Offset);
            batch.Confettis.emplace_back(object->AddComponent<ParticleEmitter>(ConfettiSettings(burst, seed++)));
        }
        batches.push_back(std::move(batch));
    }
    anchor->AddComponent<ConfettiBehaviour>(std::move(batches), run.ConfettiDelayAfterSequence);
    anchor->SetActive(true);
    return anchor;
}

FakeCursor* BuildFakeCursor() {
    // Sorted ten above the crossfade cover, so the cursor stays visible during a level change.
    GameObject* canvas = CreateCanvas("FakeCursor", kCrossfadeSortingOrder + 10);
    canvas->DontDestroyOnLoad();
    GameObject* root = CreateUiObject("Cursor", &canvas->GetTransform());
    RectTransform& rect = EnsureRectTransform(*root);
    // Placed by its world position (screen pixels from the bottom-left).
    rect.SetAnchor({0, 0});
    std::vector<Image*> images;
    const std::pair<UiSprite, Color> looks[] = {{UiSprite::Hand, Color::White()},
                                                {UiSprite::Circle, Color(1, 1, 1, 0.8f)},
                                                {UiSprite::Ring, Color(1, 0.85f, 0.2f, 1)}};
    for (auto [sprite, color] : looks) {
        Image* image = CreateImage("Look", &root->GetTransform(), sprite, color, {72, 72});
        // The looks lie under the pointer position, so as raycast targets they would catch the
        // input meant for the UI below.
        image->SetRaycastTarget(false);
        images.push_back(image);
    }
    return root->AddComponent<FakeCursor>(images, 0);
}

}  // namespace

// Objects that an option leaves out keep the default value of their GameScene member, so callers
// must allow for that. The steps below depend on one another and cannot be reordered freely.
GameScene BuildGameScene(const GameSceneOptions& options) {
    GameScene scene;
    auto file = [&](const char* name) { return options.assetsDir / name; };
    // The display name is joined with forward slashes on every platform and goes to the loaders
    // beside the real path.
    auto shown = [&](const char* name) {
        return (std::filesystem::path(options.assetsDisplayName) / name).generic_string();
    };

    RegisterRunPrefabs();
    if (options.resultsUi) {
        // Before the navigation data is read: it registers the results panel and the
        // settings popup among the contents.
        scene.Results = RegisterResultsUi(
            {.assetsDir = options.assetsDir,
             .assetsDisplayName = options.assetsDisplayName,
             .insufficientFunds = &GameController::InsufficientFundOccured,
             .pointerDown = &InputController::PointerDown,
             .dragBegin = &InputController::DragBegin,
             .gestureControllerExists =
                 [] { return engine::World::Current()->FindObjectOfType<InputController>() != nullptr; },
             .autoplay = options.autoplay});
        // The instance is looked up when the hook is called, not now, so the hook can be set
        // before a tutorial controller exists and does nothing while there is none.
        RunHooks::StopActiveTutorial = [] {
            if (auto* t = TutorialController::Instance()) t->StopActiveTutorial();
        };
    }
    if (options.loadCombatData) {
        scene.Combat = LoadCombatData(options.assetsDir, options.assetsDisplayName);
        // Needs the combat data just loaded, and has to precede the pool items, whose prefabs are
        // checked as they are read.
        RegisterCombatPrefabs(scene.Combat);
    }
    scene.Run = LoadRunData(file("run.json"), shown("run.json"));
    // With skipUnbuilt, items whose prefab is not registered are dropped; otherwise the prefab is
    // required. The results, combat and run prefabs must therefore be registered by this point.
    auto poolItems = LoadObjectPoolItems(file("pool.json"), shown("pool.json"),
                                         options.skipUnbuilt ? PrefabCheck::DropMissing : PrefabCheck::Require);
    tavlo::NavigationData navigation = tavlo::LoadNavigationData(file("navigation/contents.json"));
    if (options.skipUnbuilt) {
        // The filter edits the loaded definitions in place, so it has to run before
        // BuildNavigationScene receives them. Without the option they are passed on unchanged.
        SkipUnbuilt(navigation.Panels);
        SkipUnbuilt(navigation.Popups);
        SkipUnbuilt(navigation.Overlays);
    }

    // The camera first: the pool's copies and the bars find it when they start.
    GameObject* confetti = BuildConfetti(scene.Run);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->DontDestroyOnLoad();
    scene.Camera = cameraObject->AddComponent<CameraComponent>();
    scene.Camera->VerticalFov = scene.Run.CameraFieldOfView;
    cameraObject->AddComponent<CameraFollower>(CameraFollower::Settings{.Offset = scene.Run.CameraOffset,
                                                                        .Pitch = scene.Run.CameraPitch,
                                                                        .FollowSharpness = scene.Run.CameraFollowSharpness,
                                                                        .HeroAnchor = confetti});
    // The follower does not move the camera until a hero exists. Until then it stands where it
    // would for a hero at the origin.
    cameraObject->GetTransform().SetPosition(scene.Run.CameraOffset);

    GameObject* poolObject = GameObject::Create("ObjectPool");
    poolObject->DontDestroyOnLoad();
    // The item list is moved into the controller and is empty or unspecified afterwards, so
    // nothing below may read it.
    scene.Pool = poolObject->AddComponent<ObjectPoolController>(std::move(poolItems));

    scene.Navigation = tavlo::BuildNavigationScene(navigation);
    // The navigation's canvases hang under its root, so none got a scaler of its own:
    // the game's UI is laid out in the reference units of a portrait phone screen.
    for (Component* manager : {static_cast<Component*>(scene.Navigation.Panels),
                               static_cast<Component*>(scene.Navigation.Popups),
                               static_cast<Component*>(scene.Navigation.Overlays)})
        if (manager && !manager->GetComponent<CanvasScaler>()) manager->GetGameObject().AddComponent<CanvasScaler>();
    scene.Banner = BuildNotificationBanner();
    // The colour and both fade times come from the run data, which replaces the defaults declared
    // in CrossfadeBehaviour.
    scene.Crossfade = BuildCrossfade(scene.Run.CoverColor, scene.Run.CrossfadeIn, scene.Run.CrossfadeOut);
    if (options.fakeCursor) scene.Cursor = BuildFakeCursor();

    GameObject* run = GameObject::Create("InGameController");
    run->DontDestroyOnLoad();
    // Receives the levels from the run data, so LoadRunData must have filled scene.Run before
    // this.
    scene.RunController = run->AddComponent<InGameController>(scene.Run.Levels);

    // Last: waking it opens the loading panel and waits for the services layer.
    GameObject* game = GameObject::Create("GameController");
    game->DontDestroyOnLoad();
    scene.Game = game->AddComponent<GameController>();
    return scene;
}

}  // namespace chef
