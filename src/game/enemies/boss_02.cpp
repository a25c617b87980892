#include <algorithm>

#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::Boss02ClipSwipe,      clip::Boss02ClipPunch,        clip::Boss02ClipRollWindUp,
                                   clip::Boss02ClipRoll,       clip::Boss02ClipRollEndA,     clip::Boss02ClipRollEndB,
                                   clip::Boss02ClipSlam,       clip::Boss02ClipFlurryWindUp, clip::Boss02ClipFlurry,
                                   clip::Boss02ClipFlurryEndA, clip::Boss02ClipFlurryEndB};
constexpr ClipName kRollClips[] = {clip::Boss02ClipRollWindUp, clip::Boss02ClipRoll, clip::Boss02ClipRollEndA,
                                   clip::Boss02ClipRollEndB};
constexpr BossTraits kTraits{.number = 2,
                             .look = kSteadyHitLook,
                             .stillsHero = false,
                             .tellsHeroSide = false,
                             .busyClips = kBusyClips,
                             .turnsAtStart = false};
// What its defeat stops: a slam in flight still lands, and a roll's turns run on.
constexpr Message kAttacks[] = {msg::Boss02SwipeRoutine, msg::Boss02PunchRoutine, msg::Boss02FlurryRoutine,
                                msg::Boss02RollRoutine};

constexpr float kSpacing = 0.27f, kStandNear = 0.1f, kStandFar = 0.28f, kStandDepth = 0.02f;
constexpr float kNearReach = 0.28f, kFarReach = 0.45f, kReachDepth = 0.03f, kFlurryRoll = 0.4f;
constexpr float kWalkSpeed = 0.15f, kWalkClipSpeed = 1.1f, kGaitFade = 0.1f, kDriftSpeed = 0.7f;
constexpr float kStepTurn = -0.06f;  ///< Of the stride bone's quaternion z: the foot comes down.
constexpr float kReadyWindow = 3, kLeapTime = 1.23f, kLandingRadius = 0.3f;
constexpr float kRollPass = 2.3f, kBeyondWall = 0.2f;
constexpr int kRollPasses = 5, kCrowdedArena = 3, kShockwaveSteps = 30;
constexpr float kSideOffsetRight = 0.1002778f, kSideOffsetLeft = -0.1145959f;
constexpr Vector3 kLandingOffset{0.026f, -0.0156f, 0.038f};

/// The strikes of its fists: swept from behind its back, up and forwards.
struct FistBlow {
    float distance;
    bool half = false;    ///< Half the attack power, to the hero and to allies alike.
    float allyShare = 1;  ///< Allies take this share of the attack power.
};
constexpr FistBlow kFlurryBlow{.distance = 0.4f, .half = true}, kSwipeBlow{.distance = 0.6f},
    kPunchBlow{.distance = 0.6f, .allyShare = 1.5f};

/// The wave that its punch sends along the floor: it knocks down what it runs into, once each, and dies out.
class Boss02Shockwave final : public Script {
public:
    int lifeSteps = 0;  ///< Set by the boss as it punches.

    static void Describe(ScriptType<Boss02Shockwave>& type) {
        using Self = Boss02Shockwave;
        type.Field("speed", &Self::speed);
        type.Field("damage", &Self::damage);
        type.Field("hitRadius", &Self::hitRadius);
        type.Field("hitMask", &Self::hitMask);
        type.On(msg::RelayPreHitMessageA, [](Self& self) { self.struck.clear(); });
        type.On(msg::RelayPreHitMessageB, &Self::Show);
        type.On(msg::HitSideAMessage, [](Self& self) { self.direction = 1; });
        type.On(msg::HitSideBMessage, [](Self& self) { self.direction = -1; });
        type.On(msg::ShockwaveLaunchMessage, &Self::Launch);
        type.On(msg::Update, &Self::Update);
        type.On(msg::DespawnedMessage, [](Self& self) {
            self.running = false;
            self.Get<Renderer>()->SetEnabled(false);
        });
    }

private:
    void Show() const { Get<Renderer>()->SetEnabled(true); }

    void Launch() {
        Object()->SetScaleX(direction);
        SetPosition(Position().WithY(kGroundY));
        running = true;
        steps = 0;
        AudioController::Play(sound::Boss02SoundShockwave);
    }

    void Update() {
        if (!running) return;
        Translate(kRight * (direction * speed * Time::Delta()));
        for (const Ref<Collider>& victim : Physics::OverlapSphere(Position() + kUp * hitRadius, hitRadius, hitMask)) {
            if (std::ranges::find(struck, victim.Pointer()) != struck.end()) continue;
            struck.push_back(victim.Pointer());
            if (victim->Layer() == layer::kHero) {
                victim->Send(direction > 0 ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, damage);
            } else {
                victim->Send(direction > 0 ? msg::HitSideBMessage : msg::HitSideAMessage);
                victim->Send(msg::DamageMessage, damage);
            }
        }
        if (++steps >= lifeSteps) {
            running = false;
            ReturnToPool(Object());
        }
    }

    float speed = 1.5f, hitRadius = 0.05f, direction = 1;
    int damage = 5, steps = 0;
    LayerMask hitMask = LayerMask::Of(layer::kHero, layer::kAlly);
    std::vector<const Collider*> struck;  ///< Only compared, never followed.
    bool running = false;
};

/// The Cooper's Cask: a hooped iron barrel on short legs, with two great fists. He swipes and pummels up close,
/// punches out a wave along the floor, jumps on the hero, and curls up to roll from wall to wall at the hero's depth.
class Boss02 final : public Boss {
public:
    Boss02() : Boss(kTraits) { attackPower = 6; }

    static void Describe(ScriptType<Boss02>& type) {
        using Self = Boss02;
        type.Include<Boss>();
        type.Field("moveSpeed", &Self::moveSpeed);
        type.Field("liftSpeed", &Self::liftSpeed);
        type.Field("driftBone", &Self::driftBone);
        type.Field("strideBone", &Self::strideBone);
        type.Field("stepAnimation", &Self::stepAnimation);
        type.Field("sideOffset", &Self::sideOffset);
        type.Field("defeatMarker", &Self::defeatMarker);
        type.Field("dust", &Self::dust);
        type.Field("shadow", &Self::shadow);
        type.Field("driftDepth", &Self::driftDepth);
        type.Field("altHurt", &Self::altHurt);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::SetUpRoutine);
        type.On(msg::PlayAppearClip, [](Self& self) { self.bones->Play(clip::BossClipAppear); });
        // Between bursting out and its roar its stage has it stand at rest.
        type.On(msg::BossCueMessageC, [](Self& self) { self.bones->Play(clip::BossClipIdle); });
        type.On(msg::PlayRoarClip, [](Self& self) { self.bones->Play(clip::BossClipRoar); });
        // Its fall does not turn the hero by itself; its stage may ask for that.
        type.On(msg::HeroNoticeRoutine, &Self::HeroSideRoutine);
        type.On(msg::Boss02SwipeRoutine, &Self::SwipeRoutine);
        type.On(msg::Boss02FlurryRoutine, &Self::FlurryRoutine);
        type.On(msg::Boss02PunchRoutine, &Self::PunchRoutine);
        type.On(msg::Boss02SlamRoutine, &Self::SlamRoutine);
        type.On(msg::Boss02RollRoutine, &Self::RollRoutine);
        type.On(msg::Boss02RollTurnRoutine, &Self::RollTurnRoutine);
        type.On(msg::Boss02RollEndRoutine, &Self::RollEndRoutine);
        type.On(msg::CompanionCallA, [](Self& self) { self.shadow->SetEnabled(false); });
        type.On(msg::CompanionCallB, [](Self& self) { self.shadow->SetEnabled(true); });
        // A blow from the side, or a shock wave, knocks dust out of its staves; the stage may knock some out alone.
        for (const Message jolt : {msg::HitSideAMessage, msg::HitSideBMessage, msg::ShockwaveDamageMessage})
            type.On(jolt, &Self::Jolt);
        type.On(msg::Boss02PuffDust, &Self::PuffDust);
        // A cask set to stagger flinches at every plain blow, not only at those from the side.
        type.On(msg::DamageMessage, [](Self& self, int amount) {
            self.TakeDamage({}, amount);
            if (self.altHurt && self.alive) self.Flinch();
        });
        // Curled up, it shrugs off the blows that would land on its back; they only ring.
        type.On(msg::DamageMessageB, [](Self& self, int amount) {
            if (self.rolling) return self.PlayHitSounds();
            self.TakeDamage({}, amount);
        });
    }

private:
    /// A stage without its sounds, its result panel, a wall or a depth mark stops it here, as it wakes.
    void Awake() {
        // A tagged object without the script leaves its field empty until it is first used.
        Require(tag::AudioControllerTag2)->Get<AudioController>();
        Boss::Awake();
        // It has no entrance of its own: the stage shows it by waking it.
        SetVisible(true);
        Require(tag::ResultPanelTag);
        leftWall = Require(object::LeftWallMarker);
        rightWall = Require(object::RightWallMarker);
        backMark = Require(object::DepthMarkerA);
        frontMark = Require(object::DepthMarkerB);
    }

    /// It takes its bearings, then hides until the stage wakes it; waking it again does not run this again.
    Routine SetUpRoutine() {
        hero = Require(tag::PlayerTag);
        for (const PrefabName each :
             {prefab::Boss02PrefabSmoke, prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB,
              prefab::HitSparkPrefab, prefab::LandingImpact, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::UnitPool, prefab::Boss02PrefabShockwave);
        Boss::Start();
        FaceHero();
        attack.interval = static_cast<float>(Random::Range(1, 2));
        punch.interval = static_cast<float>(Random::Range(5, 7));
        slamInterval = static_cast<float>(Random::Range(4, 6));
        rollInterval = static_cast<float>(Random::Range(7, 10));
        co_yield Seconds{0.1f};
        Object()->SetActive(false);
    }

    void Act() override {
        if (!busy) ChooseMoveClip();
        Translate(Vector3{Facing() * driftBone->LocalScale().x * kDriftSpeed, liftSpeed, driftDepth} * Time::Delta());
        FaceHero();
        if (!busy) Approach();
        RollStep();
        // Its leap's step is its pace too: the gait after it lands, and its way while level with the hero, follow it.
        if (!rollClipPlaying && leaping) moveStep = FlightStep();
        RunTimers();
        RefreshBusy();
        rollClipPlaying = bones->IsPlayingAny(kRollClips);
        CheckFootstep();
        UpdateStatus();
    }

    void FaceHero() {
        if (busy) return;
        FaceNow();
    }

    /// Turns to the hero, with the lamp that hangs at its side; each only from the wrong side.
    void FaceNow() {
        const float side = ToHero().x;
        if (side == 0) return;
        if (model->LocalScale().x != 0) Face(side);  // edge-on, it turns neither way
        const float lamp = sideOffset->LocalPosition().x;
        if (side > 0 && lamp < 0) sideOffset->SetLocalX(kSideOffsetRight);
        if (side < 0 && lamp > 0) sideOffset->SetLocalX(kSideOffsetLeft);
    }

    void ChooseMoveClip() {
        if (moveStep.x == 0 && moveStep.z == 0) return bones->CrossFade(clip::BossClipIdle, kGaitFade);
        bones->CrossFade(clip::BossClipWalk, kGaitFade);
        moveSpeed = kWalkSpeed;
        // Backing away, it walks backwards; edge-on, its walk keeps the way it had.
        if (moveStep.x != 0 && model->LocalScale().x != 0)
            bones->State(clip::BossClipWalk).speed = kWalkClipSpeed * Sign(moveStep.x) * Facing();
    }

    /// A step sounds as the front leg swings back under it.
    void CheckFootstep() {
        if (!bones->IsPlaying(clip::BossClipWalk) && !bones->IsPlaying(clip::Boss02ClipFlurry)) return;
        const float turn = strideBone->LocalRotation().z;
        if (footArmed && turn <= kStepTurn) {
            AudioController::Play(sound::Boss02SoundStep);
            stepAnimation->Replay(clip::Boss02ClipStep);
            footArmed = false;
        } else if (!footArmed && turn > kStepTurn) {
            footArmed = true;
        }
    }

    /// To the point beside the hero on its own side, at his depth; from near there it strikes.
    void Approach() {
        const Vector3 gap = ToHero();
        const float dx = Abs(gap.x), dz = Abs(gap.z);
        if (dx >= kStandNear && dx <= kStandFar && dz <= kStandDepth)
            moveStep = {};
        else if (gap.x != 0)
            moveStep = {gap.x - Sign(gap.x) * kSpacing, 0, gap.z};

        if (dx <= kNearReach && dz < kReachDepth && attack.ready)
            TryAttack(attackRoll >= kFlurryRoll ? msg::Boss02FlurryRoutine : msg::Boss02SwipeRoutine);
        if (dx <= kFarReach && dz < kReachDepth) {
            if (attack.ready && attackRoll >= kFlurryRoll) TryAttack(msg::Boss02FlurryRoutine);
            if (punch.ready) TryAttack(msg::Boss02PunchRoutine);
        }
        const Vector3 aim = moveStep.Normalized();
        moveStep = Vector3{aim.x * moveSpeed, aim.y + liftSpeed, aim.z * moveSpeed} * Time::Delta();
        if (!busy) Translate(moveStep);
    }

    void TryAttack(Message attack) {
        if (!busy) StartRoutine(attack);
    }

    /// Free time ripens its attacks; one that is armed and not used within three seconds lapses.
    void RunTimers() {
        const float dt = Time::Delta();
        if (attack.ready || punch.ready) {
            if ((readyTimer += dt) >= kReadyWindow) {
                if (attack.ready) attack.Clear();
                if (punch.ready) punch.Clear();
                readyTimer = 0;
            }
        } else if (!rollClipPlaying && !busy) {
            for (float* timer : {&attack.timer, &punch.timer, &rollTimer, &slamTimer}) *timer += dt;
        }
        if (!busy && attack.Ripen()) {
            attackRoll = Random::Value();
            attack.interval = static_cast<float>(Random::Range(1, 3));
        }
        if (!busy && punch.timer >= punch.interval) {
            // Its punch would bowl over a crowd of its own.
            punch.ready = stage->groupA.aliveCount <= kCrowdedArena;
            punch.timer = 0;
            punch.interval = static_cast<float>(Random::Range(5, 7));
        }
        if (slamTimer >= slamInterval) {
            StartRoutine(msg::Boss02SlamRoutine);
            slamTimer = 0;
            slamInterval = static_cast<float>(Random::Range(4, 6));
        }
        if (!busy && rollTimer >= rollInterval) {
            StartRoutine(msg::Boss02RollRoutine);
            rollTimer = 0;
            rollInterval = static_cast<float>(Random::Range(7, 10));
        }
    }

    // The fists.

    void Strike(const FistBlow& blow) const {
        const float side = Facing();
        const int power = blow.half ? attackPower / 2 : attackPower;
        const Vector3 origin = Position() + Vector3{-0.15f * side, side > 0 ? 0.15f : 0.1f, 0};
        for (const RaycastHit& hit : Physics::SphereCastAll(origin, 0.1f, {side, 0.3f, 0}, blow.distance, attackMask)) {
            const Collider& victim = *hit.collider;
            if (victim.Layer() == layer::kHero) {
                victim.Send(side > 0 ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, power);
            } else if (victim.Layer() == layer::kAlly) {
                victim.Send(side > 0 ? msg::HitSideBMessage : msg::HitSideAMessage);
                if (blow.allyShare == 1)
                    victim.Send(msg::DamageMessage, power);
                else
                    victim.Send(msg::DamageMessage, static_cast<float>(power) * blow.allyShare);
            } else {
                continue;
            }
            victim.Send(msg::HitCountMessage, 1);
        }
    }

    Routine SwipeRoutine() {
        attack.ready = false;
        readyTimer = 0;
        StopRoutine(msg::Boss02FlurryRoutine);
        bones->Play(clip::Boss02ClipSwipe, PlayMode::StopAll);
        AudioController::Play(sound::Boss02SoundMove);
        co_yield Seconds{0.69f};
        AudioController::Play(sound::Boss02SoundImpact);
        camera->ShakeClipB();
        Strike(kSwipeBlow);
    }

    /// Four jabs, two of which reach, and a flourish.
    Routine FlurryRoutine() {
        attack.ready = false;
        readyTimer = 0;
        StopRoutine(msg::Boss02SwipeRoutine);
        StopGait();
        bones->Play(clip::Boss02ClipFlurryWindUp, PlayMode::StopAll);
        AudioController::Play(sound::Boss02SoundEffort);
        co_yield Seconds{0.66f};
        camera->ShakeClipB();
        StopGait();
        bones->Play(clip::Boss02ClipFlurry, PlayMode::StopAll);
        co_yield Seconds{0.08f};
        for (int jab = 1; jab <= 4; ++jab) {
            camera->ShakeClipB();
            if (jab % 2 == 1) Strike(kFlurryBlow);
            co_yield Seconds{0.17f};
        }
        AudioController::Play(sound::Boss02SoundImpact);
        AudioController::Play(sound::Boss02SoundStomp);
        camera->Shake();
        if (Random::Value() > 0.5f) {
            bones->Play(clip::Boss02ClipFlurryEndA, PlayMode::StopAll);
            co_return;
        }
        bones->Play(clip::Boss02ClipFlurryEndB);
        co_yield Seconds{0.84f};
        bones->Stop(clip::Boss02ClipFlurryEndB);
        bones->Play(clip::Boss02ClipRollEndB);
        AudioController::Play(sound::Boss02SoundMove);
    }

    void StopGait() const {
        bones->Stop(clip::BossClipWalk);
        bones->Stop(clip::BossClipIdle);
    }

    /// A long draw of the glowing fist, a blow, and a wave that runs on along the floor.
    Routine PunchRoutine() {
        punch.ready = false;
        readyTimer = 0;
        StopRoutine(msg::Boss02SwipeRoutine);
        StopRoutine(msg::Boss02FlurryRoutine);
        bones->Play(clip::Boss02ClipPunch, PlayMode::StopAll);
        // Our clips change no art, so the punch lights its fist itself.
        bones->SwapArt(object::Boss02Fist, sprite::Boss02GlowingFist);
        AudioController::Play(sound::Boss02SoundMove);
        co_yield Seconds{1.16f};
        AudioController::Play(sound::Boss02SoundImpact);
        camera->Shake();
        StartRoutine(ShockwaveRoutine());
        Strike(kPunchBlow);
        co_yield Seconds{0.95f};
        bones->Stop(clip::Boss02ClipPunch);
        bones->Play(clip::BossClipIdle);
        bones->SwapArt(object::Boss02Fist, {});
    }

    Routine ShockwaveRoutine() const {
        const bool right = Facing() > 0;
        const Vector3 place = Position() + (right ? Vector3{0.2f, 0.1f, 0} : Vector3{-0.2f, -0.1f, 0});
        const Ref<GameObject> wave = Pool(pool::UnitPool).Spawn(prefab::Boss02PrefabShockwave, place);
        wave->Get<Boss02Shockwave>()->lifeSteps = kShockwaveSteps;
        co_yield Seconds{0.001f};
        for (const Message setUp : {msg::RelayPreHitMessageA, msg::RelayPreHitMessageB,
                                    right ? msg::HitSideAMessage : msg::HitSideBMessage, msg::ShockwaveLaunchMessage})
            wave->Send(setUp);
    }

    // The leap.

    /// It jumps on to the place where the hero stood as it took off.
    Routine SlamRoutine() {
        bones->Play(clip::Boss02ClipSlam);
        AudioController::Play(sound::Boss02SoundMove);
        co_yield Seconds{0.67f};
        AudioController::Play(sound::Boss02SoundEffort);
        TakeOff(kLeapTime);
        FaceNow();
        co_yield Seconds{kLeapTime};
        leaping = false;
        camera->Shake();
        AudioController::Play(sound::Boss02SoundImpact);
        AudioController::Play(sound::Boss02SoundStomp);
        for (const Ref<Collider>& victim : Physics::OverlapSphere(Position(), kLandingRadius, attackMask))
            victim->Send(Random::Range(0, 2) == 0 ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, attackPower);
        // Edge-on, its cracks fall to its left, as all its other spawns do.
        co_yield SettleRoutine(kLandingOffset, 0.5f, true);
    }

    // The roll.

    Routine RollRoutine() {
        bones->Play(clip::Boss02ClipRollWindUp);
        AudioController::Play(sound::Boss02SoundEffort);
        co_yield Seconds{0.6f};
        AudioController::Play(sound::Boss02SoundStomp);
        AudioController::Play(sound::Boss02SoundRollCharge);
        co_yield Seconds{0.32f};
        AudioController::Play(sound::Boss02SoundStomp);
        co_yield Seconds{0.87f};
        SetLayer(layer::kDead);
        SetUntouchable(true);
        rolling = true;
        AudioController::Play(sound::Boss02SoundImpact);
        co_yield Seconds{kRollPass};
        StartRoutine(msg::Boss02RollTurnRoutine);
        if (rolling) rollLoop = AudioController::Play(sound::Boss02SoundRollLoop);
    }

    void RollStep() {
        if (!rolling) return;
        const float side = Facing();
        if (Elapsed(cueTimer, 0.07f)) Send(side > 0 ? msg::RushFacingRightMessage : msg::RushFacingLeftMessage);
        if (Elapsed(shakeTimer, 0.12f) && InsideWalls()) camera->ShakeClipA();
        bones->Play(clip::Boss02ClipRoll);
        // Edge-on, it rolls on the way it was going.
        const float scale = model->LocalScale().x;
        const Vector3 way = scale == 0 ? moveStep.Normalized() : Vector3{side, 0, 0};
        moveStep = (way + kUp * liftSpeed) * Time::Delta();
        Translate(moveStep);
        // Its own side is only bowled over, and counts for no combo.
        if (Elapsed(rollHitTimer, 0.06f)) RamAhead(side, msg::DamageMessageC, false);
        if (rollPasses < kRollPasses) return;
        const float left = LeftWall(), right = RightWall(), third = (right - left) / 3;
        if (side > 0 ? Position().x >= left + third : Position().x <= right - third)
            StartRoutine(msg::Boss02RollEndRoutine);
    }

    Routine RollTurnRoutine() {
        ++rollPasses;
        if (model->LocalScale().x != 0) TurnPastWall(kBeyondWall);  // edge-on, it has no way to turn from
        StartRoutine(RollSoundRoutine());
        if (rollPasses >= kRollPasses) co_return;
        co_yield Seconds{kRollPass};
        StartRoutine(msg::Boss02RollTurnRoutine);
    }

    Routine RollSoundRoutine() {
        co_yield Seconds{1.5f};
        if (rolling) rollLoop = AudioController::Play(sound::Boss02SoundRollLoop);
    }

    Routine RollEndRoutine() {
        StopRolling();
        bones->Stop(clip::Boss02ClipRoll);
        bones->Play(clip::Boss02ClipRollEndA);
        AudioController::Play(sound::Boss02SoundEffort);
        AudioController::Play(sound::Boss02SoundStomp);
        camera->Shake();
        co_yield Seconds{1.4f};
        bones->Stop(clip::Boss02ClipRollEndA);
        bones->Play(clip::Boss02ClipRollEndB);
        AudioController::Play(sound::Boss02SoundMove);
    }

    void StopRolling() {
        rolling = false;
        rollPasses = 0;
        SetLayer(layer::kTarget);
        SetUntouchable(false);
        rollLoop.FadeOut(1);
    }

    // Hits and the defeat.

    void Jolt() {
        PuffDust();
        Flinch();
    }

    void PuffDust() const {
        dust->emissionRate = 30;
        dust->startSize = Random::Range(0.04f, 0.05f);
        dust->Play();
    }

    void PlayHitSounds() override {
        if (Random::Value() > 0.75f && hp >= 0) AudioController::Play(sound::Boss02SoundVoice);
        AudioController::Play(Random::Value() <= 0.85f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        AudioController::Play(sound::EnemySoundHitC);
    }

    void DefeatShudder() override { bones->Play(clip::Boss02ClipDefeat, PlayMode::StopAll); }

    Routine DefeatRoutine() override {
        StopRoutines(kAttacks);
        rolling = false;
        attack.Clear();
        punch.ready = false;
        readyTimer = 0;
        rollClipPlaying = false;
        // The fall's steps in the order all bosses share: one frame, and no receiver of its cues reads the cask.
        BeginDefeat();
        stage->Send(msg::BossDefeatMessageF);
        DefeatShudder();
        AudioController::PlayWithVolume(sound::Boss02SoundCry, 0.5f);
        co_yield Seconds{1.48f};
        AudioController::Play(sound::Boss02SoundStomp);
        co_yield Seconds{1.76f};
        AudioController::Play(sound::Boss02SoundFall);
        co_yield Seconds{2.46f};

        AudioController::Play(sound::Boss02SoundCollapse);
        SetLayer(layer::kDead);
        Receive(msg::CompanionCallA);
        stage->Send(msg::BossDefeatMessageG);
        SetVisible(false);
        sideOffset->SetPosition(kOne * 100);
        if (const auto smoke = SpawnFor(1, pool::StagePool, prefab::Boss02PrefabSmoke, Position() + kBack * 0.02f))
            smoke->SetLocalScale(kOne * 0.1f);
        if (stage->unlockTier > 1) {
            co_yield Seconds{1.5f};
        } else {
            AudioController::Play(sound::Boss02SoundDrop);
            stage->Send(msg::BossDropMessage);
            PlaceDefeatMarker();
            co_yield Seconds{2.5f};
        }
        stage->Send(msg::BossDefeatEndMessage);
    }

    /// Where it fell, kept just inside the arena. A stage without a marker stops its defeat here, before its end.
    void PlaceDefeatMarker() const {
        Vector3 place = defeatMarker->Position().WithX(Position().x).WithZ(Position().z);
        if (place.x <= LeftWall()) place.x = LeftWall() + 0.01f;
        if (place.x >= RightWall()) place.x = RightWall() - 0.01f;
        if (place.z >= backMark->Position().z) place.z = backMark->Position().z - 0.01f;
        if (place.z <= frontMark->Position().z) place.z = frontMark->Position().z + 0.01f;
        defeatMarker->SetPosition(place);
    }

    float moveSpeed = kWalkSpeed, liftSpeed = 0;
    float driftDepth = 0;  ///< Its drift's steady speed in depth.
    bool altHurt = false;
    Ref<GameObject> driftBone, strideBone, sideOffset, defeatMarker;
    Ref<GameObject> backMark, frontMark;  ///< The depths that its defeat marker keeps between.
    Ref<Renderer> shadow;
    Ref<Animation> stepAnimation;
    Ref<ParticleSystem> dust;

    Vector3 moveStep;
    bool footArmed = true;
    Readiness attack{1}, punch{5};
    float attackRoll = 0, readyTimer = 0;
    float slamTimer = 0, slamInterval = 4, rollTimer = 0, rollInterval = 7;
    bool rollClipPlaying = false;
    bool rolling = false;
    int rollPasses = 0;
    float cueTimer = 0, shakeTimer = 0, rollHitTimer = 0;
    AudioObject rollLoop;
};

}  // namespace

void RegisterBoss02(ScriptRegistry& registry) { registry.Add<Boss02, Boss02Shockwave>(); }

}  // namespace cinder
