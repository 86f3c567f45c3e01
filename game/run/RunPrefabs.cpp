/*
 * Assembles the run's UI in code: the loading panel, the in-game panel, the crossfade cover and
 * the notification banner. The local helpers make texts, images and bars that let touches through.
 * The two panels are registered as builder functions and come into being when their resource is
 * instantiated, so RegisterRunPrefabs has to run before that. The crossfade and the banner are
 * built by direct calls, each on a canvas of its own that outlives scene changes.
 */
#include "game/run/RunPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/FloatingTextBehaviour.h"
#include "game/combat/NotificationBehaviour.h"
#include "game/run/CrossfadeBehaviour.h"
#include "game/run/InGamePanel.h"
#include "game/run/LoadingPanel.h"
#include "game/run/TopBarController.h"

namespace chef {

using namespace engine;

namespace {

// A warm kitchen palette, readable over the arena's bright floor.
constexpr Color kPanelInk = Color(0.11f, 0.09f, 0.14f, 1.0f);
constexpr Color kBarBack = Color(0.05f, 0.04f, 0.07f, 0.85f);
// Also colours the loading title and the level label, so a change here reaches beyond the stage
// bar.
constexpr Color kStageFill = Color(1.0f, 0.62f, 0.18f, 1.0f);
constexpr Color kLevelFill = Color(0.36f, 0.85f, 0.45f, 1.0f);
constexpr Color kCream = Color(1.0f, 0.96f, 0.88f, 1.0f);

// Makes bold cream text that is no raycast target, so a label does not catch touches meant for
// what lies beneath it. Callers that need another colour set it afterwards.
Text* Label(const char* name, Transform* parent, const char* text, float size, TextAnchor align, Vector2 box) {
    Text* label = CreateText(name, parent, text, size, kCream, box, align);
    label->SetBold(true);
    label->SetRaycastTarget(false);
    return label;
}

// Makes a decorative image that lets touches through; the crossfade cover, which must catch them,
// is created without this helper.
Image* Plain(const char* name, Transform* parent, UiSprite sprite, const Color& color, Vector2 size) {
    Image* image = CreateImage(name, parent, sprite, color, size);
    image->SetRaycastTarget(false);
    return image;
}

// A bar across the share [from, to] of its parent's width, `bottom` units above its
// parent's bottom edge: a rounded back and a fill growing from the left.
Image* Bar(const char* name, Transform* parent, float from, float to, float bottom, const Color& fill) {
    constexpr float kHeight = 46;
    Image* back = Plain(name, parent, UiSprite::RoundedRect, kBarBack, {100, kHeight});
    RectTransform& rect = EnsureRectTransform(back->GetGameObject());
    // With separate left and right anchors and a width delta of 0, the width follows the parent:
    // from 0.025 to 0.475 of a strip 1000 units wide is 450 units. The width of 100 given at
    // creation no longer counts.
    rect.SetAnchors({from, 0}, {to, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, kHeight});
    rect.SetAnchoredPosition({0, bottom});
    // A radius of half the height, 23 of 46, rounds the ends into half circles.
    back->SetCornerRadius(kHeight / 2);
    Image* bar = Plain("Fill", &back->GetTransform(), UiSprite::RoundedRect, fill, {100, kHeight - 14});
    // An inset of 7 on each side leaves a fill 46 - 14 = 32 units high, which is why its corner
    // radius below is 16. The two must change together to keep the rounded ends parallel.
    EnsureRectTransform(bar->GetGameObject()).Stretch({.left = 7, .right = 7, .top = 7, .bottom = 7});
    bar->SetCornerRadius((kHeight - 14) / 2);
    // The fill amount, not the rectangle's width, shows the progress, so the rectangle stays at
    // full size. The bar starts empty until its owner sets an amount.
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    bar->SetFillAmount(0);
    return bar;
}

}  // namespace

GameObject* BuildLoadingPanel(Transform* parent) {
    GameObject* root = CreateUiObject("LoadingPanel", parent);
    EnsureRectTransform(*root).Stretch();
    Image* background = CreateImage("Background", &root->GetTransform(), UiSprite::Rect, kPanelInk, {100, 100});
    // Ties the background to the root's edges, so the size of 100 by 100 from its creation does
    // not limit it.
    EnsureRectTransform(background->GetGameObject()).Stretch();
    Text* title = Label("Title", &root->GetTransform(), "CHEF ARENA", 150, TextAnchor::MiddleCenter, {1400, 220});
    title->SetColor(kStageFill);
    EnsureRectTransform(title->GetGameObject()).SetAnchoredPosition({0, 90});
    Text* hint = Label("Loading", &root->GetTransform(), "Loading...", 64, TextAnchor::MiddleCenter, {900, 100});
    EnsureRectTransform(hint->GetGameObject()).SetAnchoredPosition({0, -90});
    root->AddComponent<LoadingPanel>();
    return root;
}

GameObject* BuildInGamePanel(Transform* parent) {
    GameObject* root = CreateUiObject("InGamePanel", parent);
    EnsureRectTransform(*root).Stretch();
    Transform* rootT = &root->GetTransform();

    // Top bar across the screen's top edge: the stage on the left, the hero's level on
    // the right, the player's level number between them.
    Image* strip = Plain("TopBar", rootT, UiSprite::RoundedRect, Color(0.08f, 0.06f, 0.1f, 0.6f), {100, 200});
    strip->SetCornerRadius(34);
    RectTransform& stripRect = EnsureRectTransform(strip->GetGameObject());
    stripRect.SetAnchors({0, 1}, {1, 1});
    stripRect.SetPivot({0.5f, 1});
    // The strip spans its parent's width, so -48 is a difference: 24 units of margin on each side
    // around the centred pivot. A parent 1920 wide gives a strip of 1872. The -24 below leaves the
    // same margin at the top.
    stripRect.SetSizeDelta({-48, 200});
    stripRect.SetAnchoredPosition({0, -24});
    Transform* stripT = &strip->GetTransform();

    // Uses anchorX as both anchor and pivot, which pins the label's own outer edge: 0 with x 44
    // starts 44 units in from the left, and 1 with x -44 ends 44 units in from the right.
    auto corner = [&](const char* name, const char* text, TextAnchor align, float anchorX, float x) {
        Text* label = Label(name, stripT, text, 84, align, {640, 110});
        RectTransform& rect = EnsureRectTransform(label->GetGameObject());
        rect.SetAnchor({anchorX, 1});
        rect.SetPivot({anchorX, 1});
        rect.SetAnchoredPosition({x, -12});
        return label;
    };
    Text* chapter = corner("Stage", "Stage 1", TextAnchor::MiddleLeft, 0, 44);
    Text* level = corner("Level", "Level 1", TextAnchor::MiddleRight, 1, -44);
    // Each bar takes 0.45 of the strip, with 0.05 left free between them. A bar's top lies at 26 +
    // 46 = 72 units, just below the labels, whose boxes end at 200 - 12 - 110 = 78.
    Image* stageFill = Bar("StageBar", stripT, 0.025f, 0.475f, 26, kStageFill);
    Image* levelFill = Bar("LevelBar", stripT, 0.525f, 0.975f, 26, kLevelFill);

    // Added once both bars and both labels exist, because the controller receives them as
    // construction arguments.
    auto* topBar = strip->GetGameObject().AddComponent<TopBarController>(TopBarController::Parts{
        .StageImage = stageFill, .LevelImage = levelFill, .ChapterText = chapter, .LevelText = level});

    // The text is a starting value; InGamePanel::Open replaces it with the stored player level.
    Text* levelLabel = Label("LevelLabel", stripT, "LEVEL 1", 64, TextAnchor::MiddleCenter, {600, 110});
    levelLabel->SetColor(kStageFill);
    RectTransform& labelRect = EnsureRectTransform(levelLabel->GetGameObject());
    labelRect.SetAnchor({0.5f, 1});
    labelRect.SetPivot({0.5f, 1});
    labelRect.SetAnchoredPosition({0, -12});

    auto* panel = root->AddComponent<InGamePanel>();
    panel->_levelText.Reset(levelLabel);
    panel->TopBars.Reset(topBar);
    // Called after the label and the top bar are set, so the hook receives a panel whose own
    // references are filled in. Without a hook the panel is returned as it is.
    if (RunPrefabHooks::BuildInGamePanelParts) RunPrefabHooks::BuildInGamePanelParts(*panel);
    return root;
}

// Puts a full-size cover on its own canvas, with a sorting order that places it among the other
// canvases. The canvas must outlive scene changes because the same cover is used again for each
// following level.
CrossfadeBehaviour* BuildCrossfade(const Color& coverColor, float fadeIn, float fadeOut) {
    GameObject* canvas = CreateCanvas("Crossfade", kCrossfadeSortingOrder);
    canvas->DontDestroyOnLoad();
    Image* cover = CreateImage("Cover", &canvas->GetTransform(), UiSprite::Rect, coverColor, {100, 100});
    EnsureRectTransform(cover->GetGameObject()).Stretch();
    // The cover catches touches while it is up, so nothing is pressed during a change.
    cover->SetRaycastTarget(true);
    auto* fade = cover->GetGameObject().AddComponent<CrossfadeBehaviour>();
    fade->CrossfadeIn = fadeIn;
    fade->CrossfadeOut = fadeOut;
    return fade;
}

NotificationBehaviour* BuildNotificationBanner() {
    GameObject* canvas = CreateCanvas("Banner", kBannerSortingOrder);
    canvas->DontDestroyOnLoad();
    GameObject* root = CreateUiObject("Notification", &canvas->GetTransform());
    EnsureRectTransform(*root).Stretch();
    Text* text = Label("Text", &root->GetTransform(), "", 110, TextAnchor::MiddleCenter, {1600, 170});
    text->SetColor(Color(1.0f, 0.36f, 0.2f, 1.0f));
    RectTransform& rect = EnsureRectTransform(text->GetGameObject());
    // One anchor point at 0.68 of the height keeps the banner above the middle at any screen size:
    // about 734 units up on a canvas 1080 high.
    rect.SetAnchor({0.5f, 0.68f});
    // Only the text object is hidden. The root that carries the behaviour stays active, and the
    // behaviour gets the text to show later.
    text->GetGameObject().SetActive(false);
    return root->AddComponent<NotificationBehaviour>(text);
}

// Stores the builders under their paths without building anything yet, and registers the damage
// text prefab along with them.
void RegisterRunPrefabs() {
    Resources::Register(kLoadingPanelPrefab, BuildLoadingPanel);
    Resources::Register(kInGamePanelPrefab, BuildInGamePanel);
    RegisterDamageTextPrefab();
}

}  // namespace chef
