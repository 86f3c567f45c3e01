/*
 * Simulates particles in a fixed pool whose first _count entries are the live ones. Play and
 * Update both create particles through Emit, which fills the slots just past the live range and
 * stops when the pool is full. Update emits first, then ages and moves the live particles and
 * drops the expired ones, so new particles already move in the step that creates them.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSettings& settings)
    : _settings(settings),
      _pool(static_cast<std::size_t>(std::max(settings.maxParticles, 0))),
      _rng(0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(settings.seed) * 0xD1B54A32D192ED03ull)) {}

float ParticleSystem::NextFloat() {
    // xorshift64*: quality is ample for visual spread and it keeps the type self-contained.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    std::uint64_t v = _rng * 2685821657736338717ull;
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up
    // to 1.
    return static_cast<float>(v >> 40) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomDirection() {
    const float tau = 6.28318530718f;
    Vector3 axis = math::Normalized(_settings.direction);
    if (glm::dot(axis, axis) < 0.5f) axis = {0, 1, 0};
    float cosMin = -1.0f;  // the smallest cos(angle to axis) a direction may have
    if (_settings.shape == ParticleShape::Hemisphere) cosMin = 0.0f;
    if (_settings.shape == ParticleShape::Cone) cosMin = std::cos(std::clamp(_settings.coneAngle, 0.0f, 180.0f) * math::kDeg2Rad);
    // Uniform over the spherical cap: cos(angle) uniform in [cosMin, 1].
    float c = 1.0f - NextFloat() * (1.0f - cosMin);
    float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    float phi = NextFloat() * tau;
    // A helper nearly parallel to the axis would make the cross product vanish, so X replaces Y
    // once the axis is steep.
    Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    Vector3 u = glm::normalize(glm::cross(helper, axis));
    Vector3 v = glm::cross(axis, u);
    return axis * c + (u * std::cos(phi) + v * std::sin(phi)) * s;
}

void ParticleSystem::Play() {
    _playing = _settings.looping || _settings.emissionRate > 0.0f;
    _playTime = 0.0f;
    _emitDebt = 0.0f;
    Emit(_settings.burstCount);
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() {
    _playing = false;
    _count = 0;
}

void ParticleSystem::Emit(int count) {
    int capacity = Capacity();
    for (int i = 0; i < count && _count < capacity; ++i) {
        Particle& p = _pool[static_cast<std::size_t>(_count++)];
        Vector3 dir = RandomDirection();
        p.position = _position;
        // The cube root spreads the start points evenly through the volume: half the radius holds
        // an eighth of them.
        if (_settings.emitRadius > 0.0f) p.position += RandomDirection() * (_settings.emitRadius * std::cbrt(NextFloat()));
        p.velocity = dir * math::LerpUnclamped(_settings.minSpeed, _settings.maxSpeed, NextFloat());
        p.age = 0.0f;
        // Update divides by the lifetime, so it must stay above zero.
        p.lifetime = std::max(1e-3f, math::LerpUnclamped(_settings.minLifetime, _settings.maxLifetime, NextFloat()));
        p.size = _settings.startSize;
        p.color = _settings.startColor;
    }
}

void ParticleSystem::Update(float dt) {
    if (dt <= 0.0f) return;
    if (_playing) {
        _playTime += dt;
        float emitDt = dt;
        if (!_settings.looping && _playTime >= _settings.duration) {
            // Only the part of this step that falls inside the duration still emits.
            emitDt = std::max(0.0f, dt - (_playTime - _settings.duration));
            _playing = false;
        }
        _emitDebt += _settings.emissionRate * emitDt;
        int n = static_cast<int>(_emitDebt);
        // The fraction carries over: at 30 per second and 0.016 s steps the debt runs 0.48, 0.96,
        // 1.44, which emits one and leaves 0.44. Particles that find the pool full are dropped,
        // not owed.
        _emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    // The clamp keeps strong drag or a long step from reversing the velocity.
    float damping = std::max(0.0f, 1.0f - _settings.drag * dt);
    for (int i = 0; i < _count;) {
        Particle& p = _pool[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Swap-remove keeps the live particles packed at the front of the pool.
            p = _pool[static_cast<std::size_t>(--_count)];
            // i stays put, because the particle just moved in from the end has not been stepped
            // yet.
            continue;
        }
        p.velocity = (p.velocity + _settings.gravity * dt) * damping;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        p.size = math::LerpUnclamped(_settings.startSize, _settings.endSize, t);
        p.color = Color::Lerp(_settings.startColor, _settings.endColor, t);
        ++i;
    }
}

}  // namespace engine
