#pragma once
// A ribbon following a moving point (GL-free): the last positions, each living `time`
// seconds, drawn as a camera-facing strip that narrows and fades from the head to the
// tail. Renderer::DrawTrail draws it. Fixed capacity, no allocation after construction.

#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <vector>

namespace engine {

struct TrailSettings {
    float time = 0.35f;  // seconds a point stays in the trail
    float startWidth = 0.4f;  // world units at the head
    float endWidth = 0.0f;    // at the tail
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float minVertexDistance = 0.1f;  // world units moved before a new point is added
    int maxPoints = 64;
    BlendMode blend = BlendMode::Alpha;
};

class TrailRenderer {
public:
    explicit TrailRenderer(const TrailSettings& settings = {});

    const TrailSettings& Settings() const { return _settings; }
    TrailSettings& MutableSettings() { return _settings; }

    // Moves the head; a point is added once the head has moved minVertexDistance.
    void SetPosition(const Vector3& position);
    // While not emitting, no points are added and the trail fades out.
    void SetEmitting(bool emitting) { _emitting = emitting; }
    bool IsEmitting() const { return _emitting; }
    void Update(float dt);
    void Clear();

    int PointCount() const { return VisibleFixed() + (_hasHead ? 1 : 0); }
    bool IsVisible() const { return PointCount() >= 2; }

    // Writes the ribbon as pairs of vertices, tail first (two per point); consecutive pairs
    // form quads. Returns the number of vertices written (0 when fewer than two points or
    // maxVertices is too small). `cameraPosition` turns the ribbon to face the viewer.
    int BuildRibbon(const Vector3& cameraPosition, EffectVertex* out, int maxVertices) const;
    int MaxRibbonVertices() const { return 2 * (Capacity() + 1); }

private:
    // A fixed point keeps the trail's clock at its birth rather than an age, so that a
    // frame's update of a trail is a step of its clock: the points are only written as
    // they are added, and read when the ribbon is built. Points whose time is up stay in
    // the ring until they are the oldest of a full one; every read skips them.
    struct Point {
        Vector3 position;
        double born;
    };
    int Capacity() const { return static_cast<int>(_points.size()); }
    const Point& At(int i) const;  // 0 = oldest kept
    float Life() const { return std::max(_settings.time, 1e-4f); }
    bool Alive(double born) const { return _time - born < Life(); }
    // Index of the oldest point still alive (_count when none is).
    int FirstAlive() const;
    // Fixed points drawn: the newest one is left out while the head sits on it.
    int VisibleFixed() const;

    TrailSettings _settings;
    double _time = 0;  // seconds of updates since the trail was made or cleared
    // The newest fixed point, also kept here, so that the head's moves read nothing of the ring.
    Vector3 _last{0, 0, 0};
    double _lastBorn = 0;
    Vector3 _head{0, 0, 0};  // the live head, where the owner is now
    float _headAge = 0;      // grows only while not emitting
    int _first = 0;
    int _count = 0;
    bool _hasHead = false;
    bool _emitting = true;
    std::vector<Point> _points;  // ring buffer of fixed points
};

}  // namespace engine
