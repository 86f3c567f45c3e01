// Reading, interpolating and writing tween values: getter/setter pairs,
// Transform properties and paths.

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenEntry.h"

namespace engine::detail {

namespace {

// Samples per Catmull-Rom segment for the arc-length table; enough that the
// speed along a game path looks constant.
constexpr int kCurveSamples = 10;

// Number of lanes of a TweenValue that a kind uses. ResolveEnd touches only these, and a path
// counts as 3 because it yields a position.
int Components(ValueKind kind) {
    switch (kind) {
        case ValueKind::Float:
        case ValueKind::Int: return 1;
        case ValueKind::Vector2: return 2;
        case ValueKind::Vector3:
        case ValueKind::Euler:
        case ValueKind::Path: return 3;
        case ValueKind::Color:
        case ValueKind::Quaternion: return 4;
        case ValueKind::None: return 0;
    }
    return 0;
}

TweenValue FromVec3(const Vector3& p) { return {{p.x, p.y, p.z, 0}}; }
Vector3 ToVec3(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
TweenValue FromQuat(const Quaternion& q) { return {{q.x, q.y, q.z, q.w}}; }
// The lanes hold x, y, z, w but the constructor takes w first.
Quaternion ToQuat(const TweenValue& v) { return Quaternion(v.v[3], v.v[0], v.v[1], v.v[2]); }

bool IsVectorProperty(Property p) {
    return p == Property::Position || p == Property::LocalPosition || p == Property::LocalScale;
}

// Bit 0 of the mask is x, bit 1 y and bit 2 z, so 0b101 moves x and z. The mask has no say over
// rotations and custom values.
bool AxisIncluded(const Entry& e, int axis) {
    return !IsVectorProperty(e.property) || axis > 2 || (e.axisMask & (1u << axis)) != 0;
}

// The caller must make sure that transform is set, as it is dereferenced unchecked.
Vector3 ReadVector(const Entry& e) {
    switch (e.property) {
        case Property::Position: return e.transform->Position();
        case Property::LocalPosition: return e.transform->LocalPosition();
        case Property::LocalScale: return e.transform->LocalScale();
        default: return {};
    }
}

// Start value combined with the end parameter: absolute, or as an offset.
TweenValue ResolveEnd(const Entry& e, const TweenValue& base, const TweenValue& param, bool relative) {
    // A relative rotation is multiplied on the right, so the offset turns about the object's own
    // axes. Normalizing removes the rounding error of the product.
    if (e.value == ValueKind::Quaternion)
        return relative ? FromQuat(glm::normalize(ToQuat(base) * ToQuat(param))) : param;
    // Axes outside the mask keep the base value, so start and end agree there. Base (1, 2, 3) with
    // a relative (10, 0, 0) on x alone gives (11, 2, 3).
    TweenValue out = base;
    int n = Components(e.value);
    for (int i = 0; i < n; ++i)
        if (AxisIncluded(e, i)) out.v[i] = relative ? base.v[i] + param.v[i] : param.v[i];
    return out;
}

// Point at fraction u, from 0 to 1, between waypoints segment and segment + 1, both of which must
// exist. The curve passes through the first at u = 0 and the second at u = 1.
Vector3 PointOnSegment(const Entry& e, int segment, float u) {
    const auto& p = e.path;
    const int n = static_cast<int>(p.size());
    const Vector3& p1 = p[segment];
    const Vector3& p2 = p[segment + 1];
    if (e.pathType == PathType::Linear) return p1 + (p2 - p1) * u;
    // Uniform Catmull-Rom; the ends are extended by mirroring their neighbours.
    Vector3 p0 = segment > 0 ? p[segment - 1] : 2.0f * p1 - p2;
    // Past the last waypoint the missing neighbour is mirrored: with p1 at 0 and p2 at 4 it lies
    // at 8.
    Vector3 p3 = segment + 2 < n ? p[segment + 2] : 2.0f * p2 - p1;
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

int SamplesPerSegment(const Entry& e) { return e.pathType == PathType::Linear ? 1 : kCurveSamples; }

// Fills in the start point and the table of distances travelled up to each sample. A linear path
// (0,0,0), (3,0,0), (3,4,0) gives 0, 3, 7. It must run once per tween, since a second run would
// add the origin to relative waypoints again; valuesReady guards that.
void BuildPath(Entry& e) {
    Vector3 origin = ReadVector(e);
    e.path[0] = origin;
    if (e.relative)
        for (std::size_t i = 1; i < e.path.size(); ++i) e.path[i] += origin;
    e.pathLengths.clear();
    e.pathLengths.push_back(0);
    const int segments = static_cast<int>(e.path.size()) - 1;
    const int samples = SamplesPerSegment(e);
    Vector3 previous = origin;
    float total = 0;
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= samples; ++k) {
            Vector3 point = PointOnSegment(e, s, static_cast<float>(k) / samples);
            total += glm::length(point - previous);
            e.pathLengths.push_back(total);
            previous = point;
        }
    }
}

// Maps progress to distance, so that speed does not depend on waypoint spacing. With lengths 0, 3,
// 7 and progress 0.5 the distance is 3.5: it falls between 3 and 7, frac is 0.125, and the point
// lies an eighth along the second segment.
Vector3 EvaluatePath(const Entry& e, float progress) {
    if (e.path.size() < 2) return e.path.empty() ? Vector3{} : e.path[0];
    // Overshooting curves stop at the ends of the path.
    if (progress <= 0) return e.path.front();
    const float total = e.pathLengths.back();
    // A total of 0 means that the samples all coincide, so there is no distance to divide up.
    if (progress >= 1 || total <= 0) return e.path.back();
    const float distance = progress * total;
    auto it = std::upper_bound(e.pathLengths.begin(), e.pathLengths.end(), distance);
    auto index = static_cast<int>(it - e.pathLengths.begin());
    // Rounding can bring the distance up to the total, where upper_bound returns the end; the
    // clamp keeps both index - 1 and index inside the table.
    index = std::clamp(index, 1, static_cast<int>(e.pathLengths.size()) - 1);
    float l0 = e.pathLengths[index - 1];
    float l1 = e.pathLengths[index];
    float frac = l1 > l0 ? (distance - l0) / (l1 - l0) : 0.0f;
    const int samples = SamplesPerSegment(e);
    const int sample = index - 1;
    // The sample number splits into segment and position within it: on a curve with 10 samples,
    // sample 23 is segment 2 with u = (3 + frac) / 10.
    return PointOnSegment(e, sample / samples, (static_cast<float>(sample % samples) + frac) / samples);
}

}  // namespace

TweenValue ReadValue(const Entry& e) {
    TweenValue out;
    if (e.property == Property::Custom) {
        if (auto* a = std::get_if<Accessor<float>>(&e.accessor)) {
            out.v[0] = a->get();
        } else if (auto* ai = std::get_if<Accessor<int>>(&e.accessor)) {
            // Integers travel through a float lane, which holds whole numbers exactly up to
            // 16,777,216.
            out.v[0] = static_cast<float>(ai->get());
        } else if (auto* a2 = std::get_if<Accessor<Vector2>>(&e.accessor)) {
            Vector2 v = a2->get();
            out.v[0] = v.x;
            out.v[1] = v.y;
        } else if (auto* a3 = std::get_if<Accessor<Vector3>>(&e.accessor)) {
            out = FromVec3(a3->get());
        } else if (auto* ac = std::get_if<Accessor<Color>>(&e.accessor)) {
            Color c = ac->get();
            out = {{c.r, c.g, c.b, c.a}};
        }
        return out;
    }
    if (!e.transform) return out;
    switch (e.property) {
        case Property::Rotation:
        case Property::LocalRotation: {
            Quaternion q = e.property == Property::Rotation ? e.transform->Rotation() : e.transform->LocalRotation();
            // Euler tweens blend the three angles separately, while quaternion tweens keep the
            // rotation whole for slerp.
            return e.value == ValueKind::Euler ? FromVec3(math::EulerAngles(q)) : FromQuat(q);
        }
        default: return FromVec3(ReadVector(e));
    }
}

void WriteValue(Entry& e, const TweenValue& v) {
    if (e.property == Property::Custom) {
        if (auto* a = std::get_if<Accessor<float>>(&e.accessor)) {
            a->set(v.v[0]);
        } else if (auto* ai = std::get_if<Accessor<int>>(&e.accessor)) {
            // Rounds to the nearest integer, because a plain cast would cut 2.7 down to 2.
            ai->set(static_cast<int>(std::lround(v.v[0])));
        } else if (auto* a2 = std::get_if<Accessor<Vector2>>(&e.accessor)) {
            a2->set(Vector2{v.v[0], v.v[1]});
        } else if (auto* a3 = std::get_if<Accessor<Vector3>>(&e.accessor)) {
            a3->set(ToVec3(v));
        } else if (auto* ac = std::get_if<Accessor<Color>>(&e.accessor)) {
            ac->set(Color{v.v[0], v.v[1], v.v[2], v.v[3]});
        }
        return;
    }
    if (!e.transform) return;
    Transform& t = *e.transform;
    switch (e.property) {
        case Property::Rotation:
        case Property::LocalRotation: {
            // Blended quaternions can drift from unit length, so they are normalized before being
            // set.
            Quaternion q = e.value == ValueKind::Euler ? math::Euler(ToVec3(v)) : glm::normalize(ToQuat(v));
            if (e.property == Property::Rotation)
                t.SetRotation(q);
            else
                t.SetLocalRotation(q);
            return;
        }
        default: break;
    }
    Vector3 p = ToVec3(v);
    if (e.axisMask != 0b111) {
        // Single-axis tweens leave the other axes to whoever else moves them.
        Vector3 present = ReadVector(e);
        for (int axis = 0; axis < 3; ++axis)
            if (!(e.axisMask & (1u << axis))) p[axis] = present[axis];
    }
    switch (e.property) {
        case Property::Position: t.SetPosition(p); break;
        case Property::LocalPosition: t.SetLocalPosition(p); break;
        case Property::LocalScale: t.SetLocalScale(p); break;
        default: break;
    }
}

void PrepareValues(Entry& e) {
    // Values are captured once. PrepareFrom sets the same flag, so the ends it swapped are not
    // read over when the tween starts.
    if (e.valuesReady) return;
    e.valuesReady = true;
    if (e.value == ValueKind::None) return;
    if (e.value == ValueKind::Path) {
        BuildPath(e);
        return;
    }
    e.start = ReadValue(e);
    e.end = ResolveEnd(e, e.start, e.endParam, e.relative);
}

// Turns the tween around: the end parameter becomes the start and the present value the end. With
// a present value of 5 and a parameter of 2 it runs from 2 to 5, or from 7 to 5 when relative. The
// start value is written at once, so it shows before the first update.
void PrepareFrom(Entry& e, bool relative) {
    if (e.value == ValueKind::None || e.value == ValueKind::Path || e.valuesReady) return;
    TweenValue present = ReadValue(e);
    e.start = ResolveEnd(e, present, e.endParam, relative || e.relative);
    e.end = present;
    e.valuesReady = true;
    // Rounding is done on a copy, so that e.start keeps its exact value for the blend.
    TweenValue shown = e.start;
    if (e.snapping && e.value != ValueKind::Quaternion)
        for (float& c : shown.v) c = std::round(c);
    WriteValue(e, shown);
}

// Both ends are returned as exact 0 and 1 without calling the ease, which is what the equality
// tests in ApplyProgress rely on. In between, a curve may overshoot that range.
float EaseProgress(const Entry& e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return e.customEase ? e.customEase(t) : EvaluateEase(e.ease, t, e.overshoot);
}

void ApplyProgress(Entry& e) {
    if (e.value == ValueKind::None) return;
    int loop = e.completedLoops;
    float local = e.loopPos;
    // Once all loops are done, the value shown is the end of the last loop, not the start of
    // another: 3 completed loops of 3 give loop 2 at full duration.
    if (e.Finite() && e.completedLoops >= e.loops) {
        loop = std::max(e.loops - 1, 0);
        local = e.duration;
    }
    float t = e.duration > 0 ? std::min(local / e.duration, 1.0f) : 1.0f;
    // Odd loops run backwards, so a quarter of the way into the second loop gives 0.75, and a Yoyo
    // of two loops ends on its start value. Flipping before easing makes the way back retrace the
    // same curve.
    if (e.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    const float p = EaseProgress(e, t);
    // Each finished loop shifts the value by the whole distance from start to end: from 0 to 10,
    // halfway through loop 2, k is 2.5 and the value 25. Paths shift by the offset between their
    // first and last points; quaternions ignore the count.
    const int increments = e.loopType == LoopType::Incremental ? loop : 0;

    TweenValue out;
    if (e.value == ValueKind::Path) {
        Vector3 position = EvaluatePath(e, p);
        if (increments && !e.path.empty()) position += (e.path.back() - e.path.front()) * static_cast<float>(increments);
        out = FromVec3(position);
    } else if (e.value == ValueKind::Quaternion) {
        out = p == 1 ? e.end : p == 0 ? e.start : FromQuat(glm::slerp(ToQuat(e.start), ToQuat(e.end), p));
    } else {
        // The exact end points, so a finished tween lands on its end value. All four lanes
        // at once (a value's unused ones hold zeros at both ends): the value is stored in one
        // piece, which the setter's wider reads of it can take from the store at once, where
        // a lane-by-lane store would keep them waiting until it reached the cache.
        const bool atEnd = increments == 0 && p == 1;
        const bool atStart = increments == 0 && p == 0;
        const float k = p + static_cast<float>(increments);
        if (atEnd)
            out = e.end;
        else if (atStart)
            out = e.start;
        else
            for (int i = 0; i < 4; ++i) out.v[i] = e.start.v[i] + (e.end.v[i] - e.start.v[i]) * k;
    }
    // Snapping rounds each lane to a whole number; quaternions are exempt because rounded
    // components would no longer describe the rotation.
    if (e.snapping && e.value != ValueKind::Quaternion)
        for (float& c : out.v) c = std::round(c);
    WriteValue(e, out);
}

}  // namespace engine::detail
