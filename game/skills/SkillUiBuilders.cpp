// The skill bar and the upgrade popup, built by code (their "editor data"): sizes are
// in the canvas's reference units (a 1080 x 1920 portrait layout).
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/skills/SkillUIController.h"
#include "game/skills/SkillUIElement.h"
#include "game/skills/SkillUpgradeButtonElement.h"
#include "game/skills/SkillUpgradePopUp.h"

namespace chef {

using namespace engine;

namespace {

constexpr float kSlotSize = 112;
constexpr float kSlotGap = 14;
const Color kActiveSlot = Color::FromHex(0xFF9F1C);
const Color kPassiveSlot = Color::FromHex(0x2EC4B6);
const Color kCard = Color::FromHex(0x2B1D14).WithAlpha(0.97f);
const Color kButton = Color::FromHex(0x5A3E2B);
const Color kGold = Color::FromHex(0xFFD166);

// Raycasts are off because these shapes are decoration: on an upgrade button they must not catch
// the tap meant for the button under them.
Image* Rounded(const std::string& name, Transform* parent, const Color& color, Vector2 size, float radius) {
    Image* image = CreateImage(name, parent, UiSprite::RoundedRect, color, size);
    image->SetCornerRadius(radius);
    image->SetRaycastTarget(false);
    return image;
}

Image* Shape(const std::string& name, Transform* parent, UiSprite sprite, const Color& color, Vector2 size) {
    Image* image = CreateImage(name, parent, sprite, color, size);
    image->SetRaycastTarget(false);
    return image;
}

// The position belongs to the RectTransform beside the component, so any UI component will do. The
// object must have one, as the result of the lookup is used unchecked.
void Place(Component& c, Vector2 position) { c.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(position); }

SkillUIElement* BuildSlot(Transform& bar, int index, bool isActive) {
    GameObject* slot = CreateUiObject("Slot" + std::to_string(index), &bar);
    auto* rect = slot->GetComponent<RectTransform>();
    rect->SetSizeDelta({kSlotSize, kSlotSize});
    rect->SetAnchor({0, 0.5f});
    // Half a slot plus a step of 126 per index from the bar's left edge: slots 0, 1 and 2 get x =
    // 56, 182 and 308.
    rect->SetAnchoredPosition({kSlotSize * 0.5f + static_cast<float>(index) * (kSlotSize + kSlotGap), 0});
    Transform* t = &slot->GetTransform();

    SkillUIElementParts parts;
    parts.IsActiveSkill = isActive;
    // Both backgrounds are built whatever the slot's kind; SkillUIElement::SetBackground later
    // shows the one that fits and hides the other.
    parts.ActiveSkillBackground = &Rounded("ActiveBackground", t, kActiveSlot, {kSlotSize, kSlotSize}, 22)->GetGameObject();
    parts.PassiveSkillBackground =
        &Rounded("PassiveBackground", t, kPassiveSlot, {kSlotSize, kSlotSize}, 22)->GetGameObject();

    // Locked: a dark plate with a padlock.
    Image* lockPlate = Rounded("Lock", t, Color(0.08f, 0.06f, 0.05f, 0.78f), {kSlotSize - 14, kSlotSize - 14}, 16);
    // Around the plate's centre the ring spans y -6 to 30 and the body y -26 to 6. They share a
    // colour, so the ring's lowest 12 units merge into the body and the rest reads as the bow of
    // the lock.
    Image* shackle = Shape("Shackle", &lockPlate->GetTransform(), UiSprite::Ring, Color(0.75f, 0.75f, 0.78f), {36, 36});
    shackle->SetRingThickness(7);
    Place(*shackle, {0, 12});
    Place(*Rounded("Body", &lockPlate->GetTransform(), Color(0.75f, 0.75f, 0.78f), {44, 32}, 6), {0, -10});
    parts.LockContainer = &lockPlate->GetGameObject();

    // Taken: the icon, and on active slots the cooldown sweeping away over it.
    GameObject* unlocked = CreateUiObject("Unlocked", t);
    unlocked->GetComponent<RectTransform>()->Stretch();
    parts.IconImage = Shape("Icon", &unlocked->GetTransform(), UiSprite::Circle, Color::White(), {kSlotSize - 20, kSlotSize - 20});
    // The shade is 100 units across and the icon 92, so it reaches 4 units past the icon's rim on
    // each side.
    Image* fill = Shape("Cooldown", &unlocked->GetTransform(), UiSprite::Circle, Color(0, 0, 0, 0.55f),
                        {kSlotSize - 12, kSlotSize - 12});
    // With a radial fill the amount becomes an angle: 0.25 shades a quarter of the disc, and 0,
    // the value set here, shades nothing.
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Radial360);
    fill->SetFillOrigin(2);
    fill->SetFillAmount(0);
    parts.FillImage = fill;
    parts.UnlockContainer = unlocked;
    // The locked look is set on the containers by hand, as the component whose LockElement does
    // this later does not exist yet.
    parts.LockContainer->SetActive(true);
    unlocked->SetActive(false);
    return slot->AddComponent<SkillUIElement>(parts);
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, const Color& color,
            Vector2 box, TextAnchor align, bool bold) {
    Text* label = CreateText(name, parent, text, size, color, box, align);
    label->SetBold(bold);
    return label;
}

SkillUpgradeButtonElement* BuildUpgradeButton(Transform& card, int index) {
    // Rounded is not used here because it switches raycasts off, and this image is the surface
    // that takes the button's taps.
    Image* background = CreateImage("SkillButton" + std::to_string(index), &card, UiSprite::RoundedRect, kButton, {860, 330});
    background->SetCornerRadius(28);
    // Buttons 0, 1 and 2 are placed at y = 250, -110 and -470. A step of 360 with a height of 330
    // leaves 30 units between neighbours.
    Place(*background, {0, 250 - static_cast<float>(index) * 360});
    GameObject& object = background->GetGameObject();
    Button* button = object.AddComponent<Button>();
    button->SetTargetGraphic(background);
    Transform* t = &object.GetTransform();

    SkillUpgradeButtonParts parts;
    // The button shows a different skill at each opening, so it carries the plates of both kinds
    // and InitializeElement picks one by the skill's kind.
    parts.ActiveSkillSprite = Sprite{.shape = UiSprite::RoundedRect, .tint = kActiveSlot};
    parts.PassiveSkillSprite = Sprite{.shape = UiSprite::RoundedRect, .tint = kPassiveSlot};
    parts.IconBgImage = Rounded("IconBackground", t, Color::White(), {230, 230}, 30);
    // The icon plate covers x from -405 to -175 of the 860-wide button. The texts start to the
    // right of it: the title box at -160 and the property column at -170.
    Place(*parts.IconBgImage, {-290, 0});
    parts.IconImage = Shape("Icon", &parts.IconBgImage->GetTransform(), UiSprite::Circle, Color::White(), {190, 190});
    // One line whatever the title's length: the size shrinks to fit.
    parts.TitleText = Label("Title", t, "", 50, kGold, {450, 70}, TextAnchor::MiddleLeft, true);
    parts.TitleText->SetWordWrap(false);
    parts.TitleText->SetBestFit(true, 28, 50);
    Place(*parts.TitleText, {65, 115});
    parts.LevelText = Label("Level", t, "", 36, Color(1, 1, 1, 0.85f), {150, 60}, TextAnchor::MiddleRight, true);
    Place(*parts.LevelText, {335, 115});

    GameObject* properties = CreateUiObject("Properties", t);
    auto* column = properties->GetComponent<RectTransform>();
    // The height is two text boxes of 100 plus the group's spacing of 10.
    column->SetSizeDelta({580, 210});
    column->SetAnchoredPosition({120, -45});
    auto* group = properties->AddComponent<VerticalLayoutGroup>();
    group->Spacing = 10;
    group->ControlChildWidth = true;
    group->ControlChildHeight = true;
    group->ChildForceExpandHeight = false;
    // Both lines must stay direct children of this column: the button element finds the column as
    // the parent of Property2Text, and hides or shows the two lines through it.
    parts.Property1Text = Label("Property1", &properties->GetTransform(), "", 34, Color::White(), {580, 100},
                                TextAnchor::UpperLeft, false);
    parts.Property2Text = Label("Property2", &properties->GetTransform(), "", 34, Color::White(), {580, 100},
                                TextAnchor::UpperLeft, false);
    // Added after the Button, because this component's Awake looks the Button up on the same
    // object and subscribes to its click only if it finds one.
    return object.AddComponent<SkillUpgradeButtonElement>(parts);
}

}  // namespace

SkillUIController* BuildSkillBar(Transform& parent, const std::vector<bool>& slots) {
    GameObject* bar = CreateUiObject("SkillBar", &parent);
    auto* rect = bar->GetComponent<RectTransform>();
    // There is one gap fewer than there are slots, so the last one is taken off: 6 slots give 6 *
    // 126 - 14 = 742 units.
    const float width = static_cast<float>(slots.size()) * (kSlotSize + kSlotGap) - kSlotGap;
    // Anchor and pivot both sit at bottom centre, so the bar stays centred whatever its width and
    // its lower edge is 36 units above the parent's.
    rect->SetAnchor({0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({width, kSlotSize});
    rect->SetAnchoredPosition({0, 36});
    std::vector<SkillUIElement*> elements;
    for (std::size_t i = 0; i < slots.size(); ++i) elements.push_back(BuildSlot(bar->GetTransform(), static_cast<int>(i), slots[i]));
    return bar->AddComponent<SkillUIController>(std::move(elements));
}

GameObject* BuildSkillUpgradePopup(Transform* parent) {
    GameObject* root = CreateUiObject(SkillUpgradePopUp::kContentType, parent);
    root->GetComponent<RectTransform>()->Stretch();
    Image* card = CreateImage("Card", &root->GetTransform(), UiSprite::RoundedRect, kCard, {940, 1400});
    card->SetCornerRadius(44);
    Transform* c = &card->GetTransform();

    SkillUpgradePopUpParts parts;
    parts.ChooseText = Label("ChooseText", c, "CHOOSE A SKILL", 64, kGold, {860, 110}, TextAnchor::MiddleCenter, true);
    // Both headings share the height 590 because Open shows one or the other: this one for level
    // 1, the level-up text with its number badge for other levels.
    Place(*parts.ChooseText, {0, 590});
    parts.LevelUpText = Label("LevelUpText", c, "LEVEL UP!", 72, kGold, {600, 110}, TextAnchor::MiddleLeft, true);
    Place(*parts.LevelUpText, {-110, 590});
    // The level number sits on a round badge drawn by the same object, so the two show
    // and hide together.
    parts.Text = Label("LevelNumber", c, "", 60, Color::White(), {130, 130}, TextAnchor::MiddleCenter, true);
    Place(*parts.Text, {330, 590});
    Image* badge = parts.Text->GetGameObject().AddComponent<Image>();
    badge->SetSprite(UiSprite::Circle);
    badge->SetColor(kActiveSlot);
    badge->SetRaycastTarget(false);
    // The order of creation is the order in which Open deals out the skills, and the index that
    // Pick takes.
    for (int i = 0; i < 3; ++i) parts.Elements.push_back(BuildUpgradeButton(*c, i));

    root->AddComponent<SkillUpgradePopUp>(parts);
    // Switched off last, so the finished popup stays out of sight until it is activated.
    root->SetActive(false);
    return root;
}

}  // namespace chef
