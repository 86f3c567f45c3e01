#pragma once
// The game's one source of random numbers (xoshiro128**), seedable for
// reproducible headless runs. Ranges follow game-engine conventions: the integer
// range excludes its maximum, the float range includes it.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed() { return _seed; }
    static std::uint32_t NextUInt();
    // Uniform in [0, 1].
    static float Value();
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform point in the unit disc.
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();

private:
    static inline std::uint64_t _seed = 0;
    static inline std::uint32_t _s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};

}  // namespace engine
