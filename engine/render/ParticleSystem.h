#pragma once
// A pooled CPU particle system (GL-free). The pool is sized once at construction, so
// emitting, simulating and drawing never allocate. The renderer draws the particles with
// Renderer::DrawParticles as camera-facing soft quads or as small lit meshes.

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleShape : std::uint8_t {
    Sphere,      // directions spread over the whole sphere
    Hemisphere,  // over the half sphere around `direction`
    Cone,        // within coneAngle degrees of `direction`
};

enum class ParticleLook : std::uint8_t {
    SoftQuad,   // camera-facing quad with a soft round edge (sparks, smoke, glows)
    Sphere,     // small lit sphere (droplets, crumbs)
    Cube,       // small lit box (chunks)
};

struct ParticleSettings {
    int maxParticles = 256;
    bool looping = false;        // continuous emission while playing
    float emissionRate = 0.0f;   // particles per second while playing
    int burstCount = 20;         // emitted at once by Play()
    float duration = 1.0f;       // seconds of emission for a non-looping system
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);  // colour at the end of a particle's life
    float startSize = 0.3f;      // world units
    float endSize = 0.1f;
    float minLifetime = 0.5f, maxLifetime = 1.0f;  // seconds
    float minSpeed = 2.0f, maxSpeed = 5.0f;        // world units per second
    Vector3 gravity = {0, -9.81f, 0};              // world units per second squared
    float drag = 0.0f;                             // fraction of velocity lost per second
    ParticleShape shape = ParticleShape::Sphere;
    Vector3 direction = {0, 1, 0};
    float coneAngle = 25.0f;  // degrees
    float emitRadius = 0.0f;  // particles start within this distance of the emitter
    ParticleLook look = ParticleLook::SoftQuad;
    BlendMode blend = BlendMode::Additive;
    std::uint32_t seed = 1;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
    Color color;
};

class ParticleSystem {
public:
    explicit ParticleSystem(const ParticleSettings& settings = {});

    const ParticleSettings& Settings() const { return _settings; }
    // Settings may change between frames; a larger maxParticles is ignored (the pool keeps
    // its size).
    ParticleSettings& MutableSettings() { return _settings; }

    void SetPosition(const Vector3& position) { _position = position; }
    const Vector3& Position() const { return _position; }

    // Emits the burst and starts continuous emission (when the rate is above zero).
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every particle and stops emitting.
    void Clear();
    // Emits `count` particles now (fewer when the pool is full).
    void Emit(int count);
    void Update(float dt);

    bool IsPlaying() const { return _playing; }
    // Playing or with particles still alive: the owner may release it once this is false.
    bool IsAlive() const { return _playing || _count > 0; }
    int Count() const { return _count; }
    int Capacity() const { return static_cast<int>(_pool.size()); }
    // The live particles, valid until the next Update/Emit/Clear.
    const Particle* Particles() const { return _pool.data(); }

private:
    float NextFloat();  // [0, 1)
    Vector3 RandomDirection();

    ParticleSettings _settings;
    std::vector<Particle> _pool;
    int _count = 0;
    Vector3 _position{0, 0, 0};
    bool _playing = false;
    float _playTime = 0.0f;
    float _emitDebt = 0.0f;  // fractional particles owed by continuous emission
    std::uint64_t _rng;
};

}  // namespace engine
