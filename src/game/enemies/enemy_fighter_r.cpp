#include "game/combat/character_shadow.h"
#include "game/combat/common.h"
#include "game/combat/effects.h"
#include "game/enemies/hit_effects.h"
#include "game/enemies/marked_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {
    clip::FighterRClipTeleportOut, clip::FighterRClipTeleportIn, clip::FighterRClipDashWindUp,
    clip::FighterRClipDashCharge,  clip::FighterRClipSwipe,      clip::FighterRClipDashRecover,
    clip::FinisherClipHoldA,       clip::FinisherClipHoldB,      clip::FinisherClipHit,
    clip::FinisherClipStrike,      clip::FinisherClipPoseA,      clip::FinisherClipPoseB,
    clip::FinisherClipThrow,
};
constexpr ClipName kDashClips[] = {clip::FighterRClipDashWindUp, clip::FighterRClipDashCharge, clip::FighterRClipSwipe};
constexpr ClipName kBlinkClips[] = {clip::FighterRClipTeleportOut, clip::FighterRClipTeleportIn};
/// Busy with these alone, it still turns to the hero.
constexpr ClipName kTurningClips[] = {clip::FighterRClipTeleportOut, clip::FighterRClipTeleportIn,
                                      clip::FighterRClipDashWindUp, clip::FighterRClipDashCharge,
                                      clip::FighterRClipDashRecover};
constexpr ClipName kHurtClips[] = {clip::EnemyClipHurtA, clip::EnemyClipHurtB, clip::EnemyClipHurtC};

constexpr FighterTraits kTraits{
    .member = {.dropsForHeroes = true, .wanders = false, .findsPrefabsAtStart = true, .findsDebrisAtStart = true},
    .hold = {.loud = true, .refusedInAir = true},
    .outOfReachAfter = 1.5f,
    .hurtClips = 3,
    .breakShowsBones = true,
    .flinchSnapsUp = false,
    .fallsFastInClips = true,
    .mayDashAsItRises = false,
    .busyClips = kBusyClips};
// Its second cry sounds as a shock takes it, as a finisher staggers it and now and then as it falls.
constexpr VictimVoices kVoices{.hurt = sound::FighterRSoundHurt,
                               .defeat = sound::FighterRSoundDefeat,
                               .finalBlow = sound::FighterRSoundFinalBlow,
                               .guard = sound::FighterRSoundHurt,
                               .finalBlowB = sound::EnemySoundDefeatB,
                               .finishedCry = sound::FighterRSoundHurt};

constexpr float kRareItemFrom = 0.97f;
constexpr float kTooClose = 0.5f, kBlinkReady = 2, kBlinkTime = 0.78f, kDepthBeyond = 0.06f;
constexpr float kLampReach = 0.043f, kChargeScale = 0.00036f, kBlastScale = 0.0006f;
constexpr Vector3 kLampOffset{kLampReach, 0.0169234f, -0.0145f};

/// The signalman: an ink spirit in a signal-box coat that never walks. It swings its lamp low to charge a light and
/// looses it along the floor, and blinks out to stand again beyond a hero who comes too close.
class EnemyFighterR final : public MarkedFighter {
public:
    EnemyFighterR() : MarkedFighter(kTraits, kVoices) {
        finishScattersAbove = 0.4f;
        skipsLastFinisher = true;
    }

    static void Describe(ScriptType<EnemyFighterR>& type) {
        using Self = EnemyFighterR;
        type.Include<MarkedFighter>();
        DescribeFinisher(type);
        // Rooted to its post, it cannot be seized and thrown: only its own finisher lifts it.
        type.Forget(msg::ThrowGrabMessage);
        type.Field("teleportRange", &Self::teleportRange);
        type.Field("chargeTime", &Self::chargeTime);
        type.On(msg::Start, &Self::Start);
        type.On(msg::SpawnedMessage, &Self::Activate);
        // A burst puts out the light it is charging, though the swing still comes.
        for (Message burst : {msg::BurstDamageMessage, msg::AreaDamageMessage})
            type.On(burst, [](Self& self, int amount) {
                self.DropCharge();
                self.TakeTickDamageB(amount);
            });
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::EnemyAttackRoutine, &Self::DashRoutine);
        type.On(msg::FighterRTeleportRoutine, &Self::TeleportRoutine);
        type.On(msg::FighterRSlashVolleyRoutine, &Self::SlashRoutine);
    }

private:
    /// Its depth limits, then the family's walls, hero and prefabs, then what it alone spawns: a scene short of any
    /// stops here, not at the first blink or swing.
    void Start() {
        farLimit = Require(object::BackLimitMarker);
        nearLimit = Require(object::FrontLimitMarker);
        Fighter::Start();
        leftWall = Require(object::LeftWallMarker);
        rightWall = Require(object::RightWallMarker);
        RequirePrefab(pool::EffectPool, prefab::FighterRPrefabDash);
        RequirePrefab(pool::StagePool, prefab::FighterRPrefabSlash);
        bones->State(clip::FinisherClipHoldA).speed = 1.21f;
    }

    void Activate() {
        ResetLife();
        ResetMark();
        DropCharge();  // a light that its last life left charging goes out with it
        JoinGroup();
        ApplyStageStats();
        SetLayer(LivingLayer());
        bones->Play(clip::FighterRClipTeleportIn);
        AudioController::Play(sound::FighterRSoundAppear);
        AudioController::Play(sound::FighterRSoundBlink);
    }

    void Update() {
        Fighter::Update();
        // The light it charges stays at its lamp as it turns.
        if (chargeEffect && chargeEffect->IsActive())
            chargeEffect->SetX(Position().x + kLampReach * (LocalFacing() >= 0 ? 1 : -1));
    }

    void DecideAction() {
        Fighter::DecideAction();
        // It keeps its lamp towards the hero as it charges and as it blinks; a blow or its swing holds it.
        if (!busy && clipBusy && bones->IsPlayingAny(kTurningClips) && !bones->IsPlayingAny(kHurtClips) &&
            !bones->IsPlaying(clip::FighterRClipSwipe) && !IsHeld())
            if (const float side = target->Position().x - Position().x; side != 0) Face(side);
        UpdateIdle();
        if (busy || clipBusy) return;
        if (hp >= 1 && targetStatus) CloseIn();
    }

    /// Its idle stops under whatever keeps it busy and starts again, from its first frame, once nothing does.
    void UpdateIdle() {
        const bool idling = bones->IsPlaying(clip::EnemyClipIdle);
        if (busy || clipBusy) {
            if (idling) bones->Stop(clip::EnemyClipIdle);
        } else if (!idling) {
            bones->Play(clip::EnemyClipIdle);
        }
    }

    // It stands where it is: its only steps are the blink and the flights that hits give it.
    bool IsPursuing() const override { return true; }

    /// Its time between attacks, and the blink away from a hero who comes too close.
    void CloseIn() override {
        const float dt = Time::Delta();
        if ((attackTimer += dt) >= attackInterval && !bones->IsPlayingAny(kBlinkClips)) {
            attackTimer = 0;
            StartRoutine(msg::EnemyAttackRoutine);
            attackInterval = Random::Range(0.5f, 1.0f);
        }
        if ((teleportTimer += dt) < kBlinkReady || bones->IsPlayingAny(kDashClips)) return;
        if (Distance(Position(), target->Position()) < kTooClose) StartRoutine(msg::FighterRTeleportRoutine);
    }

    // Down beside the hero, it blinks away before it gets up.
    void Landed() override {
        if (Distance(Position(), target->Position()) < kTooClose) StartRoutine(msg::FighterRTeleportRoutine);
    }

    /// Four times in ten it breaks apart as it falls.
    void Defeat() override {
        NotifyDefeat();
        HideMark();
        // Its head drops with its own death voice, as at a finisher's last blow.
        BreakOnDefeat(0.6f, kVoices.finalBlow, kVoices.finalBlowB);
        if (Random::Value() > 0.5f) Voice(kVoices.defeat);
        hero->CountBossKill();
    }

    void PlayHitSounds() override { PlayFighterHitSounds(hp, 0.7f, kVoices.hurt); }

    // A body thrown into it passes through: it stands rooted to its post. It has no guard, and rolls for none.
    bool Blocks(Hit hit, int) override { return hit == Hit::Body; }
    /// As the cutpurse, a jab on its feet knocks it back.
    void ReactOnFeet() override { BeginLaunch(kJabKnockBack, 0); }

    /// Three pickups, and now and then a blade of any kind.
    void Vanish() override {
        const Vector3 place = VanishInSmoke();
        LeaveThreePickups(place);
        LeaveRareItem(place, std::nullopt, kRareItemFrom);
    }

    /// The body's own sign: 0 only before it ever faced anything.
    float LocalFacing() const { return model->LocalScale().x; }

    // The lamp.

    Routine DashRoutine() {
        bones->Play(clip::FighterRClipDashWindUp);
        AudioController::Play(sound::FighterRSoundDash);
        co_yield Seconds{0.14f};
        bones->Play(clip::FighterRClipDashCharge);
        chargeEffect = SpawnLight(kChargeScale);
        co_yield Seconds{chargeTime};
        bones->Play(clip::FighterRClipSwipe);
        if (chargeEffect) chargeEffect->Send(msg::ChargeReleaseMessage);
        chargeEffect = {};
        AudioController::Play(sound::FighterRSoundBlink);
        if (const Ref<GameObject> blast = SpawnLight(kBlastScale)) blast->Send(msg::BlastStartMessage);
        co_yield Seconds{0.75f};
        if (Distance(Position(), target->Position()) >= kTooClose)
            bones->Play(clip::FighterRClipDashRecover);
        else
            StartRoutine(msg::FighterRTeleportRoutine);
    }

    Ref<GameObject> SpawnLight(float scale) const {
        const float side = LocalFacing() >= 0 ? 1.f : -1.f;
        const Ref<GameObject> light =
            Pool(pool::EffectPool)
                .Spawn(prefab::FighterRPrefabDash, Position() + kLampOffset.WithX(kLampOffset.x * side), kTilt);
        if (light) light->SetLocalScale(kOne * scale);
        return light;
    }

    /// Whatever stops its attacks puts out the light it is charging: left at the lamp, it would hang there unswung.
    void StopAttacks() override {
        Fighter::StopAttacks();
        DropCharge();
    }

    void DropCharge() {
        if (chargeEffect && chargeEffect->IsActive()) ReturnToPool(chargeEffect);
        chargeEffect = {};
    }

    Routine SlashRoutine() { return SlashVolleyRoutine(prefab::FighterRPrefabSlash); }

    // The blink.

    Routine TeleportRoutine() {
        SetMarkVisible(false);
        SetLayer(layer::kDead);
        const Ref<CharacterShadowA> shadow = Get<CharacterShadowA>();
        shadow->HideShadow();
        bar.Fold();
        // Its statuses end, but their tint stays on it till something else sets it.
        status.EndKeepingTint();
        teleportTimer = 0;
        bones->Play(clip::FighterRClipTeleportOut);
        AudioController::Play(sound::FighterRSoundBlink);
        if (Random::Value() >= 0.7f) AudioController::Play(sound::FighterRSoundAppear);
        co_yield Seconds{kBlinkTime};

        // Beyond the hero where there is room, else back on its own side of him.
        const float heroX = target->Position().x;
        const float away = Random::Range(teleportRange - 0.1f, teleportRange);
        float x;
        if (Position().x < heroX)
            x = rightWall->Position().x - heroX > teleportRange ? heroX + away : heroX - away;
        else
            x = heroX - leftWall->Position().x > teleportRange ? heroX - away : heroX + away;
        const float z = Random::Range(nearLimit->Position().z - kDepthBeyond, farLimit->Position().z + kDepthBeyond);
        SetPosition(Position().WithX(x).WithZ(z));
        bones->Play(clip::FighterRClipTeleportIn);
        // It turns to the hero as it stands again, its blink clips busy or not.
        if (const float side = target->Position().x - Position().x; side != 0) Face(side);
        shadow->SpawnShadow();
        SetMarkVisible(MarkShown());
        SetLayer(LivingLayer());
    }

    float teleportRange = 0.7f, chargeTime = 1.5f;
    float attackTimer = 0, attackInterval = 1;
    float teleportTimer = 1.5f;  ///< Kept from life to life, as the blink's readiness.
    Ref<GameObject> chargeEffect;
    Ref<GameObject> leftWall, rightWall, farLimit, nearLimit;
};

/// The signalman's light. Charging, it swells at the lamp and bursts harmlessly when let go; loosed, it skims along
/// the floor towards the hero and bursts on the first body that it meets.
class FighterRLight final : public Script {
public:
    static void Describe(ScriptType<FighterRLight>& type) {
        using Self = FighterRLight;
        type.Field("speed", &Self::speed);
        type.Field("damage", &Self::damage);
        type.Field("hitRadius", &Self::hitRadius);
        type.Field("hitMask", &Self::hitMask);
        type.Field("life", &Self::life);
        type.On(msg::SpawnedMessage, [](Self& self) { self.flying = false; });
        type.On(msg::ChargeReleaseMessage, &Self::Burst);
        type.On(msg::BlastStartMessage, &Self::LaunchRoutine);
        type.On(msg::Update, &Self::Fly);
    }

private:
    static constexpr float kBurstTime = 0.4f;

    Routine LaunchRoutine() {
        const float toHero = Require(tag::PlayerTag)->Position().x - Position().x;
        direction = toHero >= 0 ? 1.f : -1.f;
        Object()->SetScaleX(Abs(LocalScale().x) * direction);
        flying = true;
        AudioController::Play(sound::FighterRSoundBlast);
        co_yield Seconds{life};
        if (flying) Burst();
    }

    void Fly() {
        if (!flying) return;
        Translate(kRight * (direction * speed * Time::Delta()), Space::World);
        for (const Ref<Collider>& victim : Physics::OverlapSphere(Position(), hitRadius, hitMask)) {
            if (victim->Layer() == layer::kHero) {
                victim->Send(direction > 0 ? msg::HeroDamageMessageB : msg::HeroDamageMessageA, damage);
            } else {
                victim->Send(direction > 0 ? msg::HitSideBMessage : msg::HitSideAMessage);
                victim->Send(msg::DamageMessage, damage);
            }
            return Burst();
        }
    }

    void Burst() {
        flying = false;
        AudioController::Play(sound::FighterRSoundBurst);
        if (const auto ring = SpawnFor(kBurstTime, pool::EffectPool, prefab::ShotBurstPrefab, Position(), kTilt))
            ring->SetLocalScale(kOne * (LocalScale().y / kBlastScale));
        ReturnToPool(Object());
    }

    float speed = 0.9f, hitRadius = 0.05f, life = 1.6f, direction = 1;
    int damage = 6;
    LayerMask hitMask = LayerMask::Of(layer::kHero, layer::kAlly);
    bool flying = false;
};

}  // namespace

void RegisterEnemyFighterR(ScriptRegistry& registry) { registry.Add<EnemyFighterR, FighterRLight>(); }

}  // namespace cinder
