#pragma once
// Internal: the pooled record behind a tween handle. Only the tween library
// includes this header.

#include <cstdint>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::detail {

inline constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();

enum class EntryKind : std::uint8_t { Free, Tweener, Sequence };

// What the interpolated numbers mean.
enum class ValueKind : std::uint8_t {
    None,        // a delayed call: time only
    Float, Int, Vector2, Vector3, Color,
    Quaternion,  // slerped rotation (xyzw)
    Euler,       // Euler angles in degrees, applied as a rotation
    Path,        // progress along `path`
};

// Where the value goes: a getter/setter pair, or a Transform property.
enum class Property : std::uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

template <class T>
struct Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
};
using AccessorVariant = std::variant<std::monostate, Accessor<float>, Accessor<int>, Accessor<Vector2>,
                                     Accessor<Vector3>, Accessor<Color>>;

struct SequenceChild {
    std::uint32_t entry = kNoEntry;  // kNoEntry: a callback
    float start = 0;                 // seconds from the start of the timeline
    std::function<void()> callback;
};

// Laid out for the frame update, which visits every playing tween: what it reads of a
// plain tweener fills the first three cache lines of the record (state, timing and the
// ease; the link, the target and the values; the update callback), the setter of a
// custom value the fourth, and records start on a line.
struct alignas(64) Entry {
    EntryKind kind = EntryKind::Free;
    ValueKind value = ValueKind::None;
    Property property = Property::Custom;
    std::uint8_t axisMask = 0b111;  // position tweens that move one axis leave the others alone
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    PathType pathType = PathType::Linear;

    // Flags in bits, which leaves the first line room for the ease function.
    bool playing : 1 = true;
    bool started : 1 = false;      // OnStart ran, start values read
    bool valuesReady : 1 = false;  // start/end known (From() reads them early)
    bool complete : 1 = false;
    bool killed : 1 = false;
    bool autoKill : 1 = true;
    bool relative : 1 = false;
    bool snapping : 1 = false;
    bool linked : 1 = false;

    std::uint32_t epoch = 0;  // bumped by every seek, so an outer seek notices a callback re-seeked
    std::uint32_t parent = kNoEntry;  // owning sequence
    int loops = 1;  // -1: forever
    int completedLoops = 0;
    float duration = 0;  // one loop (a sequence: its timeline)
    float delay = 0;
    float delayElapsed = 0;
    float loopPos = 0;  // seconds into the current loop
    float timeScale = 1;
    float overshoot = kDefaultOvershoot;
    EaseFunction customEase = nullptr;

    Ref<Object> link;
    Transform* transform = nullptr;  // valid while `link` (its GameObject) lives
    TweenValue start;
    TweenValue end;

    std::function<void()> onUpdate;
    std::uint32_t self = kNoEntry;  // own pool index
    std::uint32_t generation = 0;
    AccessorVariant accessor;

    TweenValue endParam;  // as given: absolute, or an offset when relative
    // Set through TweenSystem::SetTarget, which files the entry by target so that
    // operations by target do not walk every tween.
    const void* target = nullptr;
    std::uint32_t targetPrev = kNoEntry, targetNext = kNoEntry;  // same bucket of the target index

    // Paths: the points (the start position first) and cumulative lengths of the
    // sampled curve, so progress moves at a constant speed.
    std::vector<Vector3> path;
    std::vector<float> pathLengths;

    // Sequences: children sorted by start time, insertion order among equals.
    std::vector<SequenceChild> children;
    float lastStart = 0;
    double playhead = -1;  // timeline position reached; -1 before the first update of a loop

    std::function<void()> onStart, onStepComplete, onComplete, onKill;

    bool IsLive() const { return kind != EntryKind::Free && !killed; }
    bool Finite() const { return loops >= 0; }
    // Seconds of all loops (delay excluded); only meaningful when finite.
    double TotalDuration() const { return static_cast<double>(duration) * loops; }
    double Position() const { return static_cast<double>(duration) * completedLoops + loopPos; }
};

// Values (TweenValues.cpp).
// Reads the present value of the target (for start values and single-axis writes).
TweenValue ReadValue(const Entry& e);
void WriteValue(Entry& e, const TweenValue& value);
// Start and end from the target's present value, unless From() already set them.
void PrepareValues(Entry& e);
// From(): the present value becomes the end, `endParam` the start, applied at once.
void PrepareFrom(Entry& e, bool relative);
// Applies the value for the entry's loop and position.
void ApplyProgress(Entry& e);
float EaseProgress(const Entry& e, float t);

}  // namespace engine::detail
