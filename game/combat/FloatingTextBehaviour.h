#pragma once
// The floating damage or healing number on the pooled DamageText object. The caller
// spawns it, writes its text and colour; once active it rises half a unit and fades
// out over one second, then returns itself to the pool.
//
// A number faces the main camera's way from the moment it is enabled. Hundreds are up
// at once in a big fight and the camera hardly ever turns, so the numbers have no hook
// of their own each step: one watcher per world keeps the list of the live ones and
// turns them all only when the camera's rotation has changed (or a camera appeared
// after some of them).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class WorldText;
class GameObject;
class Transform;
}  // namespace engine

namespace chef {

class FloatingTextBehaviour : public engine::Component {
public:
    static constexpr float kLifetime = 1.0f;  // seconds of game time for the rise and the fade
    static constexpr float kRise = 0.5f;      // world units

    engine::WorldText* Text() const { return _floatingText; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class FloatingTextFacing;
    // Turns the number to look along `forward` (the camera's view direction).
    void Face(const engine::Vector3& forward);

    engine::WorldText* _floatingText = nullptr;
    int _liveIndex = -1;  // in the watcher's list while enabled
};

// The colour of a damage number by the damage's size: colors[4] above 25, [3] above
// 20, [2] above 15, [1] above 10, otherwise colors[0].
engine::Color DamageTextColor(int damage, const std::array<engine::Color, 5>& colors);

// The DamageText prefab: a world text with this behaviour. Registered with
// engine::Resources under kDamageTextPrefab by RegisterDamageTextPrefab().
constexpr const char* kDamageTextPrefab = "Pool/DamageText";
engine::GameObject* BuildDamageText(engine::Transform* parent);
void RegisterDamageTextPrefab();

}  // namespace chef
