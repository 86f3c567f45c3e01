/*
 * Keeps recent positions in a ring and turns the live ones, plus a moving head, into a
 * camera-facing strip. SetPosition moves the head and, after enough travel, appends a point
 * stamped with _time; Update advances that clock and ages the head while emission is off.
 * BuildRibbon changes nothing: it skips expired points and writes the vertices. Birth times never
 * decrease along the ring, so expired points sit at its front, which FirstAlive relies on.
 */
#include "engine/render/TrailRenderer.h"

#include <cmath>

namespace engine {

TrailRenderer::TrailRenderer(const TrailSettings& settings)
    : _settings(settings), _points(static_cast<std::size_t>(std::max(settings.maxPoints, 2))) {}

const TrailRenderer::Point& TrailRenderer::At(int i) const {
    return _points[static_cast<std::size_t>((_first + i) % Capacity())];
}

int TrailRenderer::FirstAlive() const {
    // The newest point decides for the whole ring: points are born in order.
    if (_count == 0 || !Alive(_lastBorn)) return _count;
    // Needs no bound: the newest point was just found alive, so the search stops there at the
    // latest.
    int i = 0;
    while (!Alive(At(i).born)) ++i;
    return i;
}

int TrailRenderer::VisibleFixed() const {
    const int alive = _count - FirstAlive();
    // Right after a point is added it coincides with the head. Drawing both would give the head's
    // end a zero tangent, and so no side direction.
    bool covered = _hasHead && alive > 0 && math::SqrDistance(_last, _head) <= 1e-10f;
    return alive - (covered ? 1 : 0);
}

void TrailRenderer::SetPosition(const Vector3& position) {
    if (!_emitting) return;
    _head = position;
    _headAge = 0;
    _hasHead = true;
    // A first point, or the first after the others have expired, is added whatever the distance.
    bool far = _count == 0 || !Alive(_lastBorn) ||
               math::Distance(_last, position) >= std::max(_settings.minVertexDistance, 1e-4f);
    if (!far) return;
    // A full ring drops its oldest point, alive or not: the dead ones are the oldest.
    if (_count == Capacity()) {
        _first = (_first + 1) % Capacity();
        --_count;
    }
    _points[static_cast<std::size_t>((_first + _count) % Capacity())] = {position, _time};
    ++_count;
    _last = position;
    _lastBorn = _time;
}

void TrailRenderer::Update(float dt) {
    if (dt <= 0.0f) return;
    _time += dt;
    if (!_hasHead) return;
    if (!_emitting) _headAge += dt;
    if (_headAge >= Life()) _hasHead = false;
}

void TrailRenderer::Clear() {
    _first = 0;
    _count = 0;
    _hasHead = false;
    // Rewinding the clock is valid only because the ring is emptied with it; older stamps would
    // lie in the future and outlive their time.
    _time = 0;
}

int TrailRenderer::BuildRibbon(const Vector3& cameraPosition, EffectVertex* out, int maxVertices) const {
    int n = PointCount();
    if (n < 2 || maxVertices < 2 * n) return 0;
    const float life = Life();
    const int first = FirstAlive();
    const int fixed = VisibleFixed();
    auto position = [&](int i) -> const Vector3& { return i < fixed ? At(first + i).position : _head; };
    for (int i = 0; i < n; ++i) {
        const Vector3& p = position(i);
        const float age = i < fixed ? static_cast<float>(_time - At(first + i).born) : _headAge;
        // Tangent from the neighbours; the side vector is perpendicular to it and to the view.
        Vector3 tangent = math::Normalized(position(std::min(i + 1, n - 1)) - position(std::max(i - 1, 0)));
        Vector3 side = math::Normalized(glm::cross(tangent, cameraPosition - p));
        float t = math::Clamp01(age / life);  // 0 at the head, 1 at the tail
        float width = math::LerpUnclamped(_settings.startWidth, _settings.endWidth, t);
        std::uint32_t color = PackColor(Color::Lerp(_settings.startColor, _settings.endColor, t));
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        out[2 * i] = {p - side * (0.5f * width), {0.0f, v}, color};
        out[2 * i + 1] = {p + side * (0.5f * width), {1.0f, v}, color};
    }
    return 2 * n;
}

}  // namespace engine
