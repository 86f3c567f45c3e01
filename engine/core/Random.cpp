/*
 * Draws the engine's random numbers from one shared static state. InitState spreads a 64-bit seed
 * over the four state words, NextUInt advances them, and the other draws scale its output. They
 * all move the same sequence along, so adding, dropping or reordering calls changes the later
 * results for a given seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::InitState(std::uint64_t seed) {
    _seed = seed;
    std::uint64_t x = seed;
    for (auto& s : _s) s = static_cast<std::uint32_t>(SplitMix(x) >> 32);
    // An all-zero state would yield zero forever, so one word is forced nonzero.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

static inline std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply and shift map the draw without a division: span 10 and draw 0x80000000 give min +
    // 5.
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 6.2831853f);
    // The square root evens out the density, since area grows with the squared radius.
    float r = std::sqrt(Value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

}  // namespace engine
