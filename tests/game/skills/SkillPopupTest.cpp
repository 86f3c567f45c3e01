// The upgrade popup: headings, what each button says, the tap, and its animations on
// real time while the game is paused.
#include "SkillScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/skills/SkillUpgradeButtonElement.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

// Follows the upgrade popup from opening to closing and reads what its headings and buttons say.
// Start() queues the starter offer, so each test begins with that popup and has to choose from it
// before a level-up popup can show. A choice goes through SkillController::Select or a button
// press, and the frames stepped afterwards let the closing animation finish. Most checks run with
// the time scale at 0, so the animations have to advance on real time.
class SkillPopupTest : public SkillScene {
protected:
    // Asks for the active popup on each call and is null once a choice is made, so tests keep
    // their own pointer for anything they read after that.
    SkillUpgradePopUp* Popup() const { return SkillUpgradePopUp::Active(); }
    // Needs an open popup and an index from 0 to 2, as neither is checked here.
    SkillUpgradeButtonElement* Button(int i) const { return Popup()->Elements()[static_cast<std::size_t>(i)].Get(); }
    static std::string TextOf(engine::Text* text) { return text ? text->GetText() : std::string("(none)"); }
    static bool Shown(Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
    // Closes the starter choice by picking its first offer.
    void PickStarter() {
        // The gtest ASSERT macros need a function that returns void, and a failure leaves only
        // this helper, not the test that called it.
        ASSERT_NE(Popup(), nullptr);
        ASSERT_TRUE(SkillController::Select(0));
        // 30 frames of 1/64 s are about 0.47 s, enough for the popup to shrink away before the
        // next one is opened.
        Frames(30);
    }
};

TEST_F(SkillPopupTest, TheStarterChoiceShowsTheStarterHeadingAndNoLevel) {
    Start();
    SkillUpgradePopUp* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->Parts().ChooseText));
    EXPECT_FALSE(Shown(popup->Parts().LevelUpText));
    EXPECT_FALSE(Shown(popup->Parts().Text));
    for (int i = 0; i < 3; ++i) {
        const SkillUpgradeButtonParts& parts = Button(i)->Parts();
        SkillBase* skill = Button(i)->Skill();
        std::string title = skill->SkillData().Title();
        // The cast to unsigned char is required: toupper has undefined behaviour for negative
        // values, which a plain char can hold.
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(TextOf(parts.TitleText), title);
        // The label names the level the pick would lead to, so an unowned skill at level 0 reads
        // 1.
        EXPECT_EQ(TextOf(parts.LevelText), "LVL 1");
        EXPECT_EQ(TextOf(parts.Property1Text), skill->SkillData().Description()) << "a new active skill describes itself";
        EXPECT_FALSE(Shown(parts.Property2Text));
        EXPECT_TRUE(Shown(parts.Property1Text));
        EXPECT_EQ(parts.IconBgImage->GetSprite(), parts.ActiveSkillSprite);
        EXPECT_EQ(parts.IconImage->GetSprite(), skill->SkillData().Icon());
    }
}

TEST_F(SkillPopupTest, ButtonsDescribeTheNextLevel) {
    // Level 2 lists only damage, so a stove at level 2 still has cooldown 3 and radius 6 from
    // level 1. Those are the current values the texts below start from. The table must be in place
    // before Start() builds the skills.
    SetTable(S::SkillStoveActive, {{1, {{P::Cooldown, 3}, {P::EffectRadius, 6}, {P::Damage, 14}}},
                                   {2, {{P::Damage, 18}}},
                                   {3, {{P::Cooldown, 2.5f}, {P::EffectRadius, 7}, {P::Damage, 24}}},
                                   {4, {{P::Damage, 30}}}});
    // A debug list of three is offered unshuffled, which fixes the buttons: 0 is the stove, 1 the
    // damage boost, 2 the max HP boost.
    skills.DebugSkills = {S::SkillStoveActive, S::SkillDamageBoostPassive, S::SkillMaxHpBoostPassive};
    Start();
    PickStarter();
    Select(S::SkillStoveActive, 2);
    Select(S::SkillMaxHpBoostPassive);
    stats->Stats.Level = 4;
    controller->OpenPopUp(false);
    Frames(30);
    SkillUpgradePopUp* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->Parts().ChooseText));
    EXPECT_TRUE(Shown(popup->Parts().LevelUpText));
    EXPECT_EQ(TextOf(popup->Parts().Text), "4");

    // The stove at level 2: its next entry lists three properties, two lines show.
    const SkillUpgradeButtonParts& stove = Button(0)->Parts();
    EXPECT_EQ(TextOf(stove.LevelText), "LVL 3");
    // Current value first, then the change: cooldown goes from 3 to 2.5, so the second part is 0.5
    // with a minus sign. Damage, third in the entry, gets no line.
    EXPECT_EQ(TextOf(stove.Property1Text), "Cooldown:\n <color=#FFA500>-3</color> <color=#00FF00>- 0.5</color>");
    EXPECT_EQ(TextOf(stove.Property2Text), "Effect Radius:\n <color=#FFA500>+6</color> <color=#00FF00>+ 1</color>");
    EXPECT_TRUE(Shown(stove.Property2Text));
    // A new passive shows its first level-1 value.
    const SkillUpgradeButtonParts& boost = Button(1)->Parts();
    EXPECT_EQ(TextOf(boost.Property1Text), "Damage:\n +10%");
    EXPECT_FALSE(Shown(boost.Property2Text));
    EXPECT_EQ(boost.IconBgImage->GetSprite(), boost.PassiveSkillSprite);
    // An owned skill whose next entry lists one property hides the second line.
    const SkillUpgradeButtonParts& hp = Button(2)->Parts();
    EXPECT_EQ(TextOf(hp.LevelText), "LVL 2");
    // Levels 1 and 2 both give 15%, so the change is 15 - 15 = 0, and the zero is written out
    // rather than left away.
    EXPECT_EQ(TextOf(hp.Property1Text), "Max Hp:\n <color=#FFA500>+15%</color> <color=#00FF00>+ 0%</color>");
    EXPECT_FALSE(Shown(hp.Property2Text));
    EXPECT_TRUE(Shown(hp.Property1Text));
}

TEST_F(SkillPopupTest, ATapChoosesOnceAndClosesThePopupOnRealTime) {
    Start();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(PlayerData::Instance().IsFirstSkillSelected());
    int progressSteps = 0;
    // The hook is static and captures a local by reference, so it has to be reset before this test
    // returns.
    SkillUpgradeButtonElement::StartProgress = [&] { ++progressSteps; };
    // The opening animation runs while the game is paused.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Seconds() rounds to whole frames: 0.35 * 64 + 0.5 is 22.9, so 22 frames run, about 0.34 s.
    Seconds(0.35);
    SkillUpgradePopUp* popup = Popup();
    EXPECT_NEAR(popup->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    // Both buttons are fetched before the tap, because Button() goes through the active popup,
    // which is null right afterwards.
    SkillUpgradeButtonElement* first = Button(1);
    SkillUpgradeButtonElement* second = Button(2);
    SkillBase* chosen = first->Skill();
    SkillBase* other = second->Skill();
    first->Button()->Press();
    EXPECT_EQ(chosen->SkillLevel(), 1);
    EXPECT_TRUE(PlayerData::Instance().IsFirstSkillSelected());
    EXPECT_EQ(progressSteps, 1) << "a choice starts the next progress step";
    // A second tap while it shrinks away chooses nothing.
    second->Button()->Press();
    EXPECT_EQ(other->SkillLevel(), 0);
    // The popup stops being the active one at the tap itself, while the popup manager is asked for
    // its view only after the 0.25 s of shrinking below.
    EXPECT_EQ(SkillUpgradePopUp::Active(), nullptr);
    Seconds(0.25);
    EXPECT_EQ(navigation.Popups->ActivePopupView(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the joystick resumes the game, not the popup";
    // Later taps keep the flag set.
    stats->Stats.Level = 2;
    controller->OpenPopUp(false);
    Frames(30);
    ASSERT_TRUE(SkillController::Select(0));
    EXPECT_TRUE(PlayerData::Instance().IsFirstSkillSelected());
    EXPECT_EQ(progressSteps, 2);
    SkillUpgradeButtonElement::StartProgress = nullptr;
}

TEST_F(SkillPopupTest, ALevelUpWhileThePopupIsOpenWaitsItsTurn) {
    Start();
    SkillUpgradePopUp* popup = Popup();
    ASSERT_NE(popup, nullptr);
    controller->OpenPopUp(false);
    Frames(10);
    // The second offer sits in the manager's queue while the first popup is still on screen.
    EXPECT_FALSE(navigation.Popups->IsQueueStackEmpty());
    ASSERT_TRUE(SkillController::Select(0));
    // 32 frames have to cover both the closing of the first popup and the opening of the queued
    // one.
    Seconds(0.5);
    EXPECT_NE(SkillUpgradePopUp::Active(), nullptr) << "the queued offer opens after the first closes";
    EXPECT_TRUE(navigation.Popups->IsQueueStackEmpty());
}

TEST_F(SkillPopupTest, ParametersOfAnotherKindAreRefused) {
    Start();
    ASSERT_TRUE(SkillController::Select(0));
    Seconds(0.5);
    SkillUpgradePopUp* popup = dynamic_cast<SkillUpgradePopUp*>(navigation.Popups->GetPopupView("SkillUpgradePopup"));
    ASSERT_NE(popup, nullptr);
    // The view can still be fetched by name after it has closed, and its buttons keep the titles
    // of the starter offer, which serve as the reference here.
    const std::string before = TextOf(popup->Elements()[0]->Parts().TitleText);
    log.Clear();
    // The name is right but the object is the plain base type, without the data for an offer. The
    // popup has to notice this and report it before it touches its buttons.
    navigation.Popups->Register(std::make_shared<tavlo::PopupParams>("SkillUpgradePopup"));
    Frames(30);
    EXPECT_TRUE(Logged(LogChannel::Error, "Panel params required"));
    EXPECT_EQ(TextOf(popup->Elements()[0]->Parts().TitleText), before) << "the buttons keep their content";
}

}  // namespace
}  // namespace skilltest
