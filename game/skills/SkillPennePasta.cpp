/*
 * Lays out a ring of pasta pieces around the skill object and spins the ring as a whole. A
 * level-up or a relevant stat change leads to SetCurrentValues, which reads the current speed,
 * radius and count, creates missing pieces and parents them to the skill. Update then turns only
 * that parent, and a piece's trigger passes the touched enemy back to the skill for the hit.
 */
#include "game/skills/SkillPennePasta.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/PlayerBehaviour.h"

namespace chef {

using namespace engine;

int RingSize(float projectileCount) { return std::max(1, static_cast<int>(projectileCount)); }

// The remainder of the whole-degree step ends up in one gap: 7 pieces step by 51 degrees and end
// at 357, so the gap back to the first is 54.
std::vector<int> RingAngles(float projectileCount) {
    const int n = RingSize(projectileCount);
    std::vector<int> angles;
    angles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) angles.push_back(RingAngle(i, n));
    return angles;
}

void SkillPennePasta::OnSkillUpgraded(SkillType, int) { SetCurrentValues(); }

void SkillPennePasta::OnStatChanged(PropertyType type) {
    if (!SkillActivated()) return;
    if (type == PropertyType::EffectRadius || type == PropertyType::ProjectileCount || type == PropertyType::ProjectileSpeed)
        SetCurrentValues();
}

void SkillPennePasta::SetCurrentValues() {
    if (!_pastaPlacer) return;
    _currentRotateSpeed = GetCurrentValue(PropertyType::ProjectileSpeed, false);
    _effectRadius = GetCurrentValue(PropertyType::EffectRadius, false);
    const std::vector<int> angles = RingAngles(GetCurrentValue(PropertyType::ProjectileCount, false));
    PlayerBehaviour* hero = Player();
    const Vector3 heroPosition = hero ? hero->GetTransform().Position() : GetTransform().Position();
    for (std::size_t i = 0; i < angles.size(); ++i) {
        _pastaPlacer->SetLocalRotation(math::Euler(0, static_cast<float>(angles[i]), 0));
        const Vector3 p = (_pastaPlacer->LocalPosition() + _pastaPlacer->Forward()) * _effectRadius;
        // Pieces already in the list are only moved; one is created just for an index past its
        // end.
        if (i >= _activePastas.size()) {
            GameObject* piece = Resources::Instantiate(kPiecePrefab, nullptr);
            if (!piece) return;
            auto* pasta = piece->GetComponent<PennePastaBehaviour>();
            if (!pasta) pasta = piece->AddComponent<PennePastaBehaviour>();
            pasta->Initialize(*this);
            _activePastas.push_back(pasta);
        }
        Transform& t = _activePastas[i]->GetTransform();
        t.SetParent(&GetTransform(), Space::World);
        t.SetLocalPosition({p.x, _pastaPlacer->LocalPosition().y, p.z});
        // The target is the hero's position mirrored through the piece, which turns its forward
        // away from the hero: hero at x 0, piece at x 2, target at x 4.
        t.LookAt(2.0f * t.Position() - heroPosition);
    }
}

void SkillPennePasta::Update() {
    if (!SkillActivated()) return;
    Transform& t = GetTransform();
    t.RotateAround(t.Position(), t.Up(), Time::DeltaTime() * _currentRotateSpeed * static_cast<float>(kRotateSpeedMultiplier));
}

void PennePastaBehaviour::OnTriggerEnter(Collider& other) {
    SkillPennePasta* skill = _skill.Get();
    if (!skill) return;
    if (auto* enemy = other.GetGameObject().GetComponent<EnemyBehaviour>()) skill->HitToEnemy(*enemy);
}

}  // namespace chef
