#include "engine/render/TrailRenderer.h"

#include <cmath>

namespace engine {

TrailRenderer::TrailRenderer(const TrailSettings& settings)
    : _settings(settings), _points(static_cast<std::size_t>(std::max(settings.maxPoints, 2))) {}

const TrailRenderer::Point& TrailRenderer::At(int i) const {
    return _points[static_cast<std::size_t>((_first + i) % Capacity())];
}

int TrailRenderer::VisibleFixed() const {
    bool covered = _hasHead && _count > 0 && math::SqrDistance(At(_count - 1).position, _head.position) <= 1e-10f;
    return _count - (covered ? 1 : 0);
}

void TrailRenderer::SetPosition(const Vector3& position) {
    if (!_emitting) return;
    _head = {position, 0.0f};
    _hasHead = true;
    bool far = _count == 0 ||
               math::Distance(At(_count - 1).position, position) >= std::max(_settings.minVertexDistance, 1e-4f);
    if (!far) return;
    if (_count == Capacity()) {
        _first = (_first + 1) % Capacity();  // drop the oldest
        --_count;
    }
    _points[static_cast<std::size_t>((_first + _count) % Capacity())] = {position, 0.0f};
    ++_count;
}

void TrailRenderer::Update(float dt) {
    if (dt <= 0.0f) return;
    for (int i = 0; i < _count; ++i) _points[static_cast<std::size_t>((_first + i) % Capacity())].age += dt;
    if (!_emitting && _hasHead) _head.age += dt;
    float life = std::max(_settings.time, 1e-4f);
    while (_count > 0 && At(0).age >= life) {
        _first = (_first + 1) % Capacity();
        --_count;
    }
    if (_hasHead && _head.age >= life) _hasHead = false;
}

void TrailRenderer::Clear() {
    _first = 0;
    _count = 0;
    _hasHead = false;
}

int TrailRenderer::BuildRibbon(const Vector3& cameraPosition, EffectVertex* out, int maxVertices) const {
    int n = PointCount();
    if (n < 2 || maxVertices < 2 * n) return 0;
    float life = std::max(_settings.time, 1e-4f);
    int fixed = VisibleFixed();
    auto point = [&](int i) -> const Point& { return i < fixed ? At(i) : _head; };
    for (int i = 0; i < n; ++i) {
        const Point& p = point(i);
        // Tangent from the neighbours; the side vector is perpendicular to it and to the view.
        Vector3 tangent = math::Normalized(point(std::min(i + 1, n - 1)).position - point(std::max(i - 1, 0)).position);
        Vector3 side = math::Normalized(glm::cross(tangent, cameraPosition - p.position));
        float t = math::Clamp01(p.age / life);  // 0 at the head, 1 at the tail
        float width = math::LerpUnclamped(_settings.startWidth, _settings.endWidth, t);
        std::uint32_t color = PackColor(Color::Lerp(_settings.startColor, _settings.endColor, t));
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        out[2 * i] = {p.position - side * (0.5f * width), {0.0f, v}, color};
        out[2 * i + 1] = {p.position + side * (0.5f * width), {1.0f, v}, color};
    }
    return 2 * n;
}

}  // namespace engine
