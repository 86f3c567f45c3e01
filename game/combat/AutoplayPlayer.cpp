/*
 * Plays for the hero: FixedUpdate gathers the scene into a view, scores directions in it and hands
 * the winner to the joystick override, while Update deals with pauses on unscaled time. Offers
 * passed to OfferShown wait in _pendingOffers until _tapAt; one is then tapped by index, and
 * _resumeAt sets when the joystick is pressed to resume play. A pause with no offer is ended the
 * same way after StuckSeconds. Steer and ChooseOffer work from their arguments alone, which keeps
 * the decisions apart from the engine queries in Look.
 */
#include "game/combat/AutoplayPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/combat/CollectibleBase.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerJoystick.h"
#include "game/combat/PlayerStatBehaviour.h"
#include "game/run/LevelBehaviour.h"

namespace chef {

using namespace engine;

namespace {

// How much a skill is worth to a player who wants to survive the stage, by SkillType.
// Damage dealers come first; among passives what multiplies them.
constexpr std::array<float, 16> kSkillWorth = {
    6.0f,  // SkillDamageBoostPassive
    3.0f,  // SkillMovementSpeedPassive
    5.0f,  // SkillDamageReductionPassive
    4.0f,  // SkillHealthRegenerationPassive
    5.0f,  // SkillMaxHpBoostPassive
    2.0f,  // SkillCollectionDistancePassive
    4.5f,  // SkillSpellEffectRadiusPassive
    6.0f,  // SkillCooldownReductionPassive
    5.5f,  // SkillProjectileCountPassive
    8.5f,  // SkillPennePastaActive
    7.0f,  // SkillMeateorActive
    9.0f,  // SkillMeatHammersActive
    7.5f,  // SkillHomingKetchupActive
    8.0f,  // SkillStoveActive
    9.5f,  // SkillChefKnivesActive
    6.5f,  // SkillFireBreathActive: breathes ahead, and this player mostly runs from the crowd
};
constexpr float kNewActiveBonus = 2.0f;  // a second weapon is worth more than a better first one
constexpr float kUpgradeBonus = 1.5f;    // levels of what one has compound

// Worth of pickups before distance and danger.
constexpr float kExperienceWorth = 1.0f;
constexpr float kReachWorth = 2.5f;
constexpr float kHealthWorthWhenHurt = 4.0f;

// The table is indexed by the enum's value, so its order must match SkillType; a type beyond its
// end starts from 0. New chef knives score 9.5 + 2 = 11.5, an upgrade of them 9.5 + 1.5 = 11, and
// a new damage passive stays at 6.
float OfferScore(const AutoplayOffer& offer) {
    const auto index = static_cast<std::size_t>(offer.Type);
    float score = index < kSkillWorth.size() ? kSkillWorth[index] : 0.0f;
    // Relies on the active skills following the passives in the enum, with SkillPennePastaActive
    // first.
    const bool active = static_cast<int>(offer.Type) >= static_cast<int>(SkillType::SkillPennePastaActive);
    if (offer.CurrentLevel == 0 && active) score += kNewActiveBonus;
    if (offer.CurrentLevel > 0) score += kUpgradeBonus;
    return score;
}

Vector2 Normalized2(Vector2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-6f ? v / len : Vector2{0, 0};
}

Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

// The point of a footprint nearest to `p`, on the ground.
Vector2 NearestPoint(const GroundShape& s, Vector2 p) {
    // A point inside the footprint comes back unchanged. Steer then sees a zero offset, so an
    // obstacle the hero stands in pushes him no way at all.
    const Vector2 d = p - s.center;
    if (s.kind == GroundShape::Kind::Circle) {
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        return len > s.Radius() ? s.center + d * (s.Radius() / len) : p;
    }
    const Vector2 ax = s.axisX, az = s.AxisZ();
    // For a box, the offset is measured along the box's own axes and clamped to its half sizes,
    // which also handles turned boxes.
    const float lx = std::clamp(d.x * ax.x + d.y * ax.y, -s.halfSize.x, s.halfSize.x);
    const float lz = std::clamp(d.x * az.x + d.y * az.y, -s.halfSize.y, s.halfSize.y);
    return s.center + ax * lx + az * lz;
}

}  // namespace

int AutoplayPlayer::ChooseOffer(std::span<const AutoplayOffer> offers, AutoplaySkillPolicy policy) {
    int best = -1;
    float bestScore = 0;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        // Poor flips the sign, so the lowest score wins; the test of best < 0 below lets the first
        // offer in even when its score is negative.
        const float score = OfferScore(offers[i]) * (policy == AutoplaySkillPolicy::Good ? 1.0f : -1.0f);
        if (best < 0 || score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

Vector2 AutoplayPlayer::Steer(const AutoplayView& view, const Settings& settings) {
    // Judge a fan of directions and take the best: a sum of pushes can cancel out in a
    // ring of enemies, a choice between directions finds the gap.
    constexpr int kDirections = 24;
    const Vector2 p = view.Hero;
    bool danger = false;
    for (const Vector2& e : view.Enemies) {
        const Vector2 d = e - p;
        danger = danger || d.x * d.x + d.y * d.y < settings.DangerRadius * settings.DangerRadius;
    }

    // The pickup worth going for: near, wanted, and not inside the crowd.
    float bestPickup = 0;
    Vector2 pickupWay{0, 0};
    for (const AutoplayView::Pickup& pickup : view.Pickups) {
        const Vector2 d = pickup.Position - p;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (dist > settings.PickupRadius) continue;
        int crowd = 0;
        for (const Vector2& e : view.Enemies) {
            const Vector2 de = e - pickup.Position;
            // Counts enemies within 3 units of the pickup, compared squared to spare the root.
            crowd += de.x * de.x + de.y * de.y < 9.0f ? 1 : 0;
        }
        // A pickup of worth 1 at distance 4 scores 1 / 2 = 0.5; two enemies beside it divide that
        // by 4, leaving 0.125.
        const float score = pickup.Worth / (1.0f + dist * 0.25f) / (1.0f + 1.5f * static_cast<float>(crowd));
        if (score > bestPickup) {
            bestPickup = score;
            // The floor avoids dividing by zero when the hero stands on the pickup.
            pickupWay = d / std::max(dist, 1e-3f);
        }
    }

    const float margin = 10.0f;
    const float inner = view.ArenaHalfSize - margin;
    float bestScore = -1e30f;
    Vector2 best{1, 0};
    for (int i = 0; i < kDirections; ++i) {
        // Steps of 15 degrees, starting along +z because the sine goes to x.
        const float a = static_cast<float>(i) * (360.0f / kDirections) * math::kDeg2Rad;
        const Vector2 dir{std::sin(a), std::cos(a)};
        float score = 0;
        for (const Vector2& e : view.Enemies) {
            const Vector2 d = e - p;
            // The floor keeps an overlapping enemy from dividing by zero or outweighing everything
            // else without limit.
            const float dist = std::max(std::sqrt(d.x * d.x + d.y * d.y), 0.2f);
            if (dist > settings.CrowdRadius) continue;
            // Cosine of the angle between this direction and the enemy. The 0.3 added below makes
            // even slightly backward directions cost something, up to about 107 degrees off. With
            // the default radii, an enemy straight ahead costs 1.3 * 4 / 2 = 2.6 at 2 units but
            // 1.3 / 5 = 0.26 at 5, before the small second term.
            const float toward = (d.x * dir.x + d.y * dir.y) / dist;
            // Heading at an enemy costs by how near it is; near ones cost far more.
            score -= std::max(0.0f, toward + 0.3f) * (dist < settings.DangerRadius ? 4.0f : 1.0f) / dist;
            // Among the free ways, the one straight away is a little better.
            score -= 0.15f * toward / dist;
        }
        // Clamped at zero so that a pickup only attracts; without one, bestPickup is 0 and the
        // term vanishes.
        score += 1.5f * bestPickup * std::max(0.0f, dir.x * pickupWay.x + dir.y * pickupWay.y);
        for (const Vector2& o : view.Obstacles) {
            const Vector2 d = o - p;
            const float dist = std::max(std::sqrt(d.x * d.x + d.y * d.y), 0.2f);
            score -= 2.0f * std::max(0.0f, (d.x * dir.x + d.y * dir.y) / dist) / dist;
        }
        // Walls: heading out over the last stretch costs more the nearer they are.
        const float out[2] = {std::fabs(p.x) - inner, std::fabs(p.y) - inner};
        // In an arena of half size 50, inner is 40; at x = 45, heading straight out costs 3 * 5 /
        // 10 = 1.5. The sign test leaves the way back in free of cost.
        if (out[0] > 0 && dir.x * p.x > 0) score -= 3.0f * out[0] / margin * std::fabs(dir.x);
        if (out[1] > 0 && dir.y * p.y > 0) score -= 3.0f * out[1] / margin * std::fabs(dir.y);
        // Nothing near: circle the middle of the arena, where enemies come from every side.
        if (view.Enemies.empty() && bestPickup <= 0) {
            const float dist = std::sqrt(p.x * p.x + p.y * p.y);
            const Vector2 toward = dist > 1e-3f ? -p / dist : Vector2{0, 1};
            // At 15 units from the middle the way is purely sideways; farther out it bends inward,
            // nearer it bends outward, so he settles on a circle of that radius.
            const Vector2 around = Perpendicular(toward) + toward * ((dist - 15.0f) / 15.0f);
            score += Normalized2(around).x * dir.x + Normalized2(around).y * dir.y;
        }
        // Keep to the way already taken unless another is clearly better.
        score += 0.25f * (dir.x * view.Previous.x + dir.y * view.Previous.y);
        if (score > bestScore) {
            bestScore = score;
            best = dir;
        }
    }
    // Being near a wall also counts as hurry, so he doesn't linger there at CalmSpeed.
    const bool hurry = danger || bestPickup > 0 || std::fabs(p.x) > inner || std::fabs(p.y) > inner;
    return best * (hurry ? 1.0f : settings.CalmSpeed);
}

void AutoplayPlayer::Awake() { _instance.Reset(this); }

void AutoplayPlayer::OnDestroy() {
    // Clears the shared reference only if it is still this one, so a player that awoke later keeps
    // its place.
    if (_instance.Get() == this) _instance.Reset();
}

bool AutoplayPlayer::OfferShown(std::vector<AutoplayOffer> offers, std::function<void(int)> tap) {
    AutoplayPlayer* self = Instance();
    if (!self || !self->IsActiveAndEnabled() || offers.empty() || !tap) return false;
    self->_pendingOffers = std::move(offers);
    self->_pendingTap = std::move(tap);
    // Unscaled time, because Update has to reach this moment while the time scale is zero.
    self->_tapAt = Time::UnscaledTime() + self->_settings.ThinkSeconds;
    self->_resumeAt.reset();
    return true;
}

void AutoplayPlayer::OnDisable() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    // FixedUpdate no longer refreshes the override once disabled, so it is withdrawn here rather
    // than left at the last direction.
    if (PlayerJoystick* joystick = hero ? hero->Joystick() : nullptr) joystick->SetOverride(std::nullopt);
}

AutoplayView AutoplayPlayer::Look() const {
    AutoplayView view;
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    // Without a hero the view keeps its defaults: nothing around and full health.
    if (!hero) return view;
    const Vector3 p = hero->GetTransform().Position();
    view.Hero = Flat(p);
    if (const PlayerStatBehaviour* stats = hero->StatBehaviour())
        view.HealthFraction = stats->GetNormalizedHealth();
    if (const LevelArena* arena = LevelArena::Current()) view.ArenaHalfSize = arena->HalfSize;

    std::vector<Collider*> found;
    Physics::OverlapSphere(p + Vector3{0, 1, 0}, _settings.CrowdRadius, EnemyBehaviour::LayerMask(), found,
                           QueryTriggers::Ignore);
    for (Collider* c : found) view.Enemies.push_back(Flat(c->GetTransform().Position()));

    Physics::OverlapSphere(p + Vector3{0, 1, 0}, _settings.PickupRadius, 1 << CollectibleBase::kLayer, found);
    // At 40% health this is 0.6 * 4 = 2.4, just under a reach buff's 2.5; at full health it is 0
    // and the pickup is left out below.
    const float healthWorth = (1.0f - view.HealthFraction) * kHealthWorthWhenHurt;
    for (Collider* c : found) {
        auto* pickup = c->GetGameObject().GetComponent<CollectibleBase>();
        // A pickup already hopping, popping or flying has been collected and must not draw him.
        if (!pickup || pickup->IsMoveAnimationPlayed()) continue;
        float worth = kExperienceWorth;
        if (pickup->CollectibleType == Collectible::DistanceBuff) worth = kReachWorth;
        if (pickup->CollectibleType == Collectible::Health) worth = healthWorth;
        if (worth > 0) view.Pickups.push_back({Flat(pickup->GetTransform().Position()), worth});
    }

    Physics::OverlapSphere(p + Vector3{0, 0.5f, 0}, 3.0f, LayerMask::MaskOf(0), found, QueryTriggers::Ignore);
    for (Collider* c : found)
        if (c->IsStatic()) view.Obstacles.push_back(NearestPoint(c->WorldShape(), view.Hero));
    return view;
}

void AutoplayPlayer::FixedUpdate() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    PlayerJoystick* joystick = hero ? hero->Joystick() : nullptr;
    if (!joystick) return;
    AutoplayView view = Look();
    // Normalized because calm steering has length CalmSpeed, which would weaken the pull toward
    // the old direction in Steer.
    view.Previous = Normalized2(_steering);
    _steering = hero->Finished() ? Vector2{0, 0} : Steer(view, _settings);
    joystick->SetOverride(_steering);
}

// Without a joystick to press, time is restarted directly so that the game can't stay paused.
void AutoplayPlayer::PressJoystick() {
    LevelBehaviour* level = LevelBehaviour::Instance();
    PlayerBehaviour* hero = level ? level->Player.Get() : nullptr;
    if (PlayerJoystick* joystick = hero ? hero->Joystick() : nullptr)
        joystick->Press();
    else
        Time::SetTimeScale(1.0f);
}

void AutoplayPlayer::Update() {
    const double now = Time::UnscaledTime();
    if (_pendingOffers && now >= _tapAt) {
        // The pending state is moved out and _resumeAt set before tap runs, so a tap that leads to
        // OfferShown again leaves the new offer in place.
        const std::vector<AutoplayOffer> offers = std::move(*_pendingOffers);
        auto tap = std::move(_pendingTap);
        _pendingOffers.reset();
        _pendingTap = nullptr;
        const int choice = ChooseOffer(offers, _settings.Policy);
        ++_offersTaken;
        _resumeAt = now + _settings.ResumeSeconds;
        if (choice >= 0 && tap) tap(choice);
    }
    // Running time clears both timers, so StuckSeconds measures one unbroken pause.
    if (Time::TimeScale() > 0) {
        _pausedSince.reset();
        _resumeAt.reset();
        return;
    }
    // Neither press below may fire while an offer still waits for its tap.
    if (_pendingOffers) return;
    if (!_pausedSince) _pausedSince = now;
    const bool chosen = _resumeAt && now >= *_resumeAt;
    const bool stuck = now - *_pausedSince >= _settings.StuckSeconds;
    // Both timers are cleared after a press; if the game stays paused, the stuck count starts
    // afresh and the press is repeated after StuckSeconds.
    if (chosen || stuck) {
        PressJoystick();
        _resumeAt.reset();
        _pausedSince.reset();
    }
}

}  // namespace chef
