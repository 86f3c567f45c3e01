// The effect pool: copies of the ketchup burst and the meteor reused once they have
// played, never one that is going with its parent, and one-off copies past the cap.
#include "SkillScene.h"

#include "engine/graphics/Graphics.h"
#include "game/skills/EffectPool.h"
#include "game/skills/SkillHomingKetchup.h"
#include "game/skills/SkillMeateor.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

// Checks which copy SpawnEffect hands out by comparing object pointers and EffectPool::Count,
// which is kept per prefab. The usual path is Start, Resume, spawn, wait kPastBurst so that the
// burst ends and switches itself off, then spawn again and see whether the old copy returns.
// Particle data is captured right after a spawn, to show that a reused copy plays like a new one.
// The last test reaches the pool through the meteor skill and its cooldown instead, with a render
// watcher counting the frames in which the landed meteor is still visible.
const char* const kBurst = KetchupLiquidBehaviour::kBurstPrefab;
constexpr Quaternion kUpright{1, 0, 0, 0};
constexpr double kPastBurst = 1.3;  // seconds: the burst's lifetime is 1.2

// What a copy's particles were given when it played: velocity and lifetime of each, for
// every emitter. They come from the emitters' random streams, not from the place.
struct Spread {
    std::vector<Vector3> velocities;
    std::vector<float> lifetimes;
    // Compares both lists exactly, without a tolerance, so equality needs the same number of
    // particles with the same random values.
    bool operator==(const Spread&) const = default;
};

// Joins the particles of all emitters found into two parallel lists, emitter by emitter. Two
// copies match only if their emitters come in the same order with equal particle counts.
Spread SpreadOf(GameObject& copy) {
    Spread s;
    std::vector<ParticleEmitter*> emitters;
    copy.GetComponentsInChildren<ParticleEmitter>(emitters, true);
    for (ParticleEmitter* e : emitters)
        for (int i = 0; i < e->System.Count(); ++i) {
            s.velocities.push_back(e->System.Particles()[i].velocity);
            s.lifetimes.push_back(e->System.Particles()[i].lifetime);
        }
    return s;
}

// Every particle of the copy starts within `reach` of `place`.
bool ParticlesAround(GameObject& copy, const Vector3& place, float reach) {
    std::vector<ParticleEmitter*> emitters;
    copy.GetComponentsInChildren<ParticleEmitter>(emitters, true);
    int n = 0;
    for (ParticleEmitter* e : emitters)
        for (int i = 0; i < e->System.Count(); ++i, ++n)
            if (math::Distance(e->System.Particles()[i].position, place) > reach) return false;
    // A copy without particles fails the check, since otherwise an effect that never played would
    // pass it. The count runs on across emitters.
    return n > 0;
}

class EffectPoolTest : public SkillScene {
protected:
    // The level as parent: effects placed here keep their parent until a scene load takes the
    // level away.
    Transform* Root() { return &level->GetTransform(); }
};

}  // namespace

TEST_F(EffectPoolTest, ABurstReusedAfterItsLifetimePlaysAgainAtItsNewPlaceAsANewCopyWould) {
    Start();
    Resume();
    // No time passes between these two spawns, so the first copy is still busy when the second is
    // asked for.
    GameObject* first = SpawnEffect(kBurst, {2, 0, 3}, kUpright, Root());
    GameObject* second = SpawnEffect(kBurst, {-4, 0, 1}, kUpright, Root());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first) << "the first is still playing: a new copy";
    // Taken before a frame runs, and compared later with a snapshot taken equally early after the
    // reuse.
    const Spread fresh = SpreadOf(*first);
    ASSERT_FALSE(fresh.velocities.empty());
    EXPECT_EQ(SpreadOf(*second), fresh) << "new copies play alike";

    Seconds(kPastBurst);
    EXPECT_FALSE(first->ActiveSelf()) << "a pooled copy switches itself off";
    EXPECT_FALSE(second->ActiveSelf());
    const Vector3 place{10, 0, -6};
    GameObject* again = SpawnEffect(kBurst, place, kUpright, Root());
    EXPECT_EQ(again, first) << "the first free copy";
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->GetTransform().Position(), place);
    // The old place (2, 0, 3) is about 12 units away, so particles left from the first play would
    // fail this narrow reach.
    EXPECT_TRUE(ParticlesAround(*again, place, 0.01f)) << "it plays at its new place";
    EXPECT_EQ(SpreadOf(*again), fresh) << "and exactly as a new copy would";
    // Still two after three spawns: the last one built nothing.
    EXPECT_EQ(EffectPool::Count(kBurst), 2u);

    Seconds(kPastBurst);
    EXPECT_FALSE(again->ActiveSelf()) << "and ends again";
}

// Ways for a pooled copy to disappear. The queued ones matter most: the copy still exists until
// the frame ends, so checking that it exists is not enough to decide whether it can be handed out.
enum class Going { ParentQueued, ParentAtOnce, CopyQueued, SceneLoaded };

struct GoingCase {
    const char* what;
    Going going;
};

// The scene load comes last: it takes the level with it.
TEST_F(EffectPoolTest, ACopyThatIsGoingOrGoneIsNeverHandedOut) {
    Start();
    Resume();
    const GoingCase cases[] = {
        {"its parent is destroyed at the end of the frame", Going::ParentQueued},
        {"its parent was destroyed at once", Going::ParentAtOnce},
        {"the copy itself is destroyed at the end of the frame", Going::CopyQueued},
        {"the scene was unloaded", Going::SceneLoaded},
    };
    for (const GoingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Held through Ref because these objects are destroyed during the case: a Ref then reads
        // as false, where a plain pointer would dangle.
        Ref<GameObject> holder(GameObject::Create("Holder", Root()));
        Ref<GameObject> copy(SpawnEffect(kBurst, {1, 0, 1}, kUpright, &holder->GetTransform()));
        ASSERT_TRUE(copy);
        // Once played out and switched off, this copy would be the next one handed out if it were
        // not about to go.
        Seconds(kPastBurst);
        ASSERT_FALSE(copy->ActiveSelf());
        ASSERT_EQ(EffectPool::Count(kBurst), 1u);
        Transform* parent = Root();
        switch (c.going) {
            case Going::ParentQueued: GameObject::Destroy(holder.Get()); break;
            case Going::ParentAtOnce: world.DestroyImmediate(holder.Get()); break;
            case Going::CopyQueued: GameObject::Destroy(copy.Get()); break;
            case Going::SceneLoaded:
                world.LoadScene();
                // The level went with the scene, so the next copy is spawned without a parent.
                parent = nullptr;
                break;
        }
        // Asked for before another frame runs, so a queued destruction has not been carried out
        // yet.
        Ref<GameObject> next(SpawnEffect(kBurst, {5, 0, 5}, kUpright, parent));
        ASSERT_TRUE(next);
        EXPECT_FALSE(next == copy);
        EXPECT_EQ(next->GetTransform().Parent(), parent);
        // Lets queued destructions happen. The new copy must survive them, which it would not if
        // it were the old one.
        Frames(1);
        EXPECT_FALSE(copy) << "it went";
        ASSERT_TRUE(next) << "the copy handed out stays";
        EXPECT_TRUE(next->ActiveInHierarchy());
        // The holder is still there only when the copy alone was destroyed. Clearing both leaves
        // the pool at 0, and the next case relies on that when it expects a count of exactly 1.
        if (holder) GameObject::Destroy(holder.Get());
        GameObject::Destroy(next.Get());
        Frames(1);
        EXPECT_EQ(EffectPool::Count(kBurst), 0u) << "the pool forgets what went";
    }
}

TEST_F(EffectPoolTest, PastItsCapAPrefabGetsOneOffCopiesThatDestroyThemselves) {
    Start();
    Resume();
    std::vector<Ref<GameObject>> copies;
    // All are spawned without time passing, so none comes free for reuse and the last two exceed
    // the cap.
    for (std::size_t i = 0; i < EffectPool::kMaxCopies + 2; ++i)
        copies.emplace_back(SpawnEffect(kBurst, {static_cast<float>(i), 0, 0}, kUpright, Root()));
    EXPECT_EQ(EffectPool::Count(kBurst), EffectPool::kMaxCopies);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        ASSERT_TRUE(copies[i]);
        const bool pooled = i < EffectPool::kMaxCopies;
        // How a copy ends is already settled when it is spawned, so it can be read while the burst
        // still plays.
        EXPECT_EQ(copies[i]->GetComponent<EffectBehaviour>()->Ending(),
                  pooled ? EffectBehaviour::End::Deactivate : EffectBehaviour::End::Destroy)
            << "copy " << i;
    }
    Seconds(kPastBurst);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const bool pooled = i < EffectPool::kMaxCopies;
        EXPECT_EQ(bool(copies[i]), pooled) << "copy " << i;
        if (pooled) {
            EXPECT_FALSE(copies[i]->ActiveSelf()) << "copy " << i;
        }
    }
    // The cap does not matter once copies are free again: the first pooled one is taken.
    EXPECT_EQ(SpawnEffect(kBurst, {0, 0, 9}, kUpright, Root()), copies[0].Get());
}

namespace {
// Looks at the meteor when the frame is drawn: the frames it was drawn in after landing.
struct MeteorWatch : WorldSystem {
    Ref<MeateorBehaviour> meteor;
    int drawnLanded = 0;
    void Render() override {
        // Needs the meteor to exist, to have landed and to be active, so frames after it is put
        // away do not count.
        if (MeateorBehaviour* m = meteor.Get(); m && m->Landed() && m->GetGameObject().ActiveInHierarchy()) ++drawnLanded;
    }
};
}  // namespace

TEST_F(EffectPoolTest, AMeteorIsPutAwayAfterTheFrameItLandsInAndFallsAgainFromItsNextStart) {
    SetTable(S::SkillMeateorActive, {{1, {{P::Cooldown, 2}, {P::Damage, 25}}}});
    Start();
    Resume();
    EnemyBehaviour* target = Enemy({6, 0, 0});
    MeteorWatch watch;
    // The world keeps calling this local object until RemoveSystem at the end, which must come
    // before it goes out of scope.
    world.AddSystem(&watch);
    Select(S::SkillMeateorActive);
    // The meteor has to exist under the level before it can be found and given to the watcher.
    Frames(1);
    Transform* falling = Root()->Find("Meateor");
    ASSERT_NE(falling, nullptr);
    GameObject* copy = &falling->GetGameObject();
    watch.meteor.Reset(copy->GetComponent<MeateorBehaviour>());
    ASSERT_TRUE(watch.meteor);
    // Long enough for the fall and shorter than the cooldown of 2 s, so the copy is seen put away
    // before it is used again.
    Seconds(1.6);
    EXPECT_EQ(DamageTaken(target), 25);
    EXPECT_FALSE(copy->ActiveSelf()) << "put away";
    EXPECT_EQ(watch.drawnLanded, 1) << "drawn once where it landed, as a destroyed one would be";

    // The limit of 200 frames ends the wait if no second meteor comes.
    int frames = 0;
    while (!copy->ActiveSelf() && frames++ < 200) Frames(1);
    ASSERT_TRUE(copy->ActiveSelf()) << "the next cooldown takes the same copy";
    EXPECT_FALSE(watch.meteor->Landed());
    // A little below the starting height of 7.5, because the meteor may already have fallen for
    // part of a frame.
    EXPECT_GT(falling->Position().y, 6.5f) << "from its new start point";
    Seconds(1.6);
    EXPECT_EQ(DamageTaken(target), 50) << "and lands again";
    EXPECT_EQ(EffectPool::Count(SkillMeateor::kMeteorPrefab), 1u);
    // Counts by name among the level's children, which would also reveal a second meteor made
    // outside the pool.
    int meteors = 0;
    for (Transform* child : Root()->Children()) meteors += child->GetGameObject().Name() == "Meateor";
    EXPECT_EQ(meteors, 1);
    world.RemoveSystem(&watch);
}

}  // namespace skilltest
