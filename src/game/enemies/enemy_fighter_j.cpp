#include "game/enemies/hit_effects.h"
#include "game/enemies/marked_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {
    clip::EnemyClipGuard,    clip::FighterJClipWindUpD, clip::FighterJClipAttackD, clip::FighterJClipLandingStrike,
    clip::FighterJClipRoar,  clip::FighterJClipTaunt,   clip::FinisherClipHoldA,   clip::FinisherClipHoldB,
    clip::FinisherClipHit,   clip::FinisherClipStrike,  clip::FinisherClipPoseA,   clip::FinisherClipPoseB,
    clip::FinisherClipThrow,
};

constexpr FighterTraits kTraits{
    .member = {.yieldsToken = false},
    .launches = kJugglerLaunches,
    .hold = {.loud = true, .refusedInAir = true},
    .overlayAfterStun = 4,
    .breakShowsBones = true,
    .busyClips = kBusyClips,
};
constexpr VictimVoices kVoices{sound::FighterJSoundHurt, sound::FighterJSoundDefeat, sound::FighterJSoundFinalBlow,
                               sound::FighterJSoundGuard};

constexpr Approach kAtRange[] = {{0.5f, 0.51f, 0.03f}, {0.37f, 0.38f, 0.03f}, {0.37f, 0.38f, 0.03f}};
constexpr ClipName kWindUps[] = {clip::EnemyClipWindUpA, clip::EnemyClipWindUpB, clip::EnemyClipWindUpC};
constexpr ClipName kBlows[] = {clip::EnemyClipAttackA, clip::EnemyClipAttackB, clip::EnemyClipAttackC};
constexpr float kLeapReach = 0.5f, kLeapSpeedX = 4.2f, kLeapSpeedZ = 7, kLeapClipSpeed = 1.3f, kLeapGravity = 5.5f;
constexpr float kFollowSpeed = 0.35f, kFollowTime = 1, kFollowFrom = 0.25f;
/// The flare flies in the hero's lane at chest height, or it would pass him by.
constexpr float kFlareHeight = 0.1f;
constexpr float kDustEvery = 0.2f, kRoarWait = 0.37f;

/// The bosun: an ink spirit in oilskins that trades oar combos, leaps on the hero from afar and guards. Its charged
/// blow throws a rivet, cracks the ground under the hero or fires a flare, by variant. A hit may open it to a finisher.
class EnemyFighterJ final : public MarkedFighter {
public:
    EnemyFighterJ() : MarkedFighter(kTraits, kVoices) { roaming.lockAbove = 0.4f; }

    static void Describe(ScriptType<EnemyFighterJ>& type) {
        type.Include<MarkedFighter>();
        DescribeFinisher(type);
        type.Field("attackVariant", &EnemyFighterJ::attackVariant);
        type.On(msg::SpawnedMessage, &EnemyFighterJ::Activate);
        type.On(msg::Update, &EnemyFighterJ::Update);
        type.On(msg::AfterUpdate, &EnemyFighterJ::DecideAction);
        type.On(msg::EnemyAttackRoutine, &EnemyFighterJ::AttackRoutine);
        type.On(msg::FighterJFollowRoutine, &EnemyFighterJ::FollowHeroRoutine);
        type.On(msg::FighterJFollowMarkRoutine, &EnemyFighterJ::FollowMarkRoutine);
        type.On(msg::FighterJRoarRoutine, &EnemyFighterJ::RoarRoutine);
        type.On(msg::HeroHitMessage, &EnemyFighterJ::PlayHitTaunt);
        type.On(msg::EnemyBroadcastMessage, [](EnemyFighterJ& self) { self.roarTimer = 0; });
    }

private:
    enum class Attack { Combo, Charged, Landing };
    /// It steps up beside the hero, or along the floor to where the hero stood.
    enum class Follow { None, Hero, Mark };

    void Activate() {
        ResetLife();
        ResetMark();
        JoinGroup();
        const StageStats& row = ApplyStageStats();
        TakePaceFrom(row);
        idleInterval = Random::Range(row.timingA, row.timingA + 2.2f);
        leapInterval = Random::Range(row.timingB, row.timingB + 12.2f);
        idleTimer = leapTimer = static_cast<float>(Random::Range(5, 15));
        leapAttackPending = false;
        follow = Follow::None;
        StartRoutine(SpawnGuardRoutine());
    }

    Routine SpawnGuardRoutine() {
        SetLayer(layer::kDead);
        co_yield kNextFrame;
        SetLayer(LivingLayer());
    }

    void Update() {
        Fighter::Update();
        if (body.grounded && IsPursuing() && Elapsed(dustTimer, kDustEvery))
            StartRoutine(DustRoutine(Object(), Facing()));
        if (busy || IsPursuing() || leapAttackPending || !target) return;
        const Vector3 offset = ToTarget();
        if (Elapsed(idleTimer, idleInterval)) {
            // A failed roll keeps the wait run out, to roll again next frame; a near hero is followed only to its mark.
            if (Random::Value() <= 0.3f)
                idleTimer = idleInterval;
            else if (Random::Range(0, 2) == 1)
                StartRoutine(msg::FighterJFollowMarkRoutine);
            else if (Abs(offset.x) >= kFollowFrom || Abs(offset.z) >= kFollowFrom)
                StartRoutine(msg::FighterJFollowRoutine);
        }
        if (IsPursuing() || Abs(offset.x) > kLeapReach) return;
        if (Elapsed(leapTimer, leapInterval)) {
            if (Random::Value() <= 0.8f)
                leapTimer = leapInterval;
            else if (Random::Range(0, 2) == 0)
                LeapAtHero();
        }
    }

    void DecideAction() {
        RoarTimer();
        if (IsPursuing() && !busy) FollowStep();
        Fighter::DecideAction();
    }

    bool IsPursuing() const override { return follow != Follow::None; }

    // Walks.

    // The walk to an attack is chosen as each chance comes, and kept until an attack begins.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        if (ranOut.rest) attackPick = Random::Range(0, 4);
        if (!ranOut.action) return;
        if (roaming.actionLocked) closeInAtRange = Random::Value() > 0.4f;
        attackPick = Random::Range(0, 4);
    }

    void CloseIn() override {
        const bool atRange =
            roaming.charging ? attackPick < 2 || (attackPick == 2 && attackVariant != 2) : closeInAtRange;
        const int variant = Clamp(attackVariant, 0, 2);
        if (AimApproach(atRange ? kAtRange[variant] : kCloseApproach)) {
            bones->Stop(clip::FighterJClipAdvance);
            if (!clipBusy && !leapAttackPending)
                StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(atRange ? Attack::Charged : Attack::Combo));
        }
        Walk();
    }

    Routine FollowHeroRoutine() { return FollowRoutine(Follow::Hero); }
    Routine FollowMarkRoutine() { return FollowRoutine(Follow::Mark); }

    Routine FollowRoutine(Follow kind) {
        if (Random::Value() > 0.7f) AudioController::Play(sound::FighterJSoundVoice);
        if (kind == Follow::Mark) markPosition = target->Position();
        follow = kind;
        co_yield Seconds{kFollowTime};
        if (follow == kind) follow = Follow::None;
        bones->Stop(clip::FighterJClipAdvance);
    }

    void FollowStep() {
        bones->Play(clip::FighterJClipAdvance);
        moveSpeed = kFollowSpeed;
        if (follow == Follow::Hero) {
            if (ToTarget().Length() > 0 && targetStatus->grounded) AimBeside(target->Position(), kCloseApproach.offset);
            if (ToTarget().x != 0 && TargetWithin(kCloseApproach.reachX, kCloseApproach.reachZ)) EndFollow();
        } else {
            // Along the floor only: the depth of the mark is not sought.
            if (targetStatus->grounded) AimBeside(markPosition.WithZ(walker->Position().z), kCloseApproach.offset);
            if (Abs(markPosition.x - Position().x) <= kCloseApproach.reachX) EndFollow();
        }
        MatchGaitDirection(clip::FighterJClipAdvance, 1);
        Walk();
    }

    void EndFollow() {
        follow = Follow::None;
        bones->Stop(clip::FighterJClipAdvance);
    }

    void LeapAtHero() {
        if (busy || !body.grounded || bones->IsPlaying(clip::EnemyClipLand)) return;
        EndFollow();
        StopRoutine(msg::FighterJFollowRoutine);
        const Vector3 offset = ToTarget();
        if (offset.x != 0) leapDrift.x = offset.x * kLeapSpeedX;
        if (offset.z != 0) leapDrift.z = offset.z * kLeapSpeedZ;
        Jump(leapDrift, kLeapClipSpeed, kLeapGravity);
        leapAttackPending = true;
        AudioController::Play(sound::FighterJSoundLeap);
    }

    void TouchGround() override {
        const bool leaping = bones->IsPlaying(clip::EnemyClipJump);
        Fighter::TouchGround();
        if (leaping) AudioController::Play(sound::FighterJSoundLand);
        if (!leapAttackPending) return;
        leapAttackPending = false;
        StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(Attack::Landing));
    }

    // Attacks.

    Routine AttackRoutine(int kind) {
        follow = Follow::None;
        const auto attack = static_cast<Attack>(kind);
        if (attack == Attack::Landing) {
            roaming.BeginAttack();
            OpenStrike();
            AudioController::Play(sound::FighterJSoundLand);
            Land(clip::FighterJClipLandingStrike, {});
            co_return;
        }
        if (attack == Attack::Charged) {
            AudioController::Play(sound::FighterJSoundCharge);
            co_yield WindUp(clip::FighterJClipWindUpD);
            OpenStrike();
            bones->Play(clip::FighterJClipAttackD, PlayMode::StopAll);
            LetLoose();
            roaming.mode = Roaming::Mode::Wander;
            co_return;
        }
        const int combo = Random::Range(0, 3);
        co_yield WindUp(kWindUps[combo]);
        OpenStrike();
        Land(kBlows[combo], {});
    }

    void OpenStrike() const {
        AudioController::Play(sound::FighterJSoundSwing);
        if (Random::Value() > 0.5f) AudioController::Play(sound::FighterJSoundVoice);
    }

    /// The charged blow's missile, by variant: a bolt, a crack under the target, or a flare.
    void LetLoose() const {
        const float side = Facing();
        const Vector3 place = Position();
        if (attackVariant == 0) {
            if (const auto bolt =
                    Pool(pool::EffectPool)
                        .Spawn(prefab::FighterJPrefabBolt, place + Vector3{0.1f * side, 0.065f, 0.0384f}, kTilt))
                bolt->Send(side > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
        } else if (attackVariant == 1) {
            Pool(pool::EffectPool)
                .Spawn(prefab::FighterJPrefabCrack, {target->Position().x, kGroundY, place.z},
                       Quaternion::Euler(90, 0, 0));
        } else if (attackVariant == 2) {
            const auto flare = Pool(pool::EffectPool)
                                   .Spawn(prefab::FighterJPrefabFlare, place + Vector3{0.3f * side, kFlareHeight, 0});
            if (flare) flare->Send(side > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
            if (SpawnFor(0.3f, pool::StagePool, prefab::FighterJPrefabFlash,
                         {place.x + 0.29f * side, 0.3381766f, place.z - 0.05f}, kTilt) &&
                flare)
                flare->SetScaleX(side);
        }
    }

    // The roar, every 10 to 15 seconds of its own time, and the taunt when another has hit the hero.

    void RoarTimer() {
        if (!busy) roarTimer += Time::Delta();
        if (roarTimer < static_cast<float>(Random::Range(10, 15))) return;
        roarTimer = 0;
        stage->BroadcastToEnemies();
        if (Random::Value() >= 0.2f) StartRoutine(msg::FighterJRoarRoutine);
    }

    Routine RoarRoutine() {
        if (busy || clipBusy) co_return;
        bones->Play(clip::FighterJClipRoar);
        co_yield Seconds{kRoarWait};
        AudioController::Play(sound::FighterJSoundRoar);
        co_yield SlashVolleyRoutine(prefab::FighterJPrefabRoarSlash);
    }

    void PlayHitTaunt() {
        if (busy || clipBusy) return;
        bones->Play(clip::FighterJClipTaunt);
        AudioController::Play(sound::FighterJSoundTaunt);
    }

    int attackVariant = 0;
    float idleTimer = 0, idleInterval = 4, leapTimer = 0, leapInterval = 8;
    float dustTimer = 0, roarTimer = 0;
    Vector3 leapDrift, markPosition;
    Follow follow = Follow::None;
    bool leapAttackPending = false;
    int attackPick = 0;
    bool closeInAtRange = false;
};

}  // namespace

void RegisterEnemyFighterJ(ScriptRegistry& registry) { registry.Add<EnemyFighterJ>(); }

}  // namespace cinder
