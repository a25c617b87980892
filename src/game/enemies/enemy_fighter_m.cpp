#include "game/combat/common.h"
#include "game/enemies/brawler.h"
#include "game/enemies/hit_effects.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {
    clip::FighterMClipGrabWindUp, clip::FighterMClipGrab,       clip::FighterMClipThrowWindUp,
    clip::FighterMClipThrow,      clip::FighterMClipSummon,     clip::FighterMClipSummonEnd,
    clip::FighterMClipStreak,     clip::FighterMClipLandStrike, clip::FighterMClipAreaStrike,
    clip::FighterMClipStandUp,
};

constexpr BrawlerTraits kTraits{
    .fighter =
        {
            .member = {.group = EnemyGroupId::C,
                       .dropsForHeroes = true,
                       .yieldsToken = false,
                       .attackPicksAtStart = 4,
                       .findsDebrisAtStart = true,
                       .keepsLastStep = true},
            .launches =
                {.blow = {.fromGround = {2, 2, 2}, .fromAir = {2, 2, 2}, .facesTarget = true},
                 .blowDefeat = {.defeat = true,
                                .marksDefeat = true,
                                .drifts = true,
                                .fromGround = {3, 3, 2},
                                .fromAir = {2, 2, 2},
                                .facesTarget = true},
                 .stunned = {.speed = {0.2f, 0.3f}, .fromGround = {3, 3, 2}, .fromAir = {2, 2, 2}, .dust = false},
                 .stunnedDefeat =
                     {.defeat = true, .drifts = true, .fromGround = {3, 3, 2}, .fromAir = {2, 2, 2}, .dust = false}},
            // Heavy, it bounces low.
            .speeds = {.low = {{{}, {}, {0.9f, 1.0f}, {1.0f, 1.1f}, {}, {}}},
                       .bounce = {{{}, {0.8f, 0.9f}, {0.9f, 1.0f}, {1.0f, 1.1f}, {}, {}}}},
            .windUpSpeed = 1,
            .getUpSpeed = 1,
            .moods = {.angerAhead = 0, .alarmAhead = 0, .height = 0.22f, .alarmTurnedBack = true},
            .breaksBothBones = false,  // a break knocks the cap off its boiler; the band beneath stays
            .gaitWaitsOutClips = true,
            .walkTurnsWithStep = false,
            .mayDashAsItRises = false,
            .risesThroughAPose = false,
            .busyClips = kBusyClips,
        },
    .chaseOdds = 0.3f,
    .advance = clip::FighterMClipAdvance,
    .leapSound = sound::FighterMSoundJump,
    .leapSwing = sound::FighterMSoundSwing,
    .settlesAfterChase = true,
    .sprintStopsAll = true,
    .dustAhead = true,
    .scatterTaunts = true,
    .streakAttack = msg::FighterMStreakAttack,
    .streakOffset = {0.05f, 0.09f, 0.03f},
};

/// Its three blows, the grab and the summoned sweep, in the order of `AttackRoutine`'s argument.
enum Attack { kComboA, kComboB, kComboC, kGrab, kSummon };
struct AttackRow {
    ClipName windUp, blow;
    float distance;
};
constexpr AttackRow kAttacks[] = {
    {clip::EnemyClipWindUpA, clip::EnemyClipAttackA, 0.6f},
    {clip::EnemyClipWindUpB, clip::EnemyClipAttackB, 0.6f},
    {clip::EnemyClipWindUpC, clip::EnemyClipAttackC, 0.6f},
    {clip::FighterMClipGrabWindUp, clip::FighterMClipGrab, 0.4f},
    {clip::EnemyClipWindUpA, clip::FighterMClipSummon, 0.3f},
};
/// What an open attack window goes in for.
constexpr Attack kWindowAttacks[] = {kComboA, kGrab, kSummon, kGrab};

constexpr float kGrabWindUpSpeed = 1.5f;
constexpr float kStrikeRadius = 0.1f, kLandingRadius = 0.09f, kLandingReach = 0.4f, kAreaRadius = 0.15f;
constexpr float kLandingPower = 1.2f, kLinkedPower = 0.7f;
constexpr float kSweepInterval = 0.15f, kSummonTime = 0.6f;
constexpr Vector3 kSummonOffset{0.1385357f, 0.1223526f, 0.0671043f};
constexpr float kHoldDrop = 0.0551478f, kHoldDepth = 0.093813f, kHoldDepthFrom = 0.25f;
constexpr Vector3 kThrowLanding{0.3f, 0.1f, 0};
constexpr float kStreakDelay = 0.37f;

/// The brute: a big brawler of group C who strikes in combos, grabs the hero and hurls it, crushes it with a leap,
/// and throws volleys of streaks. No blow on its feet makes it flinch.
class EnemyFighterM final : public Brawler {
public:
    /// It stands from the start: only a sprint sets the pace of its first steps.
    EnemyFighterM() : Brawler(kTraits) {
        moveSpeed = 0;
        roaming.lockAbove = 0.5f;  // without the token it lets every other chance to attack go by
        roaming.runOneIn = 3;
    }

    static void Describe(ScriptType<EnemyFighterM>& type) {
        using Self = EnemyFighterM;
        type.Include<Brawler>();
        type.Field("holdPoint", &Self::holdPoint);
        type.Field("soot", &Self::soot);
        type.On(msg::Start, &Self::Start);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::LateUpdate, &Self::PinHeldTarget);
        type.On(msg::DamageMessageD, [](Self& self, int amount) { self.TakeBlow(Hit::Body, amount); });
        // Too big to be held: what holds other fighters only strikes it, as a blow from the air.
        type.On(msg::DamageMessageE, [](Self& self, int amount) { self.TakeBlow(Hit::Air, amount); });
        // Nor lifted: the hero's grab only knocks it over, as a body thrown into it does.
        type.On(msg::ThrowGrabMessage, [](Self& self, int amount) { self.TakeBlow(Hit::Body, amount); });
        type.On(msg::UnitValueMessage, [](Self& self, int value) { self.hp = self.maxHp = value; });
        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
        type.On(msg::RelayDamageC, [](Self& self, int amount) { self.StartRoutine(msg::DamageMessageC, amount); });
        type.On(msg::CatchMessage, &Self::ThrowRoutine);
        // Its hop back is the family's, and so is its shot of a mood after 0.4 s (`EffectChoiceRoutine`); asked for by
        // name, it hops back drifting sideways at the speed it is given.
        type.On(msg::FighterMDirectedSideStep,
                [](Self& self, float driftX) { return self.HopRoutine(kRight * driftX + kBack); });
        type.On(msg::FighterMStreakAttack, &Self::StreakAttack);
        type.On(msg::FighterMPuffDust, &Self::PuffDust);
        type.On(msg::HeroHitMessage, [](Self& self) {
            if (!self.clipBusy && !self.busy) self.bones->Play(clip::FighterMClipGloat);
        });
    }

private:
    void Start() {
        Fighter::Start();
        bones->State(clip::FighterMClipGrabWindUp).speed = kGrabWindUpSpeed;
        bones->AddUserTrigger(this);
    }

    /// All that it shows and leaves, and its streaks, its dust and the crack of its landing.
    void RequireOwnPrefabs() const override {
        RequireFamilyPrefabs();
        for (const PrefabName each : {prefab::BrawlerPrefabStreak, prefab::RunDustPrefab, prefab::LandingImpact})
            RequirePrefab(pool::StagePool, each);
    }

    /// Its idle and walk clips call this: the stack belches soot, and a fighter at ease fidgets.
    void PuffDust() {
        soot->emissionRate = 30;
        soot->startSize = Random::Range(0.04f, 0.05f);
        soot->Play();
        if (clipBusy) return;
        if (!bones->IsPlaying(clip::EnemyClipIdle) && !bones->IsPlaying(clip::EnemyClipWalk) &&
            !bones->IsPlaying(clip::EnemyClipRun))
            return;
        StopFidget();
        bones->Play(Random::Value() > 0.5f ? clip::FighterMClipIdleB : clip::FighterMClipIdleA);
    }

    void StopFidget() {
        bones->Stop(clip::FighterMClipIdleA);
        bones->Stop(clip::FighterMClipIdleB);
    }

    void Activate() {
        // What a life may show or leave, so that a scene short of one stops as the brute comes.
        for (const PrefabName each : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::DamageNumberPrefab})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::EffectPool, prefab::FighterMPrefabSummon);
        RequirePrefab(pool::UnitPool, prefab::EnemyPrefabDrop);
        BeginBrawl();
        ScaleHitPoints(3);
    }

    void LeaveGroup() override {
        LetGo();
        EndSummon();
        Fighter::LeaveGroup();
    }

    void AfterSprintStep() override {
        if (sweepTick && Elapsed(sweepTimer, kSweepInterval)) StartRoutine(SweepRoutine());
    }

    // While it holds the hero, nothing but a stun reaches it, and that without harm. Of the blows that leave it on its
    // feet, only a body knocked into it or a stun spoils a leap's strike; a launch always does (BeginLaunch).
    bool Blocks(Hit hit, [[maybe_unused]] int amount) override {
        if (holding) return hit != Hit::Stun;
        if (hit == Hit::Body || hit == Hit::Stun)
            BreakOff();
        else if (hit != Hit::Tick)
            CancelChase();
        return false;
    }

    bool FeelsNoStunDamage() const override { return holding; }

    bool StaysOnFeet(Hit hit) override { return hit == Hit::Light || (hit != Hit::Body && Random::Value() <= 0.9f); }

    /// It shrugs off what would make another fighter flinch, but the blow still breaks a hold.
    void ReactOnFeet() override {
        StopClipsOf(clip::EnemyClipHeldA);
        StopClipsOf(clip::EnemyClipHeldB);
    }

    /// An ordered hop ends its sprint; the jump to the left sounds as it takes off, its side steps go silently.
    void BeginHop(bool lifted) override {
        EndChase();
        if (!lifted && jumpDrift.x != 0) AudioController::Play(sound::FighterMSoundJump);
    }

    void BeginLaunch(const Launch& launch, int amount) override {
        leapStrikePending = false;
        Brawler::BeginLaunch(launch, amount);
    }

    void StopAttacks() override {
        Fighter::StopAttacks();
        EndSummon();
    }

    void PlayHitSounds() override {
        if (Random::Value() > 0.7f && hp >= 0) AudioController::Play(sound::FighterMSoundHurt);
        AudioController::Play(Random::Value() > 0.7f ? sound::EnemySoundHitB : sound::EnemySoundHitA);
        AudioController::Play(sound::EnemySoundHitC);
    }

    void Defeat() override {
        NotifyDefeat();
        BreakOnDefeat(0.5f);
        AudioController::Play(sound::FighterMSoundDefeat);
        hero->CountBossKill();
    }

    void Vanish() override {
        const Vector3 place = VanishInSmoke();
        const bool mixed = Random::Range(1, 3) == 1;
        if (mixed) Pool(pool::StagePool).Spawn(prefab::PickupPrefabC, place);
        for (int i = mixed ? 2 : 3; i > 0; --i) {
            Pool(pool::StagePool).Spawn(prefab::PickupPrefabA, place + kUp * Random::Range(0.f, 0.15f));
            Pool(pool::StagePool).Spawn(prefab::PickupPrefabB, place);
        }
    }

    // Choosing an attack.

    // The window's pick, into `kWindowAttacks`, is drawn as it starts and as each chance to attack comes; the one
    // without the token may leave it at a sweep or the grab from its last chance.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        if (ranOut.rest) attackPick = Random::Range(0, 2);
        if (ranOut.action) attackPick = Random::Range(0, 4);
    }

    // An attack made ready is a plain strike, even while the window is open too.
    void CloseIn() override {
        if (AimApproach(kBrawlApproach)) {
            const Attack attack = closingInToCharge ? kWindowAttacks[attackPick] : kComboA;
            const bool linked = target->Layer() == layer::kLinkedHero;
            if (attack == kComboA || (attack == kGrab && linked))
                ChooseAttack();
            else
                StartAttack(attack);
        }
        Walk();
    }

    void ChooseAttack() {
        EndChase();
        // Busy, it draws nothing.
        if (clipBusy || leapStrikePending) return;
        const bool hero = target->Layer() == layer::kHero;
        switch (const int k = Random::Range(0, 5); k) {
            case 3: return StartAttack(hero ? kSummon : kComboB);
            case 4: return StartAttack(hero ? kGrab : kComboA);
            default: return StartAttack(static_cast<Attack>(k));
        }
    }

    void StartAttack(Attack attack) {
        EndChase();
        if (clipBusy || leapStrikePending) return;
        StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(attack));
    }

    // The attacks.

    Routine AttackRoutine(int which) {
        const AttackRow& row = kAttacks[which];
        EndChase();
        co_yield WindUp(row.windUp);
        if (which == kSummon) {
            EndSummon();
            sweepTick = true;
            summonEffect =
                Pool(pool::EffectPool)
                    .SpawnUnder(prefab::FighterMPrefabSummon,
                                Position() + kSummonOffset.WithX(kSummonOffset.x * Facing()), kTilt, Object());
            if (summonEffect) summonEffect->SetLocalScale({1.227542f * Facing(), 1.327542f, 1});
            camera->Shake();
            bones->Play(row.blow, PlayMode::StopAll);
            AudioController::Play(sound::FighterMSoundAreaStrike);
            co_yield Seconds{kSummonTime};
            bones->Stop(row.blow);
            bones->Play(clip::FighterMClipSummonEnd);
            co_yield Seconds{0.07f};
            sweepTick = false;
            roaming.mode = Roaming::Mode::Wander;
            co_yield Seconds{0.02f};
            EndSummon();
            co_return;
        }
        if (which == kGrab || Random::Value() > 0.3f) AudioController::Play(sound::FighterMSoundStrikeA);
        bones->Play(row.blow, PlayMode::StopAll);
        AudioController::Play(sound::FighterMSoundSwing);
        for (const RaycastHit& hit : Cast(row.distance)) {
            const Collider& victim = *hit.collider;
            if (which == kGrab) {
                if (victim.Layer() == layer::kHero) victim.Send(msg::ActionRoutine03, Object());
            } else if (victim.Layer() == layer::kHero) {
                const bool light = which == kComboA && Random::Value() <= 0.5f;
                victim.Send(light ? SideOf(msg::HeroDamageMessageA, msg::HeroDamageMessageB) : HeavyBlow(),
                            attackPower);
                victim.Send(msg::HitCountMessage, 1);
            } else if (victim.Layer() == layer::kAlly) {
                StrikeProp(victim);
            }
        }
        roaming.mode = Roaming::Mode::Wander;
    }

    /// Each sweep keeps its own hits: a linked hero is struck twice, a step apart.
    Routine SweepRoutine() {
        const std::vector<RaycastHit> hits = Cast(0.3f);
        for (const RaycastHit& hit : hits) {
            if (!hit.collider) continue;
            const Collider& victim = *hit.collider;
            if (victim.Layer() == layer::kAlly) {
                StrikeProp(victim);
            } else if (victim.Layer() == layer::kHero && target->Layer() == layer::kHero) {
                victim.Send(HeavyBlow(), attackPower);
            } else if (victim.Layer() == layer::kHero && target->Layer() == layer::kLinkedHero) {
                const float share = static_cast<float>(attackPower) * kLinkedPower;
                victim.Send(HeavyBlow(), share);
                const Ref<Collider> struck = hit.collider;
                co_yield kNextFrame;
                if (struck) struck->Send(msg::HeroDamageMessageG, share);
            }
        }
    }

    void EndSummon() {
        sweepTick = false;
        if (summonEffect && summonEffect->IsActive()) ReturnToPool(summonEffect);
        summonEffect = {};
    }

    /// The hero's reply to the grab: it is held aloft, hurled to the ground in front, and often jeered at.
    Routine ThrowRoutine() {
        roaming.BeginAttack();
        EndChase();
        StopFidget();
        holding = true;
        const Ref<GameObject> held = hero->Object();
        held->Send(Facing() < 0 ? msg::FaceRightMessage : msg::FaceLeftMessage);
        co_yield Seconds{0.25f};
        bones->Stop(clip::FighterMClipGrab);
        bones->Play(clip::FighterMClipThrowWindUp, PlayMode::StopAll);
        co_yield Seconds{bones->Length(clip::FighterMClipThrowWindUp)};
        AudioController::Play(sound::FighterMSoundAreaStrike);
        AudioController::Play(sound::FighterMSoundSwing);
        bones->Play(clip::FighterMClipThrow, PlayMode::StopAll);
        holding = false;
        held->Send(msg::ReleaseCaught);
        if (target) target->SetPosition(Position() + kThrowLanding.WithX(kThrowLanding.x * Facing()));
        held->Send(HeavyBlow(), attackPower);
        roaming.mode = Roaming::Mode::Wander;
        co_yield kNextFrame;
        held->Send(msg::ThrowForceMessage, Random::Range(1.1f, 1.4f));
        co_yield Seconds{0.4f};
        if (Random::Value() >= 0.2f) StartRoutine(msg::FighterMStreakAttack);
    }

    // Pinned once its clips have posed the hand, not before: so what it holds hangs where the hand is drawn.
    void PinHeldTarget() {
        if (!holding || !target) return;
        const Vector3 point = holdPoint->Position();
        const float y = point.y - kHoldDrop;
        target->SetPosition({point.x, y, Position().z + (y >= kHoldDepthFrom ? kHoldDepth : 0)});
    }

    /// Frees a held hero as its life ends before the throw: the throw ends with the life, and would hold him for good.
    void LetGo() {
        if (!holding) return;
        holding = false;
        StopRoutine(msg::CatchMessage);
        hero->Send(msg::ReleaseCaught);
    }

    Routine StreakAttack() {
        if (bones->IsPlaying(clip::FighterMClipThrow))
            bones->Stop(clip::FighterMClipThrow);
        else if (clipBusy || busy)
            co_return;
        bones->Play(clip::FighterMClipStreak);
        co_yield Seconds{kStreakDelay};
        StartRoutine(msg::BrawlerPrefabStreak);
        AudioController::Play(sound::FighterMSoundAreaStrike);
        AudioController::Play(sound::FighterMSoundSwing);
    }

    // Blows and strikes.

    std::vector<RaycastHit> Cast(float distance) const {
        const float side = Facing();
        return Physics::SphereCastAll(Position() + Vector3{-0.15f * side, 0.1f, 0}, kStrikeRadius, kRight * side,
                                      distance, attackMask);
    }

    Message SideOf(Message fromRight, Message fromLeft) const { return Facing() < 0 ? fromRight : fromLeft; }
    Message HeavyBlow() const { return SideOf(msg::HeroDamageMessageE, msg::HeroDamageMessageF); }

    void StrikeProp(const Collider& prop) const {
        prop.Send(SideOf(msg::HitSideAMessage, msg::HitSideBMessage));
        prop.Send(msg::DamageMessageB, attackPower);
        prop.Send(msg::HitCountMessage, 1);
    }

    /// Its side is drawn first, whether or not the pool has one to give.
    void SpawnImpact() const {
        const float side = Random::Value() >= 0.5f ? -1.f : 1.f;
        if (const auto impact = SpawnFor(0.6f, pool::StagePool, prefab::LandingImpact, Position() - kUp * 0.003f))
            impact->SetLocalScale(kOne.WithX(side) * 1.3f);
    }

    /// The crush that ends its leap.
    void StrikeOnLanding() override {
        camera->Shake();
        SpawnImpact();
        AudioController::Play(sound::FighterMSoundStrikeA);
        AudioController::Play(sound::FighterMSoundStrikeB);
        AudioController::Play(sound::FighterMSoundSwing);
        bones->Play(clip::FighterMClipLandStrike, PlayMode::StopAll);
        const float side = Facing();
        for (const RaycastHit& hit : Physics::SphereCastAll(Position() + Vector3{-0.15f * side, 0.1f, 0},
                                                            kLandingRadius, kRight * side, kLandingReach, attackMask)) {
            const Collider& victim = *hit.collider;
            if (victim.Layer() == layer::kHero) {
                victim.Send(HeavyBlow(), static_cast<float>(attackPower) * kLandingPower);
                victim.Send(msg::HitCountMessage, 1);
            } else if (victim.Layer() == layer::kAlly) {
                StrikeProp(victim);
            }
        }
        roaming.mode = Roaming::Mode::Wander;
    }

    /// Getting up beside the hero, it strikes all round.
    void WakeUp() override {
        if ((target->Position() - Position()).Length() > kAreaRadius) return bones->Play(clip::FighterMClipStandUp);
        Send(msg::DamageShownMessage);
        camera->ShakeClipC();
        SpawnImpact();
        bones->Play(clip::FighterMClipAreaStrike, PlayMode::StopAll);
        AudioController::Play(sound::FighterMSoundAreaStrike);
        AudioController::Play(sound::FighterMSoundSwing);
        for (const Ref<Collider>& victim : Physics::OverlapSphere(Position(), kAreaRadius, attackMask)) {
            if (victim->Layer() == layer::kHero) {
                victim->Send(target->Position().x <= Position().x ? msg::HeroDamageMessageE : msg::HeroDamageMessageF,
                             attackPower);
                victim->Send(msg::HitCountMessage, 1);
            } else if (victim->Layer() == layer::kAlly) {
                victim->Send(msg::HitSideAMessage);
                victim->Send(msg::DamageMessageB, attackPower);
                victim->Send(msg::HitCountMessage, 1);
            }
        }
    }

    Ref<GameObject> holdPoint;  ///< Where a held hero's feet hang, below a bone of the hand.
    Ref<ParticleSystem> soot;
    Ref<GameObject> summonEffect;
    bool holding = false, sweepTick = false;
    float sweepTimer = 0;
};

}  // namespace

void RegisterEnemyFighterM(ScriptRegistry& registry) { registry.Add<EnemyFighterM>(); }

}  // namespace cinder
