// The skills' effects and meteors as pool items: a burst reused once it has played plays
// again as a new copy would, a copy that is going with its parent is never handed out, a
// crowd of bursts grows the item and every copy comes back, and a meteor falls again from
// the same copy.
#include "SkillScene.h"

#include "engine/graphics/Graphics.h"
#include "game/skills/SkillMeateor.h"

namespace skilltest {
namespace {

using P = PropertyType;
using S = SkillType;

constexpr Quaternion kUpright{1, 0, 0, 0};
constexpr double kPastBurst = 1.3;    // seconds: the burst's lifetime is 1.2
constexpr double kPastEffects = 1.7;  // the longest effect, the meteor's impact, lasts 1.6

// What a copy's particles were given when it played: velocity and lifetime of each, for
// every emitter. They come from the emitters' random streams, not from the place.
struct Spread {
    std::vector<Vector3> velocities;
    std::vector<float> lifetimes;
    bool operator==(const Spread&) const = default;
};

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
    return n > 0;
}

class PooledEffects : public SkillScene {
protected:
    Transform* Root() { return &level->GetTransform(); }
    GameObject* Show(ObjectName kind, const Vector3& place, Transform* parent) {
        return pool->SpawnObject(kind, place, kUpright, parent, false);
    }
    const ObjectPoolItem& Item(ObjectName kind) const {
        for (const ObjectPoolItem& item : pool->Items())
            if (item.ObjectName == kind) return item;
        throw std::logic_error("no pool item");
    }
};

}  // namespace

TEST_F(PooledEffects, ABurstReusedAfterItsLifetimePlaysAgainAtItsNewPlaceAsANewCopyWould) {
    Start();
    Resume();
    GameObject* first = Show(ObjectName::KetchupBurst, {2, 0, 3}, Root());
    GameObject* second = Show(ObjectName::KetchupBurst, {-4, 0, 1}, Root());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first) << "the first is still playing: a new copy";
    const Spread fresh = SpreadOf(*first);
    ASSERT_FALSE(fresh.velocities.empty());
    EXPECT_EQ(SpreadOf(*second), fresh) << "new copies play alike";

    Seconds(kPastBurst);
    EXPECT_FALSE(first->ActiveSelf()) << "a copy switches itself off";
    EXPECT_FALSE(second->ActiveSelf());
    const Vector3 place{10, 0, -6};
    GameObject* again = Show(ObjectName::KetchupBurst, place, Root());
    EXPECT_EQ(again, first) << "the first free copy";
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->GetTransform().Position(), place);
    EXPECT_TRUE(ParticlesAround(*again, place, 0.01f)) << "it plays at its new place";
    EXPECT_EQ(SpreadOf(*again), fresh) << "and exactly as a new copy would";
    EXPECT_EQ(Item(ObjectName::KetchupBurst).PooledObjects.size(), 2u);

    Seconds(kPastBurst);
    EXPECT_FALSE(again->ActiveSelf()) << "and ends again";
}

// The shipped data says which kinds play afresh: the skills' bursts and impacts do, the
// hammer's poof goes on from where its last play left its random spread.
TEST_F(PooledEffects, OnlyTheKindsThatRestartTheirParticlesReplayTheirFirstSpread) {
    Start();
    Resume();
    struct Case {
        ObjectName kind;
        bool replays;
    };
    const Case cases[] = {
        {ObjectName::KetchupBurst, true},
        {ObjectName::MeateorImpact, true},
        {ObjectName::MeatHammerPoof, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.kind)));
        GameObject* copy = Show(c.kind, {1, 0, 1}, Root());
        ASSERT_NE(copy, nullptr);
        const Spread first = SpreadOf(*copy);
        ASSERT_FALSE(first.velocities.empty());
        Seconds(kPastEffects);
        ASSERT_FALSE(copy->ActiveSelf());
        ASSERT_EQ(Show(c.kind, {-3, 0, 2}, Root()), copy);
        EXPECT_EQ(SpreadOf(*copy) == first, c.replays);
        Seconds(kPastEffects);
    }
}

enum class Going { ParentQueued, ParentAtOnce, CopyQueued, SceneLoaded };

struct GoingCase {
    const char* what;
    Going going;
};

// The scene load comes last: it takes the level with it.
TEST_F(PooledEffects, ACopyThatIsGoingOrGoneIsNeverHandedOut) {
    Start();
    Resume();
    const GoingCase cases[] = {
        {"its parent is destroyed at the end of the frame", Going::ParentQueued},
        {"its parent was destroyed at once", Going::ParentAtOnce},
        {"the copy itself is destroyed at the end of the frame", Going::CopyQueued},
        {"the scene was unloaded", Going::SceneLoaded},
    };
    const std::vector<Ref<GameObject>>& copies = Item(ObjectName::KetchupBurst).PooledObjects;
    for (const GoingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<GameObject> holder(GameObject::Create("Holder", Root()));
        Ref<GameObject> copy(Show(ObjectName::KetchupBurst, {1, 0, 1}, &holder->GetTransform()));
        ASSERT_TRUE(copy);
        Seconds(kPastBurst);
        ASSERT_FALSE(copy->ActiveSelf());
        ASSERT_EQ(copies.size(), 1u);
        Transform* parent = Root();
        switch (c.going) {
            case Going::ParentQueued: GameObject::Destroy(holder.Get()); break;
            case Going::ParentAtOnce: world.DestroyImmediate(holder.Get()); break;
            case Going::CopyQueued: GameObject::Destroy(copy.Get()); break;
            case Going::SceneLoaded:
                world.LoadScene();
                parent = &pool->GetTransform();  // the level went with the scene
                break;
        }
        Ref<GameObject> next(Show(ObjectName::KetchupBurst, {5, 0, 5}, parent));
        ASSERT_TRUE(next);
        EXPECT_FALSE(next == copy);
        EXPECT_EQ(next->GetTransform().Parent(), parent);
        ASSERT_EQ(copies.size(), 1u) << "replaced where it stood";
        EXPECT_TRUE(copies[0] == next);
        Frames(1);
        EXPECT_FALSE(copy) << "it went";
        ASSERT_TRUE(next) << "the copy handed out stays";
        EXPECT_TRUE(next->ActiveInHierarchy());
        if (holder) GameObject::Destroy(holder.Get());
        GameObject::Destroy(next.Get());
        Frames(1);
    }
}

// More bursts at once than the old per-prefab cap of 32: the item grows, and every copy,
// the last ones too, is switched off and kept rather than destroyed.
TEST_F(PooledEffects, ACrowdOfBurstsGrowsTheItemAndEveryCopyComesBack) {
    Start();
    Resume();
    constexpr std::size_t kCrowd = 40;
    std::vector<Ref<GameObject>> shown;
    for (std::size_t i = 0; i < kCrowd; ++i)
        shown.emplace_back(Show(ObjectName::KetchupBurst, {static_cast<float>(i), 0, 0}, Root()));
    const std::vector<Ref<GameObject>>& copies = Item(ObjectName::KetchupBurst).PooledObjects;
    ASSERT_EQ(copies.size(), kCrowd);
    for (std::size_t i = 0; i < kCrowd; ++i) {
        ASSERT_TRUE(shown[i]);
        EXPECT_TRUE(shown[i]->ActiveInHierarchy()) << "copy " << i;
    }
    Seconds(kPastBurst);
    for (std::size_t i = 0; i < kCrowd; ++i) {
        ASSERT_TRUE(shown[i]) << "copy " << i;
        EXPECT_FALSE(shown[i]->ActiveSelf()) << "copy " << i;
    }
    EXPECT_EQ(Show(ObjectName::KetchupBurst, {0, 0, 9}, Root()), shown[0].Get());
    EXPECT_EQ(copies.size(), kCrowd);
}

namespace {
// Looks at the meteor when the frame is drawn: the frames it was drawn in after landing.
struct MeteorWatch : WorldSystem {
    Ref<MeateorBehaviour> meteor;
    int drawnLanded = 0;
    void Render() override {
        if (MeateorBehaviour* m = meteor.Get(); m && m->Landed() && m->GetGameObject().ActiveInHierarchy()) ++drawnLanded;
    }
};
}  // namespace

TEST_F(PooledEffects, AMeteorIsPutAwayAfterTheFrameItLandsInAndFallsAgainFromItsNextStart) {
    SetTable(S::SkillMeateorActive, {{1, {{P::Cooldown, 2}, {P::Damage, 25}}}});
    Start();
    Resume();
    EnemyBehaviour* target = Enemy({6, 0, 0});
    MeteorWatch watch;
    world.AddSystem(&watch);
    Select(S::SkillMeateorActive);
    Frames(1);
    Transform* falling = Root()->Find("Meateor");
    ASSERT_NE(falling, nullptr) << "it falls in the level";
    GameObject* copy = &falling->GetGameObject();
    watch.meteor.Reset(copy->GetComponent<MeateorBehaviour>());
    ASSERT_TRUE(watch.meteor);
    Seconds(1.6);
    EXPECT_EQ(DamageTaken(target), 25);
    EXPECT_FALSE(copy->ActiveSelf()) << "put away";
    EXPECT_EQ(watch.drawnLanded, 1) << "drawn once where it landed";

    int frames = 0;
    while (!copy->ActiveSelf() && frames++ < 200) Frames(1);
    ASSERT_TRUE(copy->ActiveSelf()) << "the next cooldown takes the same copy";
    EXPECT_FALSE(watch.meteor->Landed());
    EXPECT_GT(falling->Position().y, 6.5f) << "from its new start point";
    Seconds(1.6);
    EXPECT_EQ(DamageTaken(target), 50) << "and lands again";
    EXPECT_EQ(Item(ObjectName::Meateor).PooledObjects.size(), 1u);
    int meteors = 0;
    for (Transform* child : Root()->Children()) meteors += child->GetGameObject().Name() == "Meateor";
    EXPECT_EQ(meteors, 1);
    world.RemoveSystem(&watch);
}

}  // namespace skilltest
