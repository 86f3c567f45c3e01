#pragma once
// The built-in player (--autoplay): it steers the hero through his joystick's axes the
// way a decent player would — it lets the front of the crowd come near enough for his
// rings and auras, runs from what is about to hit him toward the widest gap, goes for
// pickups that are not in the middle of the crowd (health when hurt), keeps inside the
// arena — and it picks skills when the upgrade popup shows its offers.
//
// The popup tells it about the offers through AutoplayPlayer::OfferShown; after the
// choice (and whenever the game has stood paused for a while without an offer, as when
// no offer could be made) it presses the joystick, which resumes play.
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/skills/SkillTypes.h"

namespace chef {

enum class AutoplaySkillPolicy {
    Good,  // damage first: new active skills, then their upgrades, then the useful passives
    Poor,  // the opposite order: what a careless player would take
};

struct AutoplaySettings {
    AutoplaySkillPolicy Policy = AutoplaySkillPolicy::Good;
    float ThinkSeconds = 0.35f;   // real time between an offer and the tap
    float ResumeSeconds = 0.35f;  // real time between the tap and the joystick press
    float StuckSeconds = 2.5f;    // real time paused with no offer before pressing anyway
    float DangerRadius = 2.6f;    // enemies nearer than this are about to hit: run at full speed
    float CrowdRadius = 10.0f;    // enemies nearer than this weigh on where to go
    float PickupRadius = 18.0f;   // pickups nearer than this pull him
    // Without danger he walks at this share of his speed, so the front of the crowd
    // comes into the reach of rings and auras instead of trailing behind.
    float CalmSpeed = 0.2f;
};

// One card of the upgrade popup, as the built-in player judges it.
struct AutoplayOffer {
    SkillType Type = SkillType::SkillDamageBoostPassive;
    int CurrentLevel = 0;  // 0: not owned yet
};

// What steering looks at, in world (x, z) terms; filled from the scene each fixed step.
struct AutoplayView {
    engine::Vector2 Hero{0, 0};
    float HealthFraction = 1;
    float ArenaHalfSize = 50;
    std::vector<engine::Vector2> Enemies;
    struct Pickup {
        engine::Vector2 Position;
        float Worth;  // how much it is wanted, before distance and danger
    };
    std::vector<Pickup> Pickups;
    // Nearest points of solid obstacles within reach.
    std::vector<engine::Vector2> Obstacles;
    // The way he went last step (for steady steering); zero at first.
    engine::Vector2 Previous{0, 0};
};

class AutoplayPlayer : public engine::Component {
public:
    using Settings = AutoplaySettings;
    explicit AutoplayPlayer(const Settings& settings = {}) : _settings(settings) {}

    // The running built-in player, or null.
    static AutoplayPlayer* Instance() { return _instance.Get(); }

    // Called by the skill-upgrade popup when it shows its offers. With the built-in
    // player running it returns true and calls tap(index of the chosen offer) a moment
    // later in real time; otherwise it returns false and the player chooses.
    static bool OfferShown(std::vector<AutoplayOffer> offers, std::function<void(int index)> tap);

    // The offer a policy takes (ties: the first); -1 for no offers.
    static int ChooseOffer(std::span<const AutoplayOffer> offers, AutoplaySkillPolicy policy);
    // The joystick direction (length 0..1) for a view of the arena.
    static engine::Vector2 Steer(const AutoplayView& view, const Settings& settings);

    const Settings& GetSettings() const { return _settings; }
    engine::Vector2 LastSteering() const { return _steering; }
    int OffersTaken() const { return _offersTaken; }

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    AutoplayView Look() const;
    void PressJoystick();

    Settings _settings;
    engine::Vector2 _steering{0, 0};
    std::optional<std::vector<AutoplayOffer>> _pendingOffers;
    std::function<void(int)> _pendingTap;
    double _tapAt = 0;
    std::optional<double> _resumeAt;
    std::optional<double> _pausedSince;
    int _offersTaken = 0;
    static inline engine::Ref<AutoplayPlayer> _instance;
};

}  // namespace chef
