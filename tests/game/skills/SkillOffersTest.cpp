// Offers on a level-up: which skills can be offered, the debug list, the shuffle, and
// what happens when fewer than three can be offered.
#include <map>
#include <set>

#include "SkillScene.h"

#include "game/skills/SkillUIElement.h"

namespace skilltest {
namespace {

using S = SkillType;

// Checks the offers by playing picks through the selection event and then asking the controller
// for lists, often hundreds of times, as the offers are random. Tests that change the skill set do
// so before Start(), which builds the controller from it. After that, picks change skill levels
// and bar slots, and the next list drawn must reflect both. The last tests look at the bar itself:
// which slot a pick takes and what that slot shows.
class SkillOffersTest : public SkillScene {
protected:
    // Collects the types seen over many lists. Drawing picks nothing, so levels and slots stay as
    // they were between draws, and a draw that gives no list is skipped. Absence from the result
    // is only as strong as the number of draws, hence the high counts in the callers.
    std::set<S> Offered(int draws) {
        std::set<S> seen;
        for (int i = 0; i < draws; ++i) {
            auto list = controller->GetUpgradeList();
            if (!list) continue;
            for (SkillBase* s : *list) seen.insert(s->SkillData().SkillType());
        }
        return seen;
    }
};

TEST_F(SkillOffersTest, NewSkillsAreOfferedOnlyWhileASlotOfTheirKindIsFree) {
    Start();
    // Take every active slot (the bar has four).
    const S actives[] = {S::SkillStoveActive, S::SkillChefKnivesActive, S::SkillMeateorActive, S::SkillFireBreathActive};
    for (S s : actives) Select(s);
    EXPECT_FALSE(bar->HaveSpaceFor(true));
    EXPECT_TRUE(bar->HaveSpaceFor(false));
    for (S s : {S::SkillPennePastaActive, S::SkillMeatHammersActive, S::SkillHomingKetchupActive})
        EXPECT_FALSE(controller->IsAvailable(*Skill(s))) << ToString(s);
    for (S s : actives) EXPECT_TRUE(controller->IsAvailable(*Skill(s))) << "owned, below the maximum";
    // With four owned actives and nine passives as candidates, one skill has a chance of 3 in 13
    // per offer, so missing it in 300 draws is practically impossible.
    const std::set<S> seen = Offered(300);
    for (S s : {S::SkillPennePastaActive, S::SkillMeatHammersActive, S::SkillHomingKetchupActive})
        EXPECT_FALSE(seen.count(s)) << ToString(s);
    for (S s : actives) EXPECT_TRUE(seen.count(s)) << ToString(s);
    EXPECT_TRUE(seen.count(S::SkillDamageBoostPassive));
}

TEST_F(SkillOffersTest, ASkillAtItsMaximumLevelIsNeverOffered) {
    Start();
    SkillBase* stove = Skill(S::SkillStoveActive);
    // One pick raises the level by one, so MaxLevel() picks take an unowned skill from 0 to its
    // maximum.
    Select(S::SkillStoveActive, stove->MaxLevel());
    EXPECT_FALSE(controller->IsAvailable(*stove));
    EXPECT_FALSE(Offered(300).count(S::SkillStoveActive));
}

TEST_F(SkillOffersTest, EveryOfferHoldsThreeDistinctSkillsInEveryOrder) {
    Start();
    std::map<std::vector<SkillBase*>, int> orders;
    // Leave exactly three candidates: three owned skills, every other at its maximum.
    for (S s : {S::SkillStoveActive, S::SkillMeateorActive, S::SkillDamageBoostPassive}) Select(s);
    // These picks raise the event directly and don't ask whether a slot is free, so the loop may
    // run over more active skills than the bar has slots.
    for (SkillBase* s : controller->Skills())
        if (s->SkillData().SkillType() != S::SkillStoveActive && s->SkillData().SkillType() != S::SkillMeateorActive &&
            s->SkillData().SkillType() != S::SkillDamageBoostPassive)
            Select(s->SkillData().SkillType(), s->MaxLevel());
    for (int i = 0; i < 600; ++i) {
        auto list = controller->GetUpgradeList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 3u);
        EXPECT_EQ(std::set<SkillBase*>(list->begin(), list->end()).size(), 3u);
        orders[*list]++;
    }
    // Three skills have 3! = 6 orders, so 600 draws give about 100 each. The bound of 50 lies more
    // than five standard deviations (about 9) below that.
    EXPECT_EQ(orders.size(), 6u) << "all three, in random order";
    for (auto& [order, count] : orders) EXPECT_GT(count, 50);
}

TEST_F(SkillOffersTest, TheShuffleIsUniformAndCutsFromTheFront) {
    std::vector<SkillBase*> items;
    // Made-up addresses (16, 32, up to 80) stand for skills. They may be copied and compared but
    // not dereferenced, so the shuffle must not look inside its items.
    for (std::uintptr_t i = 1; i <= 5; ++i) items.push_back(reinterpret_cast<SkillBase*>(i * 16));
    std::map<SkillBase*, int> firstPlace;
    for (int i = 0; i < 5000; ++i) {
        auto cut = ShuffleAndCut(items, 3);
        ASSERT_EQ(cut.size(), 3u);
        firstPlace[cut[0]]++;
    }
    // 5000 draws over five items make 1000 first places each, with a standard deviation of about
    // 28. An item that never came first would be absent from the map, but the other four would
    // then average 1250, and at least one would break the upper bound of 1150.
    for (auto& [item, count] : firstPlace) EXPECT_NEAR(count, 1000, 150);
    // Asking for three out of two gives both items back, so callers have to check the size
    // themselves.
    EXPECT_EQ(ShuffleAndCut({items[0], items[1]}, 3).size(), 2u);
}

TEST_F(SkillOffersTest, ADebugListOfExactlyThreeReplacesEveryOffer) {
    const std::vector<S> debug = {S::SkillStoveActive, S::SkillMeateorActive, S::SkillDamageBoostPassive};
    skills.DebugSkills = debug;
    Start();
    // The stove is now at its maximum and would drop out of a normal offer. The debug list must
    // still show it, which proves that the list bypasses the availability rule.
    Select(S::SkillStoveActive, Skill(S::SkillStoveActive)->MaxLevel());
    for (int i = 0; i < 20; ++i) {
        auto list = controller->GetUpgradeList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ((*list)[k]->SkillData().SkillType(), debug[k]) << "unchanged, unshuffled";
    }
}

TEST_F(SkillOffersTest, DebugListsOfOtherLengthsAreIgnored) {
    for (std::vector<S> debug : {std::vector<S>{S::SkillStoveActive, S::SkillMeateorActive},
                                 std::vector<S>{S::SkillStoveActive, S::SkillMeateorActive, S::SkillDamageBoostPassive,
                                                S::SkillMaxHpBoostPassive}}) {
        skills.DebugSkills = debug;
        controller = nullptr;
        Start();
        // A list of two or four debug skills could show four types at most, so a fifth type proves
        // that the offers come from the normal candidates.
        EXPECT_GT(Offered(200).size(), 4u);
        // The next round calls Start() again, which builds a new level, navigation and pool, so
        // the ones of this round have to go first. The pool needs its own call because it is a
        // separate object, not a child of the level.
        world.DestroyImmediate(&level->GetGameObject());
        world.DestroyImmediate(&navigation.Navigation->GetGameObject());
        world.DestroyImmediate(&pool->GetGameObject());
    }
}

TEST_F(SkillOffersTest, WithFewerThanThreeCandidatesNoPopupOpens) {
    Start();
    SkillController::Select(0);  // the starter choice
    Frames(30);
    // The starter choice has already raised one skill to level 1, so each skill gets only the
    // picks it still lacks.
    for (SkillBase* s : controller->Skills()) Select(s->SkillData().SkillType(), s->MaxLevel() - s->SkillLevel());
    // Time has to run again here, or the zero time scale checked below could be left over from the
    // starter choice instead of coming from OpenPopUp.
    Resume();
    log.Clear();
    controller->OpenPopUp(false);
    EXPECT_TRUE(Logged(LogChannel::Error, "Skill list null"));
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the joystick resumes the game";
    Frames(30);
    EXPECT_TRUE(SkillController::AvailableOffers().empty());
    EXPECT_EQ(navigation.Popups->ActivePopupView(), nullptr);
}

TEST_F(SkillOffersTest, TheStarterOfferComesFromTheStarterListAndIgnoresTheBar) {
    skills.StarterSkills = {S::SkillStoveActive, S::SkillMeateorActive, S::SkillFireBreathActive, S::SkillChefKnivesActive};
    Start();
    // Fills all four active slots, with only the knives taken from the starter list. The other
    // three starters have no slot left, yet they must still be offered.
    for (S s : {S::SkillPennePastaActive, S::SkillMeatHammersActive, S::SkillHomingKetchupActive, S::SkillChefKnivesActive})
        Select(s);
    EXPECT_FALSE(bar->HaveSpaceFor(true));
    std::set<S> seen;
    for (int i = 0; i < 200; ++i) {
        auto list = controller->GetStarterSkills();
        ASSERT_TRUE(list);
        for (SkillBase* s : *list) seen.insert(s->SkillData().SkillType());
    }
    EXPECT_EQ(seen, (std::set<S>{S::SkillStoveActive, S::SkillMeateorActive, S::SkillFireBreathActive, S::SkillChefKnivesActive}));
    // Two of the four starters reach their maximum. That leaves the fire breath and the knives,
    // one short of the three an offer needs, so no list comes back.
    Select(S::SkillStoveActive, Skill(S::SkillStoveActive)->MaxLevel());
    Select(S::SkillMeateorActive, Skill(S::SkillMeateorActive)->MaxLevel());
    EXPECT_FALSE(controller->GetStarterSkills()) << "two left below their maximum";
}

TEST_F(SkillOffersTest, SlotsAreTakenInBarOrderAndAFullBarSaysSo) {
    Start();
    std::vector<SkillUIElement*> slots = bar->Elements();
    ASSERT_EQ(slots.size(), 8u);
    // Active and passive picks alternate on purpose: each kind must fill its own range (0 to 3
    // active, 4 to 7 passive) without leaving gaps for the other.
    Select(S::SkillDamageBoostPassive);
    Select(S::SkillStoveActive);
    Select(S::SkillMaxHpBoostPassive);
    EXPECT_EQ(slots[0]->CurrentSkill(), Skill(S::SkillStoveActive)) << "the first active slot, skipping none";
    EXPECT_EQ(slots[4]->CurrentSkill(), Skill(S::SkillDamageBoostPassive)) << "the passive slots come after the active ones";
    EXPECT_EQ(slots[5]->CurrentSkill(), Skill(S::SkillMaxHpBoostPassive));
    EXPECT_FALSE(slots[1]->IsInitialized());
    // With the stove these make four actives, so the bar has no slot for the pasta below.
    for (S s : {S::SkillMeateorActive, S::SkillFireBreathActive, S::SkillChefKnivesActive}) Select(s);
    log.Clear();
    EXPECT_EQ(bar->OpenSkill(*Skill(S::SkillPennePastaActive)), nullptr);
    EXPECT_TRUE(Logged(LogChannel::Error, "Full"));
    // Locked slots show the lock; taken ones the icon.
    EXPECT_TRUE(slots[6]->Parts().LockContainer->ActiveSelf());
    EXPECT_FALSE(slots[6]->Parts().UnlockContainer->ActiveSelf());
    EXPECT_FALSE(slots[0]->Parts().LockContainer->ActiveSelf());
    EXPECT_TRUE(slots[0]->Parts().UnlockContainer->ActiveSelf());
    // A new run (the panel enabled again) frees every slot.
    panel->GetGameObject().SetActive(false);
    panel->GetGameObject().SetActive(true);
    for (SkillUIElement* slot : slots) EXPECT_FALSE(slot->IsInitialized());
}

TEST_F(SkillOffersTest, PassiveSlotsNeverShowTheGauge) {
    Start();
    // The starter choice holds the time scale at 0, and the heal routine needs running time to
    // move the fill during the ten frames below.
    Resume();
    Select(S::SkillHealthRegenerationPassive);
    Select(S::SkillStoveActive);
    Frames(10);
    SkillUIElement* regen = Skill(S::SkillHealthRegenerationPassive)->RelatedElement();
    SkillUIElement* stove = Skill(S::SkillStoveActive)->RelatedElement();
    ASSERT_TRUE(regen && stove);
    EXPECT_FALSE(regen->Parts().FillImage->GetGameObject().ActiveSelf());
    EXPECT_GT(regen->FillAmount(), 0.0f) << "the heal routine still drives the fill";
    EXPECT_TRUE(regen->Parts().PassiveSkillBackground->ActiveSelf());
    EXPECT_FALSE(regen->Parts().ActiveSkillBackground->ActiveSelf());
    EXPECT_TRUE(stove->Parts().FillImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(stove->Parts().ActiveSkillBackground->ActiveSelf());
}

}  // namespace
}  // namespace skilltest
