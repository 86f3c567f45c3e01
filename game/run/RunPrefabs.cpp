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
constexpr Color kStageFill = Color(1.0f, 0.62f, 0.18f, 1.0f);
constexpr Color kLevelFill = Color(0.36f, 0.85f, 0.45f, 1.0f);
constexpr Color kCream = Color(1.0f, 0.96f, 0.88f, 1.0f);

Text* Label(const char* name, Transform* parent, const char* text, float size, TextAnchor align, Vector2 box) {
    Text* label = CreateText(name, parent, text, size, kCream, box, align);
    label->SetBold(true);
    label->SetRaycastTarget(false);
    return label;
}

Image* Plain(const char* name, Transform* parent, UiSprite sprite, const Color& color, Vector2 size) {
    Image* image = CreateImage(name, parent, sprite, color, size);
    image->SetRaycastTarget(false);
    return image;
}

// A bar of `width` units: a rounded back and a fill growing from the left.
Image* Bar(const char* name, Transform* parent, Vector2 anchor, Vector2 position, float width, const Color& fill) {
    Image* back = Plain(name, parent, UiSprite::RoundedRect, kBarBack, {width, 34});
    RectTransform& rect = EnsureRectTransform(back->GetGameObject());
    rect.SetAnchor(anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    back->SetCornerRadius(17);
    Image* bar = Plain("Fill", &back->GetTransform(), UiSprite::RoundedRect, fill, {width - 10, 24});
    bar->SetCornerRadius(12);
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

    // Top bar across the screen's top edge: the stage on the left, the hero's level on the right.
    Image* strip = Plain("TopBar", rootT, UiSprite::RoundedRect, Color(0.08f, 0.06f, 0.1f, 0.55f), {100, 190});
    strip->SetCornerRadius(28);
    RectTransform& stripRect = EnsureRectTransform(strip->GetGameObject());
    stripRect.SetAnchors({0, 1}, {1, 1});
    stripRect.SetPivot({0.5f, 1});
    stripRect.SetSizeDelta({-60, 190});
    stripRect.SetAnchoredPosition({0, -24});
    Transform* stripT = &strip->GetTransform();

    Text* chapter = Label("Stage", stripT, "Stage 1", 62, TextAnchor::MiddleLeft, {480, 80});
    RectTransform& chapterRect = EnsureRectTransform(chapter->GetGameObject());
    chapterRect.SetAnchor({0, 1});
    chapterRect.SetPivot({0, 1});
    chapterRect.SetAnchoredPosition({40, -18});
    Image* stageFill = Bar("StageBar", stripT, {0, 0}, {40, 30}, 560, kStageFill);

    Text* level = Label("Level", stripT, "Level 1", 62, TextAnchor::MiddleRight, {480, 80});
    RectTransform& levelRect = EnsureRectTransform(level->GetGameObject());
    levelRect.SetAnchor({1, 1});
    levelRect.SetPivot({1, 1});
    levelRect.SetAnchoredPosition({-40, -18});
    Image* levelFill = Bar("LevelBar", stripT, {1, 0}, {-40, 30}, 560, kLevelFill);

    auto* topBar = strip->GetGameObject().AddComponent<TopBarController>(TopBarController::Parts{
        .StageImage = stageFill, .LevelImage = levelFill, .ChapterText = chapter, .LevelText = level});

    // The player's level number under the bar.
    Text* levelLabel = Label("LevelLabel", rootT, "LEVEL 1", 48, TextAnchor::MiddleCenter, {600, 70});
    levelLabel->SetColor(kCream.WithAlpha(0.85f));
    RectTransform& labelRect = EnsureRectTransform(levelLabel->GetGameObject());
    labelRect.SetAnchor({0.5f, 1});
    labelRect.SetPivot({0.5f, 1});
    labelRect.SetAnchoredPosition({0, -230});

    auto* panel = root->AddComponent<InGamePanel>();
    panel->_levelText.Reset(levelLabel);
    panel->TopBars.Reset(topBar);
    return root;
}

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
    rect.SetAnchor({0.5f, 0.68f});
    text->GetGameObject().SetActive(false);
    return root->AddComponent<NotificationBehaviour>(text);
}

void RegisterRunPrefabs() {
    Resources::Register(kLoadingPanelPrefab, BuildLoadingPanel);
    Resources::Register(kInGamePanelPrefab, BuildInGamePanel);
    RegisterDamageTextPrefab();
}

}  // namespace chef
