/*
 * Runs tweens on the position, scale, rotation and path of a Transform, and checks how tweens end
 * when their target is destroyed or addressed by a by-target call. A test creates objects in the
 * fixture's World, starts tweens, steps frames of 1/8 s and reads the transform back, so Step(8)
 * covers a one-second tween and Step(4) lands halfway. Values on the way are mostly compared
 * within a tolerance, while several end values must match exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class TransformTweenTest : public TweenFixture {};

// Compares axis by axis, so a failure tells which component is off. The tolerance is absolute;
// callers widen it for Euler angles and curved paths.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Holds a value that a tween drives, to show that a destroyed component stops its tween.
class Gauge : public Component {
public:
    float fill = 0;
};

}  // namespace

TEST_F(TransformTweenTest, MoveScaleAndLocalMove) {
    auto* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    auto* child = GameObject::Create("child", &parent->GetTransform());
    Transform& t = child->GetTransform();

    // Both tweens run on one transform at once. Halfway, z goes from 0 to 2 and the scale from 1
    // to 2, while the parent's x of 10 shows up in the world position only.
    DOLocalMove(t, {0, 0, 4}, 1).SetEase(Ease::Linear);
    DOScale(t, 3.0f, 1).SetEase(Ease::Linear);
    Step(4);
    ExpectNear(t.LocalPosition(), {0, 0, 2});
    ExpectNear(t.Position(), {10, 0, 2});
    ExpectNear(t.LocalScale(), {2, 2, 2});
    Step(4);
    EXPECT_EQ(t.LocalPosition(), (Vector3{0, 0, 4}));
    EXPECT_EQ(t.LocalScale(), (Vector3{3, 3, 3}));

    // This one works in world space: it starts at (10, 0, 4), so halfway is (5, 0, 2). The parent
    // stays at x = 10, hence the final local x of -10.
    DOMove(t, {0, 0, 0}, 1).SetEase(Ease::Linear);
    Step(4);
    ExpectNear(t.Position(), {5, 0, 2});
    Step(4);
    ExpectNear(t.Position(), {0, 0, 0});
    ExpectNear(t.LocalPosition(), {-10, 0, 0});
}

TEST_F(TransformTweenTest, SingleAxisMovesLeaveTheOtherAxesFree) {
    Transform& t = GameObject::Create("bar")->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    // Relative adds -300 to the starting x of 1, which gives the end -299. OutBack produces
    // fractional values on the way, which snapping has to round.
    DOLocalMoveX(t, -300, 1).SetRelative().SetEase(Ease::OutBack).SetSnapping();
    // The object has no parent, so world y is also local y: halfway from 2 to 10 is 6. Both moves
    // share the transform, and each may write its own axis only; z has to stay 3.
    DOMoveY(t, 10, 1).SetEase(Ease::Linear);
    Step(4);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 6);
    EXPECT_EQ(t.LocalPosition().z, 3);
    EXPECT_EQ(t.LocalPosition().x, std::round(t.LocalPosition().x)) << "snapped to whole units";
    Step(4);
    EXPECT_EQ(t.LocalPosition(), (Vector3{-299, 10, 3}));
}

TEST_F(TransformTweenTest, Rotations) {
    Transform& t = GameObject::Create("spinner")->GetTransform();
    DOLocalRotate(t, {0, 90, 0}, 1).SetEase(Ease::Linear);
    Step(4);
    ExpectNear(t.LocalEulerAngles(), {0, 45, 0}, 1e-3f);
    Step(4);
    ExpectNear(t.LocalEulerAngles(), {0, 90, 0}, 1e-3f);

    // Beyond 360: a full turn about the view axis, forever.
    Transform& rays = GameObject::Create("rays")->GetTransform();
    // One turn takes 4 s, or 32 frames, so 16 frames give 180 degrees and 8 more give 270. An end
    // of 360 is the same orientation as the start, so the rotate mode must keep the full turn.
    Tween spin = DOLocalRotate(rays, {0, 0, 360}, 4, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    Step(16);
    ExpectNear(rays.LocalEulerAngles(), {0, 0, 180}, 1e-3f);
    Step(8);
    ExpectNear(rays.LocalEulerAngles(), {0, 0, 270}, 1e-3f);
    EXPECT_TRUE(spin.IsPlaying());

    // The shortest way: from +5 to -5 degrees passes through 0.
    Transform& bar = GameObject::Create("shake")->GetTransform();
    bar.SetLocalEulerAngles({0, 0, 5});
    DOLocalRotate(bar, {0, 0, -5}, 1).SetEase(Ease::Linear);
    Step(4);
    // The angle may read as just above 0 or just below 360, so the difference is compared instead
    // of the raw value.
    EXPECT_NEAR(math::DeltaAngle(0, bar.LocalEulerAngles().z), 0, 1e-3f);

    Transform& world = GameObject::Create("world")->GetTransform();
    DORotateQuaternion(world, math::Euler(90, 0, 0), 1).SetEase(Ease::Linear);
    // All 8 frames run at once, so only the final orientation is checked here, not the way to it.
    Step(8);
    ExpectNear(world.EulerAngles(), {90, 0, 0}, 1e-2f);
}

TEST_F(TransformTweenTest, PathsMoveAtConstantSpeedThroughTheirPoints) {
    Transform& t = GameObject::Create("walker")->GetTransform();
    const std::vector<Vector3> points{{1, 0, 0}, {1, 0, 1}};
    // The path begins at the current position, the origin, giving two segments of length 1. At
    // constant speed 2 frames cover a quarter of the total length 2, so x is 0.5, and frame 4
    // stands on the corner.
    DOPath(t, points, 1).SetEase(Ease::Linear);
    Step(2);
    ExpectNear(t.Position(), {0.5f, 0, 0});
    Step(2);
    ExpectNear(t.Position(), {1, 0, 0});
    Step(2);
    ExpectNear(t.Position(), {1, 0, 0.5f});
    Step(2);
    EXPECT_EQ(t.Position(), (Vector3{1, 0, 1}));

    // A curved path passes through its middle point at half time (it is symmetric).
    Transform& c = GameObject::Create("curve")->GetTransform();
    const std::vector<Vector3> arc{{1, 0, 1}, {2, 0, 0}};
    DOPath(c, arc, 1, PathType::CatmullRom).SetEase(Ease::Linear);
    Step(4);
    // The middle of the curve is matched within 0.02 only, but the end below must be exact.
    ExpectNear(c.Position(), {1, 0, 1}, 0.02f);
    Step(4);
    EXPECT_EQ(c.Position(), (Vector3{2, 0, 0}));

    // A relative local path is offset by the start position.
    auto* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({0, 5, 0});
    Transform& local = GameObject::Create("local", &parent->GetTransform())->GetTransform();
    local.SetLocalPosition({3, 0, 0});
    const std::vector<Vector3> offsets{{0, 0, 2}};
    // The offset (0, 0, 2) is added to the local start (3, 0, 0). The parent's y of 5 enters the
    // world position alone.
    DOLocalPath(local, offsets, 1).SetRelative().SetEase(Ease::Linear);
    Step(8);
    ExpectNear(local.LocalPosition(), {3, 0, 2});
    ExpectNear(local.Position(), {3, 5, 2});
}

TEST_F(TransformTweenTest, ADestroyedTargetStopsItsTweenQuietly) {
    auto* object = GameObject::Create("pickup");
    int callbacks = 0;
    // One counter serves all three callbacks, so an unexpected OnComplete or OnKill would show up
    // as well as an extra update.
    Tween move = DOMove(object->GetTransform(), {0, 10, 0}, 1)
                     .OnUpdate([&] { ++callbacks; })
                     .OnComplete([&] { ++callbacks; })
                     .OnKill([&] { ++callbacks; });
    Step(2);
    EXPECT_EQ(callbacks, 2);
    GameObject::Destroy(object);
    Step(1);  // destruction happens at the end of this frame, after the tweens
    EXPECT_EQ(callbacks, 3);
    // The first tween pass after the destruction finds the target gone and ends the tween without
    // even OnKill.
    Step(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(callbacks, 3) << "no callback runs for a dead target";

    // A component property tween, and a linked value tween, end with their component.
    auto* holder = GameObject::Create("bar");
    auto* gauge = holder->AddComponent<Gauge>();
    // The getters and setters hold a raw pointer, so neither tween may call them once the
    // component is gone. The first tween gets the component as its target argument, the second
    // knows it only through SetLink.
    Tween fill = Tweens::To(*gauge, [gauge] { return gauge->fill; }, [gauge](float v) { gauge->fill = v; }, 1.0f, 1);
    Tween linked = Tweens::To([gauge] { return gauge->fill; }, [gauge](float v) { gauge->fill = v; }, 1.0f, 1)
                       .SetLink(gauge);
    EXPECT_TRUE(Tweens::IsTweening(gauge));
    Step(1);
    Component::Destroy(gauge);
    Step(2);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(gauge));

    // Inside a sequence the dead child is skipped and the rest plays on.
    auto* doomed = GameObject::Create("doomed");
    float x = 0;
    bool ended = false;
    // The move would last 0.5 s and the joined tween 1 s. One frame before the destruction and
    // eight after it make nine, enough for the full second to play out.
    Sequence seq = Tweens::CreateSequence()
                       .Append(DOMove(doomed->GetTransform(), {1, 0, 0}, 0.5f))
                       .Join(Linear(x, 1, 1))
                       .OnComplete([&] { ended = true; });
    Step(1);
    GameObject::Destroy(doomed);
    Step(8);
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TransformTweenTest, KillByTarget) {
    Transform& t = GameObject::Create("image")->GetTransform();
    Transform& other = GameObject::Create("other")->GetTransform();
    int completed = 0;
    DOScale(t, 2.0f, 1).OnComplete([&] { ++completed; });
    DOLocalMove(t, {0, 1, 0}, 1).OnComplete([&] { ++completed; });
    Tween untouched = DOScale(other, 2.0f, 1);
    Step(2);
    EXPECT_TRUE(Tweens::IsTweening(&t));

    // Only 2 of 8 frames have run, so the exact end values below come from the completion jump.
    // The result counts the tweens of this target; the one on the other transform keeps playing.
    EXPECT_EQ(Tweens::Kill(&t, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(t.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(t.LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_FALSE(Tweens::IsTweening(&t));
    EXPECT_TRUE(untouched.IsPlaying());

    // Completion callbacks that start a new tween on the same target keep it.
    DOScale(t, 1.0f, 1).OnComplete([&] { DOScale(t, 5.0f, 1); });
    // The count covers the tween that existed at the call. The one its callback starts, towards
    // scale 5, must survive.
    EXPECT_EQ(Tweens::Kill(&t, true), 1);
    EXPECT_TRUE(Tweens::IsTweening(&t));

    EXPECT_EQ(Tweens::Pause(&other), 1);
    EXPECT_FALSE(untouched.IsPlaying());
    EXPECT_EQ(Tweens::Play(&other), 1);
    // Completing jumps to scale 2 and auto-kill then removes the tween, so KillAll below finds
    // just the tween left on the first transform.
    EXPECT_EQ(Tweens::Complete(&other), 1);
    EXPECT_EQ(other.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(Tweens::IsTweening(&t));
}
