/*
 * Builds the widget trees for the results panel, the settings popup and the tutorial hints, and
 * wires them to the components that run them. Small helpers near the top create and place one
 * object apiece; the larger builders combine them while collecting pointers in Parts or Settings
 * structs. Those structs are handed over when the controlling component is added, so the widgets
 * they name have to exist first. Siblings created later draw on top, which makes the order of
 * creation part of the look. The data is taken as already checked: list sizes and indexes are used
 * here without further tests.
 */
#include "game/ui/ResultsUiPrefabs.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CurrencyElement.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/LeaderboardTableElement.h"
#include "game/ui/MovingCoinAnimator.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/SliderButton.h"
#include "game/ui/TavButton.h"
#include "game/ui/TutorialController.h"
#include "game/ui/TutorialKinds.h"

namespace chef {

using namespace engine;

namespace {

// The kitchen palette of the run's own panels.
constexpr Color kInk(0.11f, 0.09f, 0.14f, 1.0f);
constexpr Color kBackdrop(0.07f, 0.06f, 0.1f, 0.93f);
// The text colour of every Label; there is no parameter to choose another.
constexpr Color kCream(1.0f, 0.96f, 0.88f, 1.0f);
constexpr Color kBar(0.05f, 0.04f, 0.07f, 0.85f);
constexpr Color kGreen(0.23f, 0.81f, 0.48f, 1.0f);
constexpr Color kOrange(1.0f, 0.62f, 0.11f, 1.0f);
constexpr Color kRed(0.9f, 0.3f, 0.3f, 1.0f);
constexpr Color kMuted(0.55f, 0.52f, 0.6f, 1.0f);

// Sets the position alone, so size, anchors and pivot stay as they were when the element was
// created.
RectTransform& Place(Component& c, Vector2 position) {
    RectTransform& rect = EnsureRectTransform(c.GetGameObject());
    rect.SetAnchoredPosition(position);
    return rect;
}

// An object that draws nothing: either a container for children or, at 10 by 10, a bare marker
// whose position a component reads.
GameObject* Group(const char* name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* object = CreateUiObject(name, parent);
    RectTransform& rect = EnsureRectTransform(*object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

// Covers the whole parent, so children placed at {0, 0} sit at the parent's centre whatever the
// screen size.
GameObject* Fill(const char* name, Transform* parent) {
    GameObject* object = CreateUiObject(name, parent);
    EnsureRectTransform(*object).Stretch();
    return object;
}

// A picture that takes no touches. With the raycast target left on, an icon or knob lying over a
// button would be hit in place of the button's face. Images that must catch touches (backdrop,
// card, sound switch, button faces) call CreateImage directly instead.
Image* Shape(const char* name, Transform* parent, UiSprite sprite, const Color& color, Vector2 size,
             Vector2 position = {0, 0}) {
    Image* image = CreateImage(name, parent, sprite, color, size);
    image->SetRaycastTarget(false);
    Place(*image, position);
    return image;
}

// Like Shape, text is kept out of touch tests because it often lies on a button. The alignment
// works inside `box`, so a left-aligned label starts at the left edge of the box and not at
// `position`.
Text* Label(const char* name, Transform* parent, const std::string& text, float size, Vector2 box,
            Vector2 position = {0, 0}, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* label = CreateText(name, parent, text, size, kCream, box, align);
    label->SetBold(true);
    label->SetRaycastTarget(false);
    Place(*label, position);
    return label;
}

// The face is both the touch area and the graphic handed to the button. The corner radius follows
// the height: a button 180 high gets 54. An empty caption creates no label and leaves `fontSize`
// unused, for callers that lay out their own content on the face.
TavButton* MakeButton(const char* name, Transform* parent, const Color& color, Vector2 size, Vector2 position,
                      const std::string& caption, float fontSize) {
    Image* face = CreateImage(name, parent, UiSprite::RoundedRect, color, size);
    face->SetCornerRadius(size.y * 0.3f);
    Place(*face, position);
    if (!caption.empty()) Label("Label", &face->GetTransform(), caption, fontSize, size);
    auto* button = face->GetGameObject().AddComponent<TavButton>();
    button->SetTargetGraphic(face);
    return button;
}

// The coin icon and the "+amount" line; the icon is where the flying coins start.
struct EarnedArea {
    // Pointers into the built tree, copied by each layout into its own group of the panel
    // settings.
    GameObject* area = nullptr;
    Text* text = nullptr;
    RectTransform* coin = nullptr;
};
// Shared by both layouts, which differ here only in the height `y`. The coin spans x -250 to -130
// and the text box starts at 70 - 190 = -120, so a left-aligned amount begins 10 units after the
// coin and longer amounts grow to the right. "+0" is a placeholder.
EarnedArea BuildEarnedArea(Transform* parent, float y) {
    EarnedArea out;
    out.area = Group("EarnedAmountArea", parent, {0, y}, {620, 150});
    Image* coin =
        Shape("Coin", &out.area->GetTransform(), UiSprite::Coin, Color::White(), {120, 120}, {-190, 0});
    out.coin = &coin->GetRectTransform();
    out.text = Label("EarnedAmount", &out.area->GetTransform(), "+0", 96, {380, 140}, {70, 0},
                     TextAnchor::MiddleLeft);
    return out;
}

// --- league table --------------------------------------------------------------------

LeaderboardCompetitorElement* BuildRow(Transform* frame, int index, float y, const LeaderboardData& data) {
    // The row is 20 units narrower than the 340-unit window that holds it, which leaves room for
    // the outer frame. The height comes from the frame component, so the drawn rows and its own
    // figure cannot drift apart.
    constexpr float kWidth = 320;
    constexpr float kHeight = LeaderboardCompetitorsFrame::CompetitorElementHeight;
    GameObject* row = Group(("Row" + std::to_string(index)).c_str(), frame, {0, y}, {kWidth, kHeight});
    // Its own canvas lets the player's row leave the frame's clipping while it swells.
    row->AddComponent<Canvas>();
    row->AddComponent<CanvasGroup>();
    Transform* t = &row->GetTransform();
    // Created before the background and 8 units larger both ways, so only a rim 4 units wide shows
    // around the row.
    Image* outer = Shape("OuterFrame", t, UiSprite::RoundedRect, Color::White(), {kWidth + 8, kHeight + 8});
    outer->SetCornerRadius(14);
    Image* background =
        Shape("Background", t, UiSprite::RoundedRect, data.CompetitorRowColor, {kWidth, kHeight});
    background->SetCornerRadius(12);
    // Flag, name and place share the width without overlapping: the flag ends at x -114, the name
    // box runs from -105 to 65 and the place box from 65 to 155. A wider name box would run under
    // the place number.
    Image* flag = Shape("Flag", t, UiSprite::Flag, Color::White(), {36, 30}, {-132, 0});
    Text* name = Label("Name", t, "", 24, {170, 40}, {-20, 0}, TextAnchor::MiddleLeft);
    Text* place = Label("Place", t, "#1", 24, {90, 40}, {110, 0}, TextAnchor::MiddleRight);
    // A row starts without its rim. The component gets the frame image together with both of its
    // looks, first place and other places.
    outer->GetGameObject().SetActive(false);
    return row->AddComponent<LeaderboardCompetitorElement>(LeaderboardCompetitorElement::Parts{
        .playerNameText = name,
        .playerPositionText = place,
        .background = background,
        .outerFrame = outer,
        .countryFlag = flag,
        .outerFrameForFirstPosition =
            Sprite{.shape = UiSprite::RoundedRect, .tint = data.FirstPlaceFrameColor},
        .outerFrameForNonFirstPosition = Sprite{.shape = UiSprite::RoundedRect, .tint = data.FrameColor},
        .competitorBackground = data.CompetitorRowColor,
        .playerBackground = data.PlayerRowColor,
    });
}

// Everything inside is laid out in table units and enlarged by TableScale on the root: at 1.8 the
// 360-unit width covers 648 canvas units. Positions below must therefore be judged before scaling.
LeaderboardTableElement* BuildLeaderboard(Transform* parent, const LeaderboardData& data) {
    GameObject* root = Group("Leaderboard", parent, {0, 50}, {360, 440});
    root->GetTransform().SetLocalScale(data.TableScale);
    Transform* t = &root->GetTransform();
    Text* leagueName = Label("LeagueName", t, "", 30, {360, 44}, {0, 200});

    std::vector<LeaderboardLeagueIndicatorElement*> cups;
    const float pitch = 62;
    // Centres the row of cups on x 0. Five leagues give -62 * 4 * 0.5 = -124, so the cups stand at
    // -124, -62, 0, 62 and 124. The list must hold at least one league, because size() - 1 is
    // unsigned and would wrap on an empty one.
    const float left = -pitch * static_cast<float>(data.Leagues.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < data.Leagues.size(); ++i) {
        GameObject* cup = Group(("Cup" + std::to_string(i)).c_str(), t,
                                {left + pitch * static_cast<float>(i), 150}, {56, 56});
        Transform* c = &cup->GetTransform();
        // The 60-unit ring lies behind the 54-unit disc, which leaves a rim of 3 units.
        Image* frame = Shape("OuterFrame", c, UiSprite::Ring, kCream, {60, 60});
        Image* back = Shape("Background", c, UiSprite::Circle, kBar, {54, 54});
        // The grey and the coloured cup occupy the same spot; the indicator component receives
        // both, as its disabled and enabled image.
        Image* off = Shape("Locked", c, UiSprite::Cup, Color(0.35f, 0.33f, 0.4f, 1), {40, 40});
        // CupColors is indexed by league, so it needs an entry for each one.
        Image* on = Shape("Cup", c, UiSprite::Cup, data.CupColors[i], {40, 40});
        // Pushed in league order, so an index into `cups` means the same league as that index into
        // the leagueData passed below.
        cups.push_back(cup->AddComponent<LeaderboardLeagueIndicatorElement>(
            LeaderboardLeagueIndicatorElement::Parts{
                .background = back, .outerFrame = frame, .disabledCupImage = off, .enabledCupImage = on},
            data.Leagues[i].LeagueName));
    }

    // The window of five rows; its mask clips the rows that scroll through it.
    Image* window = Shape("Frame", t, UiSprite::RoundedRect, Color(0, 0, 0, 0.25f),
                          {340, 2 * LeaderboardCompetitorsFrame::BottomToTopTransferringGap}, {0, -20});
    // The window is also the mask and the parent of the rows, so its size decides which part of a
    // moving row is visible.
    window->SetCornerRadius(14);
    window->GetGameObject().AddComponent<Mask>();
    std::vector<LeaderboardCompetitorElement*> rows;
    for (std::size_t i = 0; i < data.RowY.size(); ++i)
        rows.push_back(BuildRow(&window->GetTransform(), static_cast<int>(i), data.RowY[i], data));
    // Held by shared pointer because the database receives it and must be able to use it after
    // this builder returns.
    auto flags = std::make_shared<CountryFlagsContainer>(data.DefaultFlag, data.Flags);
    auto* frame =
        window->GetGameObject().AddComponent<LeaderboardCompetitorsFrame>(LeaderboardCompetitorsFrame::Parts{
            .database = std::make_shared<LeaderboardDatabase>(flags), .competitorElements = rows});

    // The table starts hidden; the results panel gets it through its settings.
    root->SetActive(false);
    return root->AddComponent<LeaderboardTableElement>(LeaderboardTableElement::Parts{
        .competitorsFrame = frame,
        .leagueIndicatorElements = cups,
        .leagueIndicatorText = leagueName,
        .leagueData = data.Leagues,
    });
}

// --- results panel parts -------------------------------------------------------------

CurrencyElement* BuildCurrencyElement(Transform* topArea, RectTransform** coinIcon) {
    // Returns the component and, through `coinIcon`, the coin image inside the bar. The caller
    // needs that second pointer as the target of the flying coins.
    GameObject* element = Group("CurrencyElement", topArea, {0, -20}, {440, 130});
    // With anchor and pivot both at the top centre, the -20 above means 20 units below the top
    // edge of the area.
    EnsureRectTransform(*element).SetAnchor({0.5f, 1});
    EnsureRectTransform(*element).SetPivot({0.5f, 1});
    Transform* t = &element->GetTransform();
    // Two bare markers, 300 units to either side, passed on as the left and right tween parents.
    // They stay siblings of the bar, so moving the bar does not move them.
    GameObject* left = Group("LeftRest", t, {-300, 0}, {10, 10});
    GameObject* right = Group("RightRest", t, {300, 0}, {10, 10});
    Image* bar = Shape("CoinContainer", t, UiSprite::RoundedRect, kBar, {420, 112});
    // Half of the 112-unit height, which rounds the ends into full semicircles.
    bar->SetCornerRadius(56);
    Image* coin =
        Shape("CoinIcon", &bar->GetTransform(), UiSprite::Coin, Color::White(), {96, 96}, {-152, 0});
    Text* amount =
        Label("Amount", &bar->GetTransform(), "0", 64, {280, 100}, {50, 0}, TextAnchor::MiddleLeft);
    *coinIcon = &coin->GetRectTransform();
    return element->AddComponent<CurrencyElement>(CurrencyElement::Parts{
        .currencyText = amount,
        .coinContainer = &bar->GetRectTransform(),
        .tweenLeftParent = &EnsureRectTransform(*left),
        .tweenRightParent = &EnsureRectTransform(*right),
    });
}

// Fills the settings for the layout with advertisements. Most pointers go to uiGroupWithAd, but
// the multiplier fields, the multiplied amount and the reject button are stored directly on `s`,
// since the plain layout has nothing like them.
void BuildAdLayout(Transform* parent, const ResultsPanelData& data, GameOverPanel::Settings& s) {
    GameObject* group = Fill("WithAds", parent);
    Transform* g = &group->GetTransform();
    GameOverPanel::AdGroup& ad = s.uiGroupWithAd;
    ad.GroupMainObject = group;

    // The area is as wide as its fields together, so fields of different widths still stay centred
    // as a group.
    float width = 0;
    for (const MultiplierFieldData& field : data.MultiplierFields) width += field.Width;
    GameObject* area = Group("MultiplierArea", g, {0, data.AdMultiplierAreaY}, {width, 200});
    ad.MultiplierArea = &EnsureRectTransform(*area);
    Transform* a = &area->GetTransform();
    // `x` starts at the left edge and is advanced before each field is placed, so in the loop it
    // holds that field's right edge. Three fields of 170 make a width of 510: x starts at -255 and
    // takes the values -85, 85 and 255.
    float x = -width * 0.5f;
    for (std::size_t i = 0; i < data.MultiplierFields.size(); ++i) {
        const MultiplierFieldData& f = data.MultiplierFields[i];
        x += f.Width;
        Image* field = Shape(("Field" + std::to_string(i)).c_str(), a, UiSprite::RoundedRect, f.Color,
                             {f.Width - 8, 100});
        field->SetCornerRadius(20);
        RectTransform& rect = field->GetRectTransform();
        // Pivot on the right edge: the field's world x is where it ends.
        rect.SetPivot({1, 0.5f});
        // Each field is drawn 8 units narrower than its slot, and the shift of 4 splits that gap
        // evenly. In the example the first field runs from -251 to -89 and the second starts at
        // -81.
        rect.SetAnchoredPosition({x - 4, -30});
        Text* text = Label("Multiplier", &field->GetTransform(), "x" + std::to_string(f.Multiplier), 52,
                           {f.Width - 8, 90});
        // Added left to right in step with the positions, so the right edges in this list ascend.
        s.multiplierFields.push_back({.Field = &rect, .FieldText = text, .MultiplierValue = f.Multiplier});
    }
    // The two markers span exactly the width of the fields, which ties the gauge's travel to them.
    // At y 60 the 64-unit arrow ends at 28, just above the field tops at 20.
    GameObject* start = Group("GaugeStart", a, {-width * 0.5f, 60}, {10, 10});
    GameObject* end = Group("GaugeEnd", a, {width * 0.5f, 60}, {10, 10});
    Image* gauge = Shape("Gauge", a, UiSprite::ArrowDown, kCream, {64, 64}, {-width * 0.5f, 60});
    ad.MultiplierGaugeStartPos = &EnsureRectTransform(*start);
    ad.MultiplierGaugeEndPos = &EnsureRectTransform(*end);
    ad.MultiplierGauge = &gauge->GetRectTransform();

    EarnedArea earned = BuildEarnedArea(g, data.AdEarnedAmountY);
    ad.EarnedAmountArea = &EnsureRectTransform(*earned.area);
    ad.EarnedAmountText = earned.text;
    ad.InitialCoinTransform = earned.coin;

    // No caption, because this button shows two lines: CLAIM above, and the coin with the
    // multiplied amount below.
    TavButton* claim = MakeButton("ClaimButton", g, kOrange, {640, 180}, {0, data.AdClaimButtonY}, "", 0);
    Transform* c = &claim->GetTransform();
    Shape("Video", c, UiSprite::ArrowRight, kInk, {60, 60}, {-240, 0});
    Label("Label", c, "CLAIM", 44, {300, 60}, {0, 40});
    Shape("Coin", c, UiSprite::Coin, Color::White(), {64, 64}, {-110, -30});
    s.multipliedAmountText =
        Label("MultipliedAmount", c, "0", 72, {300, 90}, {110, -30}, TextAnchor::MiddleLeft);
    ad.ClaimButton = claim;

    s.rejectButton = MakeButton("RejectButton", g, Color(1, 1, 1, 0.12f), {440, 110},
                                {0, data.AdRejectButtonY}, "NO, THANKS", 46);
    // Both layouts are built whatever the data says and both start hidden; adsAvailable in the
    // settings carries the choice to the panel.
    group->SetActive(false);
}

// The layout without advertisements: one amount and one claim button, with no gauge and no way to
// refuse.
void BuildPlainLayout(Transform* parent, const ResultsPanelData& data, GameOverPanel::Settings& s) {
    GameObject* group = Fill("WithoutAds", parent);
    Transform* g = &group->GetTransform();
    GameOverPanel::NonAdGroup& plain = s.uiGroupWithNoAd;
    plain.GroupMainObject = group;
    EarnedArea earned = BuildEarnedArea(g, data.NoAdEarnedAmountY);
    plain.EarnedAmountArea = &EnsureRectTransform(*earned.area);
    plain.EarnedAmountText = earned.text;
    plain.InitialCoinTransform = earned.coin;
    plain.ClaimButton =
        MakeButton("ClaimButton", g, kGreen, {580, 180}, {0, data.NoAdClaimButtonY}, "CLAIM", 84);
    group->SetActive(false);
}

}  // namespace

// Creates the widgets from back to front while filling `s`, and adds the GameOverPanel component
// at the very end, when each pointer in `s` is known.
GameObject* BuildGameOverPanel(Transform* parent, const ResultsPanelData& data,
                               const LeaderboardData& leaderboard) {
    GameObject* root = Fill("GameOverPanel", parent);
    Transform* t = &root->GetTransform();
    // Opaque to touches: nothing behind the results is pressed.
    Image* backdrop = CreateImage("Backdrop", t, UiSprite::Rect, kBackdrop, {100, 100});
    EnsureRectTransform(backdrop->GetGameObject()).Stretch();

    GameOverPanel::Settings s;
    s.victoryEmoji = data.VictoryEmoji;
    s.defeatEmoji = data.DefeatEmoji;
    s.isLeaderboardActive = data.IsLeaderboardActive;
    s.adsAvailable = data.AdsAvailable;

    GameObject* top = Group("TopArea", t, {0, GameOverPanel::kTopAreaHiddenY}, {1080, 200});
    RectTransform& topRect = EnsureRectTransform(*top);
    // Hangs the area from the panel's top edge, so kTopAreaHiddenY is measured from there and does
    // not depend on the screen height.
    topRect.SetAnchor({0.5f, 1});
    topRect.SetPivot({0.5f, 1});
    topRect.SetAnchoredPosition({0, GameOverPanel::kTopAreaHiddenY});
    s.topArea = &topRect;
    // Filled in by BuildCurrencyElement and used further down as the coins' destination, so the
    // top area has to be built before the coin burst.
    RectTransform* coinIcon = nullptr;
    CurrencyElement* currency = BuildCurrencyElement(&top->GetTransform(), &coinIcon);
    s.currencyElement = &EnsureRectTransform(currency->GetGameObject());

    s.levelCompleteMessage = Label("LevelMessage", t, "", 124, {1000, 300}, {0, data.LevelMessageY});

    // Shares its centre, y 50, with the league table. Both start hidden.
    GameObject* emoji = Group("EmojiArea", t, {0, 50}, {560, 560});
    // Created before the emoji so that the rays lie behind it.
    Image* rays = Shape("Rays", &emoji->GetTransform(), UiSprite::Star, data.RaysColor, {560, 560});
    s.emojiBackground = &rays->GetGameObject();
    // Takes the victory shape as a starting picture; both emoji travel in the settings.
    s.emojiImage =
        Shape("Emoji", &emoji->GetTransform(), data.VictoryEmoji.shape, Color::White(), {320, 320});
    s.emojiArea = &EnsureRectTransform(*emoji);
    emoji->SetActive(false);

    s.leaderboardTableElement = BuildLeaderboard(t, leaderboard);

    BuildAdLayout(t, data, s);
    BuildPlainLayout(t, data, s);

    // Last, so the coins fly above everything on the panel.
    GameObject* burst = Group("MovingCoins", t, {0, 0}, {10, 10});
    // A CoinCount of zero leaves this list empty. The coins start stacked at the panel's centre.
    std::vector<GameObject*> coins;
    for (int i = 0; i < data.CoinCount; ++i)
        coins.push_back(&Shape("Coin", &burst->GetTransform(), UiSprite::Coin, Color::White(), {84, 84})
                             ->GetGameObject());
    s.movingCoin = burst->AddComponent<MovingCoinAnimator>(
        MovingCoinAnimator::Parts{.coins = coins, .targetPosition = coinIcon});

    // Moves `s` away, so anything the panel should know must be stored before this line.
    root->AddComponent<GameOverPanel>(std::move(s));
    return root;
}

// Builds the popup around a centred card. The root itself draws nothing; the card is made with
// CreateImage, so it keeps its touch setting, unlike the pictures made by Shape.
GameObject* BuildSettingsPopup(Transform* parent) {
    GameObject* root = Fill("SettingsPopup", parent);
    // Grows in from the size an animated close leaves it at.
    root->GetTransform().SetLocalScale(0.3f);
    Transform* t = &root->GetTransform();
    Image* card = CreateImage("Card", t, UiSprite::RoundedRect, kInk, {860, 1000});
    card->SetCornerRadius(56);
    Transform* c = &card->GetTransform();
    Label("Title", c, "PAUSED", 96, {760, 130}, {0, 380});

    Label("SoundLabel", c, "SOUND", 64, {360, 100}, {-170, 180}, TextAnchor::MiddleLeft);
    // The track is what the player touches, so it is not made with Shape. Its fill and knobs are,
    // and they leave the touch to it.
    Image* track = CreateImage("SoundSwitch", c, UiSprite::RoundedRect, kMuted, {230, 96});
    track->SetCornerRadius(48);
    Place(*track, {210, 180});
    Transform* s = &track->GetTransform();
    // Same size and rounding as the track, so at full fill it hides the grey completely; a
    // horizontal fill can uncover it gradually.
    Image* fill = Shape("Fill", s, UiSprite::RoundedRect, kGreen, {230, 96});
    fill->SetCornerRadius(48);
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    // Markers for the two ends of the switch. Each knob starts on its own marker; at 66 plus a
    // radius of 40 it reaches 106, 9 units short of the track's edge at 115.
    GameObject* on = Group("OnMark", s, {66, 0}, {10, 10});
    GameObject* off = Group("OffMark", s, {-66, 0}, {10, 10});
    Image* onKnob = Shape("OnKnob", s, UiSprite::Circle, Color::White(), {80, 80}, {66, 0});
    Image* offKnob = Shape("OffKnob", s, UiSprite::Circle, Color(0.85f, 0.83f, 0.88f, 1), {80, 80}, {-66, 0});
    auto* audio = track->GetGameObject().AddComponent<SliderButton>(SliderButton::Parts{
        .activeImage = fill,
        .enabledPosition = &EnsureRectTransform(*on),
        .disabledPosition = &EnsureRectTransform(*off),
        .enabledKnob = &onKnob->GetRectTransform(),
        .disabledKnob = &offKnob->GetRectTransform(),
    });

    TavButton* resume = MakeButton("ResumeButton", c, kGreen, {580, 160}, {0, -60}, "RESUME", 72);
    TavButton* quit = MakeButton("QuitButton", c, kRed, {580, 160}, {0, -270}, "QUIT GAME", 64);
    // Sits in the card's top right corner: its right edge is at 415 of 430 and its top at 485 of
    // 500, 15 units in on both sides.
    TavButton* close = MakeButton("CloseButton", c, Color(1, 1, 1, 0.15f), {110, 110}, {360, 430}, "X", 60);

    auto* popup = root->AddComponent<SettingsPopup>(
        SettingsPopup::Parts{.audioButton = audio, .resumeButton = resume, .quitButton = quit});
    // The close button is not among the Parts and has to be set separately.
    popup->SetCloseButton(close);
    return root;
}

// Creates one hint object per entry in the data and collects the components by kind. A kind
// missing from the data gets no object and no entry.
TutorialController* BuildTutorials(const TutorialsData& data) {
    GameObject* canvas = CreateCanvas("Tutorials", kTutorialSortingOrder);
    canvas->DontDestroyOnLoad();
    Transform* t = &canvas->GetTransform();
    TutorialController::TutorialDictionary hints;
    for (const auto& [type, hint] : data.Hints) {
        GameObject* root = Fill(type == TutorialType::Tap    ? "TapHint"
                                : type == TutorialType::Drag ? "DragHint"
                                                             : "HoldHint",
                                t);
        Transform* r = &root->GetTransform();
        // Stays null for the other kinds; only HoldTutorial is given it.
        RectTransform* marker = nullptr;
        if (type == TutorialType::Hold) {
            Image* ring = Shape("HoldPoint", r, UiSprite::Ring, kOrange, {150, 150}, hint.HoldPoint);
            marker = &ring->GetRectTransform();
        }
        // Turns the path points into bare markers in the order of the data, which is the order
        // DragTutorial receives them in.
        std::vector<RectTransform*> path;
        for (std::size_t i = 0; i < hint.Path.size(); ++i)
            path.push_back(&EnsureRectTransform(
                *Group(("Point" + std::to_string(i)).c_str(), r, hint.Path[i], {10, 10})));
        Image* hand = Shape("Hand", r, UiSprite::Hand, Color::White(), {190, 190}, hint.Hand);
        // The fingertip is the hand's top-left, so the hand points at its place.
        hand->GetRectTransform().SetPivot({0.3f, 0.9f});
        // Placed relative to the hand, so moving a hint in the data keeps its text 230 units
        // above.
        Text* text = Label("Text", r, hint.Text, 60, {900, 100}, {0, hint.Hand.y + 230});
        const TutorialBase::Parts parts{.handImage = &hand->GetRectTransform(), .text = text};
        TutorialBase* component = nullptr;
        switch (type) {
            case TutorialType::Tap:
                component = root->AddComponent<TapTutorial>(parts);
                break;
            case TutorialType::Drag:
                component = root->AddComponent<DragTutorial>(parts, path);
                break;
            case TutorialType::Hold:
                component = root->AddComponent<HoldTutorial>(parts, marker);
                break;
            case TutorialType::Swipe:
                break;
        }
        root->SetActive(false);
        // Registers only kinds that received a component, so the controller never finds a null
        // entry from here.
        if (component) hints[type] = component;
    }
    return canvas->AddComponent<TutorialController>(std::move(hints));
}

}  // namespace chef
