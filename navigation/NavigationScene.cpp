/*
 * Assembles the navigation's object tree in dependency order: root, manager canvases, views, popup
 * settings, background and finally dimming. The managers must exist before their views can be
 * registered with them, and the dimming manager comes last because its settings point at the
 * canvases and the background. The returned struct holds plain pointers to components owned by the
 * tree.
 */
#include "navigation/NavigationScene.h"

#include "engine/core/GameObject.h"
#include "navigation/Nav.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace tavlo {

namespace {

engine::GameObject* CreateLayer(const char* name, int sortingOrder, engine::Transform* parent) {
    return engine::CreateCanvas(name, sortingOrder, parent);
}

}  // namespace

NavigationScene BuildNavigationScene(const NavigationData& data, NavigationSceneOptions options) {
    NavigationScene scene;
    engine::GameObject* root = engine::GameObject::Create("Navigation", options.Parent);
    // Applied only to a root without a parent; with options.Parent set, the navigation lives as
    // long as that parent and Persistent has no effect.
    if (options.Persistent && !options.Parent) root->DontDestroyOnLoad();
    scene.Navigation = root->AddComponent<Nav>();

    engine::Transform* rootTransform = &root->GetTransform();
    scene.Panels = CreateLayer("PanelManager", data.Panels.SortingOrder, rootTransform)->AddComponent<PanelManager>();
    scene.Popups = CreateLayer("PopupManager", data.Popups.SortingOrder, rootTransform)->AddComponent<PopupManager>();
    scene.Overlays =
        CreateLayer("OverlayManager", data.Overlays.SortingOrder, rootTransform)->AddComponent<OverlayManager>();
    scene.Navigation->PanelManager.Reset(scene.Panels);
    scene.Navigation->PopupManager.Reset(scene.Popups);
    scene.Navigation->OverlayManager.Reset(scene.Overlays);

    // No parent is passed, so the views are placed under each manager's own canvas.
    InstantiateDefinitions(*scene.Panels, data.Panels);
    InstantiateDefinitions(*scene.Popups, data.Popups);
    InstantiateDefinitions(*scene.Overlays, data.Overlays);
    ApplyPopupManagerData(*scene.Popups, data.Popup);

    scene.Background = engine::CreateImage("Background", &scene.Popups->GetTransform(), engine::UiSprite::Rect,
                                           engine::Color{0, 0, 0, options.DimmingAlpha}, {100, 100});
    engine::GameObject* background = &scene.Background->GetGameObject();
    // Stretching makes the background fill the popup canvas, so the 100 by 100 size it was created
    // with does not matter.
    engine::EnsureRectTransform(*background).Stretch();
    // Done after the popup views are built, so that the background is drawn behind all of them.
    background->GetTransform().SetAsFirstSibling();
    // Starts hidden, as no popup or overlay is open yet.
    background->SetActive(false);

    scene.Dimming = root->AddComponent<BlackenManager>(BlackenManagerSettings{
        .PopupRoot = &scene.Popups->GetGameObject(),
        .OverlayRoot = &scene.Overlays->GetGameObject(),
        .BackgroundObject = background,
        .BackgroundObjectImage = scene.Background,
        .NonBlockedObjects = std::move(options.NonBlockedObjects),
    });
    return scene;
}

}  // namespace tavlo
