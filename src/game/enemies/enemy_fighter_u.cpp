#include "game/combat/common.h"
#include "game/enemies/fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

using enum Launch::Direction;

/// The launches that drop them to the floor pop them up at the hop speed first, wherever they were struck.
constexpr Launches PopUpFirst(Launches launches) {
    for (Launch* low : {&launches.blow, &launches.blowDefeat, &launches.stunned, &launches.stunnedDefeat})
        low->alwaysHops = true;
    return launches;
}

/// Slammed or thrown, they keep their hover and bounce on it; the other launches drop them to the floor. A slam or a
/// throw shows its number from the flight, plainly, and a killing throw shows none.
constexpr Launches kHoverLaunches = PopUpFirst({
    .thrown = {.speed = {0.2f, 0.3f},
               .fromGround = {2, 3, 2},
               .fromAir = {2, 3, 2},
               .high = true,
               .direction = Backwards,
               .showsAmount = true},
    .thrownDefeat = {.defeat = true,
                     .speed = {0.2f, 0.3f},
                     .fromGround = {2, 3, 2},
                     .fromAir = {2, 3, 2},
                     .high = true,
                     .direction = Backwards},
    .bumped = {.speed = {0.5f, 0.6f}, .high = true, .direction = Forwards, .showsAmount = true},
    .bumpedDefeat = {.defeat = true,
                     .speed = {0.5f, 0.6f},
                     .fromAir = {2, 2, 2},
                     .high = true,
                     .direction = Backwards,
                     .showsAmount = true},
});

/// Started by name from outside: a flight along its facing on its hover, with no blow and no number.
constexpr Launch kForwardLaunch{.speed = {0.3f, 0.4f}, .high = true, .direction = Launch::Direction::Forwards};

constexpr MemberTraits HoverMember(Pace pace, bool changesSides, bool keepsLastStep) {
    return {.group = EnemyGroupId::B,
            .changesSides = changesSides,
            .dropsOnHits = false,
            .pace = pace,
            .attackPicksAtStart = 2,
            .drawsGaitAsItWakes = false,
            .keepsLastStep = keepsLastStep,
            .loot = {prefab::PickupPrefabB, prefab::PickupPrefabA, prefab::PickupPrefabA, prefab::PickupPrefabA,
                     prefab::PickupPrefabA, prefab::PickupPrefabA},
            // Their flames lick up from below the hover, at the figure's middle, and their sparks start level with it.
            .look = {.numberHeight = 0.18f,
                     .tickNumberHeight = 0.18f,
                     .rollsCritical = false,
                     .status = {.flameSpread = 0.05f, .flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}}};
}

/// What sets the two hoverers apart, besides their attack.
struct HoverTraits {
    FighterTraits fighter;
    int hitPoints;
    float climbRate, climbTo;              ///< How fast and how far its hover rises again after a fall.
    ClipName hoverForward{}, hoverBack{};  ///< While it hovers, drifting its own way or backing off; none: its gait.
    bool hoverOffSounds = false;           ///< A stun or a fall that takes its hover away is heard.
};

/// They drift at one speed, away, about or in, between the others' walk and run; at a run they swarm the hero.
constexpr float kDriftSpeed = 0.15f;

constexpr ClipName kStrikeClips[] = {clip::FighterUClipStrike};
constexpr HoverTraits kStriker{
    .fighter = {.member = HoverMember({.nextRest = [] { return Random::Range(1.f, 2.f); },
                                       .nextAction = [] { return Random::Range(1.f, 2.f); }},
                                      true, false),
                .launches = kHoverLaunches,
                .steadySpeed = kDriftSpeed,
                .outOfReachAfter = 1.5f,
                .settleAfterRise = 1,
                .groundTolerance = 0.01f,
                .hurtClips = 1,  // one flinch, and one pose for the whole of a flight
                .jumps = false,
                .turnsOver = false,
                .stunHitSound = sound::FighterUSoundStep,
                .airBlowThrows = true,
                .quietBodyHits = true,
                .mayDashAsItRises = false,
                .busyClips = kStrikeClips},
    .hitPoints = 70,
    .climbRate = 0.2f,
    .climbTo = 0.2f,
};
constexpr ClipName kShooterClips[] = {clip::FighterVClipShoot, clip::FighterVClipRise};
constexpr HoverTraits kShooter{
    .fighter = {.member = HoverMember({.nextRest = [] { return Random::Range(1.5f, 3.5f); },
                                       .nextAction = [] { return Random::Range(1.5f, 3.5f); }},
                                      false, true),
                .launches = kHoverLaunches,
                .steadySpeed = kDriftSpeed,
                .outOfReachAfter = 1.5f,
                .groundTolerance = 0.01f,
                .hurtClips = 1,
                .jumps = false,
                .criesWhenStunned = true,  // in its first voice: no caster takes the second
                .airBlowThrows = true,
                .quietBodyHits = true,
                .flinchHolds = false,  // it drifts on, and may shoot, while it flinches
                .mayDashAsItRises = false,
                .busyClips = kShooterClips},
    .hitPoints = 150,
    .climbRate = 0.21f,
    .climbTo = 0.18f,
    .hoverForward = clip::FighterVClipHoverForward,
    .hoverBack = clip::FighterVClipHoverBack,
    .hoverOffSounds = true,
};
constexpr float kHoverHeight = 0.2f, kModelLift = 0.03f, kHoverFade = 0.3f;

/// The ink spirits that float a hand's breadth above the floor; each kind brings its own attack. A fall drops them
/// to the floor, and they rise again as they get up.
class HoverFighter : public Fighter {
public:
    static void Describe(ScriptType<HoverFighter>& type) {
        type.Include<Fighter>();
        type.Field("hover", &HoverFighter::hover);
        type.On(msg::SpawnedMessage, &HoverFighter::Activate);
        type.On(msg::Update, &HoverFighter::Update);
        type.On(msg::AfterUpdate, &HoverFighter::DecideAction);
        // Nothing holds a spirit: what holds other fighters only strikes it and knocks it flying.
        type.On(msg::DamageMessageE, [](HoverFighter& self, int amount) { self.TakeBlow(Hit::Air, amount); });
        // A hazard strikes it as a hold does, or throws it.
        type.On(msg::HazardDamageMessage, [](HoverFighter& self, int amount) { self.TakeBlow(Hit::Air, amount); });
        type.On(msg::HazardDamageMessageB, [](HoverFighter& self, int amount) { self.TakeThrow(amount); });
        type.On(msg::HideBar, [](HoverFighter& self) { self.bar.Shut(); });
        type.On(msg::ForwardLaunchRoutine, [](HoverFighter& self) { self.BeginLaunch(kForwardLaunch, 0); });
        // Put on the floor itself, not on its hover, which lifts it again at its next step.
        type.On(msg::RelayPreHitMessageA, [](HoverFighter& self) {
            self.Object()->SetY(kGroundY);
            self.body.grounded = true;
        });
    }

protected:
    explicit HoverFighter(const HoverTraits& traits) : Fighter(traits.fighter), hoverTraits(traits) {
        roaming.drawsGait = false;  // one drift speed, so nothing to draw
    }

    void Activate() {
        ResetLife();
        JoinGroup();
        hp = maxHp = hoverTraits.hitPoints;
        body.groundY = kGroundY + kHoverHeight;
        HoverOn();
    }

    void LeaveGroup() override {
        HoverOff();
        Fighter::LeaveGroup();
    }

    void Update() {
        if (hovering && body.groundY < kGroundY + hoverTraits.climbTo)
            body.groundY += hoverTraits.climbRate * Time::Delta();
        Fighter::Update();
        if (!busy && !IsStunned()) bones->Play(clip::FighterUClipHover);
        // The hover lifts the object, by which it moves and strikes; the spirit is drawn just above the floor.
        const float drop = hovering ? kGroundY + kModelLift - body.groundY : 0;
        model->SetLocalPosition(kUp * drop);
        hover->SetLocalPosition(kUp * (drop - kModelLift));
    }

    /// One that drifts with its own clips shows them over its gait, standing still too.
    void DecideAction() {
        Fighter::DecideAction();
        if (!hovering || !hoverTraits.hoverForward) return;
        const bool forward = moveVector.x != 0 && Sign(moveVector.x) == Facing();
        // Turned edge-on it drifts neither with nor against its facing.
        const ClipName drift = IsEdgeOn() ? clip::EnemyClipIdle
                               : forward  ? hoverTraits.hoverForward
                                          : hoverTraits.hoverBack;
        bones->CrossFade(drift, kHoverFade);
        // Thrown or stunned it keeps its hover, but not its bob.
        if (busy || IsStunned()) bones->Stop(clip::FighterUClipHover);
    }

    void BeginLaunch(const Launch& launch, int amount) override {
        if (!launch.high) HoverOff();
        Fighter::BeginLaunch(launch, amount);
    }

    void StandUp() override {
        Fighter::StandUp();
        HoverOn();
    }

    /// A stun takes away what holds it up, its bob and its hum; it keeps its height until the stun throws it.
    void EnterStun() override {
        bones->Stop(clip::FighterUClipHover);
        HideHover();
    }

    void Defeat() override {
        NotifyDefeat();
        hero->CountBossKill();
    }

    void HoverOn() {
        hovering = true;
        hover->SetActive(true);
        if (!hoverSound) hoverSound = AudioController::Play(sound::FighterUSoundHover);
    }

    void HoverOff() {
        hovering = false;
        body.groundY = kGroundY;
        HideHover();
    }

    // All that it leaves and shows, as it starts, so that a scene short of one stops it there and not at its fall.
    // Its camera it finds as it wakes, as every enemy does, not after these: no scene without one can be fought in.
    void RequireOwnPrefabs() const override {
        for (const PrefabName each : {prefab::PickupPrefabA, prefab::PickupPrefabB, prefab::DefeatBurstPrefab,
                                      prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB,
                                      prefab::HitSparkPrefab, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
    }

private:
    /// Hides what holds it up, and stops its hum.
    void HideHover() {
        if (hover->IsActive() && hoverTraits.hoverOffSounds) AudioController::Play(sound::FighterUSoundHoverOff);
        hover->SetActive(false);
        hoverSound.Stop();
        hoverSound = {};
    }

    /// Tells a stun by the stun clip, which plays until the stun turns into a flight.
    bool IsStunned() const { return bones->IsPlaying(clip::EnemyClipStun); }

    const HoverTraits& hoverTraits;
    Ref<GameObject> hover;  ///< What holds it up; shown while it hovers.
    AudioObject hoverSound;
    bool hovering = false;
};

/// The ink claw: a hovering spirit that slips in beside the hero and rakes it, low, from above.
class EnemyFighterU final : public HoverFighter {
public:
    EnemyFighterU() : HoverFighter(kStriker) {}

    static void Describe(ScriptType<EnemyFighterU>& type) {
        type.Include<HoverFighter>();
        type.On(msg::SpawnedMessage, &EnemyFighterU::Activate);
        type.On(msg::EnemyAttackRoutine, &EnemyFighterU::StrikeRoutine);
    }

private:
    /// It aims 0.1 beside the target. Its last step may end a rounding beyond that point, where what is left to go
    /// is too short to give a direction, so it stops there: a reach of exactly 0.1 would leave it hovering, never
    /// striking.
    static constexpr Approach kBeside{0.1f, 0.1001f, 0.02f};
    /// It strikes down from its hover.
    static constexpr Strike kRake{.radius = 0.15f, .distance = 0.4f, .height = -0.1f};

    void Activate() {
        HoverFighter::Activate();
        attackPower = Random::Range(2, 4);
        StartRoutine(StepsRoutine(3));
    }

    void CloseIn() override {
        // It keeps its aim on a target in the air too, rather than drift on where it was heading.
        AimBeside(target->Position(), kBeside.offset);
        if (AimApproach(kBeside) && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
        Walk();
    }

    Routine StrikeRoutine() {
        roaming.BeginAttack();
        bones->Play(clip::FighterUClipStrike, PlayMode::StopAll);
        co_yield Seconds{0.38f};
        AudioController::Play(sound::FighterUSoundStep);
        // The rake's clip plays on from the wind-up: played again here, it would halt the bob beside it.
        Sweep(kRake, Facing());
        roaming.mode = Roaming::Mode::Wander;
    }

    /// A grounded blow makes it flinch two times in five; the rest throw it, once: the throw locks it, and a second
    /// look at its footing would throw it again over the first, with a second number (a plainly wrong result).
    bool StaysOnFeet(Hit hit) override {
        return hit == Hit::Light || ((hit == Hit::Heavy || hit == Hit::Air) && Random::Value() < 0.4f);
    }
    /// An air blow may make it flinch wherever it is, even in a flight or as it rises. The rise goes on: cut short,
    /// it would leave the claw locked, facing nowhere and deciding nothing, until struck again (a plainly wrong
    /// result).
    bool NeedsFooting(Hit hit) override { return hit != Hit::Air; }

    void Defeat() override {
        HoverFighter::Defeat();
        StartRoutine(PatterRoutine());
    }

    void PlayHitSounds() override {
        AudioController::Play(sound::EnemySoundHitA);
        AudioController::Play(sound::EnemySoundHitC);
        AudioController::Play(sound::FighterUSoundStep);
    }

    /// The patter of its claws as it comes.
    Routine StepsRoutine(int steps) {
        for (int i = 0; i < steps; ++i) {
            AudioController::Play(sound::FighterUSoundStep);
            co_yield Seconds{Random::Range(0.15f, 0.3f)};
        }
    }

    /// And for a second as it goes, on a step timer that carries over from one life to the next.
    Routine PatterRoutine() {
        for (float left = 1; left > 0; left -= Time::Delta()) {
            if (Elapsed(stepTimer, stepInterval)) {
                AudioController::Play(sound::FighterUSoundStep);
                stepInterval = Random::Range(0.2f, 0.3f);
            }
            co_yield kNextFrame;
        }
    }

    float stepTimer = 0.2f, stepInterval = 0.25f;
};

/// The ink caster: a hovering spirit that keeps to one side of the hero and fires two sparks from its lamp.
class EnemyFighterV final : public HoverFighter {
public:
    EnemyFighterV() : HoverFighter(kShooter) { roaming.reachesAnywhere = true; }

    static void Describe(ScriptType<EnemyFighterV>& type) {
        using Self = EnemyFighterV;
        type.Include<HoverFighter>();
        type.Field("muzzle", &Self::muzzle);
        type.Field("shootDistance", &Self::shootDistance);
        type.Field("minShootDistance", &Self::minShootDistance);
        type.Field("altVoice", &Self::altVoice);
        type.On(msg::FighterVShotsRoutine, &Self::ShotsRoutine);
    }

private:
    // Its sparks are looked up as it starts, after the rest, so that a scene short of them stops it there and not at
    // its first shot.
    void RequireOwnPrefabs() const override {
        HoverFighter::RequireOwnPrefabs();
        RequirePrefab(pool::EffectPool, prefab::FighterVPrefabShot);
    }

    void CloseIn() override {
        const bool inPlace =
            AimApproach({shootDistance, shootDistance + 0.01f, 0.07f, true}) && Abs(ToTarget().x) >= minShootDistance;
        // Making for its shooting place is its attack, so no walk to a mark goes on beside it.
        roaming.mode = Roaming::Mode::Approach;
        // Right above or below the target, it makes for the target's left.
        if (const Vector3 to = ToTarget(); to.x == 0 && to.Length() > 0) moveVector = {-shootDistance, 0, to.z};
        if (inPlace && !clipBusy) Shoot();
        Walk();
    }

    void Shoot() {
        roaming.BeginAttack();
        bones->Play(clip::FighterVClipShoot, PlayMode::StopAll);
        AudioController::Play(sound::FighterVSoundSlash);
        StartRoutine(msg::FighterVShotsRoutine);
        roaming.mode = Roaming::Mode::Wander;
    }

    Routine ShotsRoutine() {
        for (int shot = 0; shot < 2; ++shot) {
            if (shot > 0) co_yield Seconds{0.15f};
            // A spark knows nothing of who fired it, so it is told which way to fly.
            if (const Ref<GameObject> spark =
                    Pool(pool::EffectPool).Spawn(prefab::FighterVPrefabShot, muzzle->Position()))
                spark->Send(Facing() > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
            AudioController::Play(sound::FighterVSoundShot);
        }
    }

    void StandUp() override {
        HoverFighter::StandUp();
        AudioController::Play(sound::FighterVSoundRise);
        bones->Play(clip::FighterVClipRise);
    }

    void Defeat() override {
        HoverFighter::Defeat();
        if (Random::Value() > 0.5f)
            AudioController::Play(altVoice ? sound::FighterVSoundDefeatAlt : sound::EnemySoundCryB);
    }

    void PlayHitSounds() override {
        AudioController::Play(sound::EnemySoundHitC);
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        if (Random::Value() > 0.75f && hp >= 0)
            AudioController::Play(altVoice ? sound::FighterVSoundCryAlt : sound::EnemySoundCryA);
    }

    Ref<GameObject> muzzle;
    float shootDistance = 0.4f, minShootDistance = 0.3f;
    bool altVoice = false;  ///< Its prefab may give it the second voice, for its cries as it is struck and as it falls.
};

}  // namespace

void RegisterHoverFighters(ScriptRegistry& registry) { registry.Add<EnemyFighterU, EnemyFighterV>(); }

}  // namespace cinder
