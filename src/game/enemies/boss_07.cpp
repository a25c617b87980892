#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/names/scene_objects.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::Boss07ClipSlam, clip::Boss07ClipBarrage, clip::Boss07ClipVolley,
                                   clip::Boss07ClipEmerge, clip::Boss07ClipBurrow};
// Its director also hears that the Sapper is down before the score is counted, and is told to start the finish only
// after the panel's clip.
constexpr Message kSapperFallCues[] = {msg::BossDefeatMessageA, msg::Boss07DownMessage, msg::BossDefeatMessageB,
                                       msg::BossDefeatMessageD, msg::HideControlsMessage};
constexpr Message kSapperStilledCues[] = {msg::BossDefeatMessageC};
constexpr BossTraits kTraits{.number = 7,
                             .look = {.criticalLeaps = false,
                                      .criticalToModel = true,
                                      .sparks = Sparks::None,
                                      .status = {.flameSpread = 0.08f, .flameLow = -0.08f}},
                             .busyClips = kBusyClips,
                             .fallCues = kSapperFallCues,
                             .cuesBeforeScore = 2,
                             .stilledCues = kSapperStilledCues,
                             // It starts by its own turn, which leaves an edge-on body edge-on.
                             .turnsAtStart = false};
constexpr Message kAttacks[] = {msg::Boss07SlamRoutine, msg::Boss07BarrageRoutine, msg::Boss07VolleyRoutine,
                                msg::Boss07StrikeVolley, msg::Boss07BurrowRoutine};

constexpr float kWalkSpeed = 0.11f, kChaseSpeed = 0.35f;
constexpr float kStandDepth = 0.02f, kBlowReach = 0.42f;
constexpr float kReadyTimeout = 2;
constexpr FloatRange kBlowWait{0.8f, 1.2f};
constexpr int kVolleyWaitLeast = 5, kVolleyWaitPast = 10;
/// The stomp bone's height, in figure pixels, at which a foot meets the ground.
constexpr float kStompHeight = 67;
constexpr float kGlowRight = -0.0931159f, kGlowLeft = 0.0367863f, kAway = 100;
constexpr float kBlastStart = 0.18f, kBlastGap = 0.1f;
constexpr int kBlasts = 5, kBarrageShots = 11, kStrikes = 10, kEmergeDamage = 10;
constexpr float kEmergeRadius = 0.25f, kDropHeight = 1, kInBounds = 0.01f;
constexpr float kDustScale = 1.4f, kDustTime = 0.6f, kMarkerTime = 0.5f;
constexpr int kWhiteOut = 9, kLastBursts = 3;

/// The Sapper, a clockwork digger with two mortars on its back. It slams a row of blasts along the ground, shells
/// the hero from afar, and burrows after him to burst up under his feet.
class Boss07 final : public Boss {
public:
    Boss07() : Boss(kTraits) {}

    static void Describe(ScriptType<Boss07>& type) {
        type.Include<Boss>();
        type.Field(
            "verticalDrift", [](Boss07 & self) -> auto& { return self.pace.drift; });
        type.Field("facingPart", &Boss07::facingPart);
        type.Field("chargeRenderer", &Boss07::chargeRenderer);
        type.Field("follower", &Boss07::follower);
        type.Field("followTarget", &Boss07::followTarget);
        type.Field("emitterA", &Boss07::emitterA);
        type.Field("emitterB", &Boss07::emitterB);
        type.Field("slamPoint", &Boss07::slamPoint);
        type.Field("stompBone", &Boss07::stompBone);
        type.Field("stompShake", &Boss07::stompShake);
        type.Field("dropMarker", &Boss07::dropMarker);
        type.Field("hitMask", &Boss07::hitMask);
        type.On(msg::Awake, [](Boss07& self) {
            for (const Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag})
                Require<AudioController>(controller);
            self.Awake();
            // The family only looks for the camera; this one needs its script as it wakes.
            self.camera = Require<CameraController>(tag::CameraTag);
            // A stage without its result panel stops it here, as it wakes, before it finds the arena.
            Require(tag::ResultPanelTag);
            // Only its fall reads them: a stage without one stops it there.
            self.bounds = {Find(object::LeftWallMarker), Find(object::RightWallMarker), Find(object::BackLimitMarker),
                           Find(object::FrontLimitMarker)};
        });
        type.On(msg::Start, [](Boss07& self) {
            self.hero = Require(tag::PlayerTag);
            self.RequirePrefabs();
            self.chargeRenderer->SetEnabled(false);
            self.Start();
            self.FaceHero();
        });
        type.On(msg::BossReadyMessage, [](Boss07& self) {
            self.SetVisible(true);
            self.active = true;
            self.SetLayer(layer::kTarget);
        });
        type.On(msg::AppearRoutine, [](Boss07& self) { return self.AppearRoutine({}); });
        type.On(msg::PlayAppearClip, [](Boss07& self) { self.bones->Play(clip::BossClipAppear); });
        type.On(msg::PlayRoarClip, [](Boss07& self) { self.bones->Play(clip::BossClipRoar); });
        type.On(msg::FaceHeroAlways, &Boss07::FaceHeroAlways);
        type.On(msg::Boss07SlamRoutine, &Boss07::SlamRoutine);
        type.On(msg::Boss07BarrageRoutine, &Boss07::BarrageRoutine);
        type.On(msg::Boss07VolleyRoutine, &Boss07::VolleyRoutine);
        type.On(msg::Boss07StrikeVolley, &Boss07::StrikeVolley);
        type.On(msg::Boss07BurrowRoutine, &Boss07::BurrowRoutine);
    }

private:
    /// The arena's sides, far and near, that the spot it leaves behind stays inside.
    struct Bounds {
        Ref<GameObject> left, right, back, front;
    };

    void Act() override {
        if (!busy) AnimateWalk(kWalkSpeed);
        if (!facingLocked) FaceHero();
        if (!busy) Approach();
        CheckStompBone();
        RunAttackTimers();
        if (chasing) Chase();
        RefreshBusy();
        follower->SetPosition(followTarget->Position() + kForward * 0.0029f);
        UpdateStatus();
    }

    void FaceHero() {
        if (!busy) FaceHeroAlways();
    }

    /// Turns to the hero even in the middle of an attack. Its glow only ever moves along its own side of the boss.
    void FaceHeroAlways() {
        const float side = ToHero().x;
        TurnFromAway();
        const float glow = facingPart->LocalPosition().x;
        if (side > 0 && glow < 0) facingPart->SetLocalX(kGlowRight);
        if (side < 0 && glow > 0) facingPart->SetLocalX(kGlowLeft);
    }

    /// It keeps just beside the hero, on its own side, and strikes when an attack is ready and he is in reach.
    void Approach() {
        const Vector3 gap = ToHero();
        const float dx = Abs(gap.x), dz = Abs(gap.z);
        AimBesideHero();

        if (gap.x != 0 && hero->Layer() == layer::kHero) {
            // Several may start in one step: `busy` is only measured again after the attacks are chosen.
            if (dx <= kBlowReach && dz < kStandDepth) {
                if (slam.ready) StartAttack(msg::Boss07SlamRoutine);
                if (barrage.ready) StartAttack(msg::Boss07BarrageRoutine);
            }
            if (volley.ready) StartAttack(msg::Boss07VolleyRoutine);
            if (burrow.ready) StartAttack(msg::Boss07BurrowRoutine);
        }
        Step(false);
    }

    void Chase() {
        if (const Vector3 gap = ToHero(); gap.x != 0) pace.direction = gap.WithY(0);
        pace.speed = kChaseSpeed;
        Step(true);
    }

    void StartAttack(Message attack) {
        if (!busy) StartRoutine(attack);
    }

    /// A foot that comes down through the bone's height shakes the ground; one that lifts through it heaves.
    void CheckStompBone() {
        const float height = stompBone->LocalPosition().y;
        if (stompArmed && height <= kStompHeight) {
            stompShake->Replay(clip::Boss07ClipStomp);
            AudioController::Play(sound::Boss07SoundStomp);
            stompArmed = false;
        } else if (!stompArmed && height > kStompHeight) {
            stompArmed = true;
        }
        if (liftArmed && height >= kStompHeight) {
            AudioController::Play(sound::Boss07SoundLift);
            AudioController::Play(sound::Boss07SoundHeave);
            liftArmed = false;
        } else if (!liftArmed && height < kStompHeight) {
            liftArmed = true;
        }
    }

    void RunAttackTimers() {
        const float dt = Time::Delta();
        if (!slam.ready && !barrage.ready && !volley.ready && !burrow.ready && !busy)
            for (Readiness* attack : {&slam, &barrage, &volley, &burrow}) attack->timer += dt;
        // An attack that could not start in time is dropped; only a started attack resets the wait.
        if (slam.ready || barrage.ready || volley.ready) {
            readyTimeout += dt;
            if (readyTimeout >= kReadyTimeout)
                for (Readiness* attack : {&slam, &barrage, &volley})
                    if (attack->ready) attack->Clear();
        }
        if (busy) return;
        if (slam.Ripen()) slam.interval = kBlowWait.Draw();
        if (barrage.Ripen()) barrage.interval = kBlowWait.Draw();
        for (Readiness* attack : {&volley, &burrow})
            if (attack->Ripen())
                attack->interval = static_cast<float>(Random::Range(kVolleyWaitLeast, kVolleyWaitPast));
    }

    void BeginAttack(Readiness& attack, ClipName clip) {
        attack.Clear();
        readyTimeout = 0;
        bones->Play(clip, PlayMode::StopAll);
        Heave();
    }

    void Heave() const {
        AudioController::Play(sound::Boss07SoundHeave);
        AudioController::Play(sound::Boss07SoundCue);
    }

    void WindUp() const {
        AudioController::Play(sound::Boss07SoundWindUp);
        AudioController::Play(sound::Boss07Voice);
    }

    /// It brings its drill down, and a row of blasts runs away from it along the ground.
    Routine SlamRoutine() {
        BeginAttack(slam, clip::Boss07ClipSlam);
        co_yield Seconds{0.42f};
        WindUp();
        co_yield Seconds{0.49f};
        camera->ShakeClipB();
        const float side = Facing();
        SpawnFor(0.415f, pool::EffectPool, prefab::Boss07PrefabSlam, slamPoint->Position() + kBack * 0.03f)
            ->SetScaleX(side);
        for (int blast = 0; blast < kBlasts; ++blast) {
            Blast(Position() + kRight * (side * (kBlastStart + kBlastGap * static_cast<float>(blast))));
            co_yield Seconds{blast < kBlasts - 1 ? 0.15f : 0.56f};
        }
        Heave();
        co_yield kNextFrame;
    }

    /// A fireball, and the burning ground beneath it that strikes.
    void Blast(Vector3 at) const {
        AudioController::Play(sound::BlastSound);
        const Ref<GameObject> fire =
            SpawnFor(1.111111f, pool::EffectPool, prefab::ExplosionPrefab, at + Vector3{0, -0.015f, 0.09f});
        if (const auto area =
                Pool(pool::StagePool).Spawn(prefab::Boss07PrefabBlast, at + Vector3{0, 0.14f, -0.05f}, kTilt))
            area->Send(msg::SpawnSetupMessage);
        fire->SetScaleX(RandomSign());
    }

    Routine BarrageRoutine() {
        StopRoutine(msg::Boss07SlamRoutine);
        BeginAttack(barrage, clip::Boss07ClipBarrage);
        co_yield Seconds{0.42f};
        WindUp();
        co_yield Seconds{0.51f};
        camera->Shake();
        StartRoutine(Barrage());
        co_yield Seconds{1.6f};
        Heave();
    }

    /// Eleven shells at the hero, from the two mortars in turn.
    Routine Barrage() const {
        for (int shot = 1; shot <= kBarrageShots; ++shot) {
            const Ref<GameObject>& muzzle = shot % 2 == 1 ? emitterA : emitterB;
            Pool(pool::EffectPool).Spawn(prefab::Boss07PrefabShot, muzzle->Position())->Send(msg::BarrageShotMessage);
            AudioController::Play(sound::Boss07SoundShot);
            if (shot < kBarrageShots) co_yield Seconds{0.1f};
        }
    }

    Routine VolleyRoutine() {
        BeginAttack(volley, clip::Boss07ClipVolley);
        co_yield Seconds{0.42f};
        WindUp();
        co_yield Seconds{0.47f};
        StartRoutine(msg::Boss07StrikeVolley);
        co_yield Seconds{2.31f};
        Heave();
    }

    /// Ten rockets climb out of sight, and ten come down where the hero stands. It outlasts the attack.
    Routine StrikeVolley() {
        for (int rocket = 0; rocket < kStrikes; ++rocket) {
            FireRocket(rocket % 2 == 0 ? emitterA : emitterB);
            co_yield Seconds{rocket < kStrikes - 1 ? 0.22f : 1};
        }
        for (int strike = 0; strike < kStrikes; ++strike) {
            DropStrikeOnHero();
            if (strike < kStrikes - 1) co_yield Seconds{0.22f};
        }
    }

    void FireRocket(const Ref<GameObject>& emitter) const {
        Pool(pool::EffectPool).Spawn(prefab::Boss07PrefabRocket, emitter->Position())->Send(msg::StartRising);
        AudioController::Play(sound::Boss07SoundLaunch);
    }

    void DropStrikeOnHero() const {
        const Vector3 below = hero->Position().WithY(kGroundY);
        SpawnFor(kMarkerTime, pool::EffectPool, prefab::Boss07PrefabMarker, below, kLyingFlat);
        Pool(pool::EffectPool).Spawn(prefab::Boss07PrefabRocket, below.WithY(kDropHeight))->Send(msg::StartFalling);
    }

    /// It sinks out of reach, glows, tunnels after the hero and bursts up under him.
    Routine BurrowRoutine() {
        burrow.timer = 0;
        StopRoutine(msg::Boss07SlamRoutine);
        StopRoutine(msg::Boss07BarrageRoutine);
        slam.ready = barrage.ready = false;
        readyTimeout = 0;
        facingLocked = true;
        bones->Play(clip::Boss07ClipBurrow, PlayMode::StopAll);
        facingPart->SetX(-kAway);
        SetLayer(layer::kDead);
        Heave();
        co_yield Seconds{0.44f};
        WindUp();
        co_yield Seconds{0.38f};
        chargeRenderer->SetEnabled(true);
        AudioController::Play(sound::Boss07SoundCharge);
        chargeLoop = AudioController::Play(sound::Boss07SoundChargeLoop);
        co_yield Seconds{1.39f};
        chargeRenderer->SetEnabled(false);
        chasing = true;
        co_yield Seconds{3};
        chasing = false;
        co_yield Seconds{0.2f};

        bones->Play(clip::Boss07ClipEmerge, PlayMode::StopAll);
        TurnFromAway();  // edge-on, it comes up edge-on
        burrow.ready = false;
        chargeLoop.Stop();
        co_yield Seconds{0.2f};
        facingLocked = false;
        SetLayer(layer::kTarget);
        camera->Shake();
        AudioController::Play(sound::Boss07SoundEmergeA);
        AudioController::Play(sound::Boss07SoundEmergeB);
        const float heroSide = ToHero().x;
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), kEmergeRadius, hitMask))
            hit->Send(heroSide < 0 ? msg::HeroDamageMessageE : msg::HeroDamageMessageF, kEmergeDamage);
        const float glow = facingPart->LocalPosition().x;
        if (heroSide < 0 && glow > 0) facingPart->SetLocalX(kGlowLeft);
        if (heroSide > 0 && glow < 0) facingPart->SetLocalX(kGlowRight);
        const float mirror = Random::Range(1, 3) == 1 ? 1.f : -1.f;
        SpawnShockwave(mirror);
        co_yield Seconds{0.1f};
        SpawnShockwave(mirror);
        co_yield Seconds{0.48f};
        Heave();
    }

    void SpawnShockwave(float mirror) const {
        if (const auto dust =
                SpawnFor(kDustTime, pool::StagePool, prefab::FlashEffectPrefab, Position() + kDown * 0.003f))
            dust->SetLocalScale(Vector3{mirror, 1, 1} * kDustScale);
    }

    // Two spare effects that it never spawns, and whose names nothing gives, are not looked up.
    void RequirePrefabs() const {
        for (const PrefabName each : {prefab::DamageNumberPrefab, look.hitRays, prefab::HitEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName each : {prefab::Boss07PrefabSlam, prefab::Boss07PrefabShot, prefab::Boss07PrefabMarker,
                                      prefab::Boss07PrefabRocket})
            RequirePrefab(pool::EffectPool, each);
        RequirePrefab(pool::StagePool, prefab::FlashEffectPrefab);
        RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
        for (const PrefabName each :
             {prefab::Boss07PrefabBlast, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
    }

    void PlayHitSounds() override {
        AudioController::Play(Random::Value() < 0.6f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        AudioController::Play(sound::EnemySoundHitC);
        AudioController::Play(sound::Boss07SoundHit);
        if (Random::Value() >= 0.9f) AudioController::Play(sound::Boss07Voice);
    }

    /// Each convulsion keeps the hero out of the fight, and some of them bellow.
    void DefeatShudder() override {
        KeepHeroOut();
        bones->Play(PickDefeatClip());
        ++shudders;
        if (shudders == 1 || shudders == 4 || shudders == 9 || shudders == 14)
            AudioController::Play(sound::Boss07Voice);
    }

    /// The blasts of its fall leave its own burning ground, not the shared glow.
    void DefeatBlast() const override {
        KeepHeroOut();
        const Vector3 body = Position();
        Blast(body + Vector3{Random::Range(-0.2f, 0.2f), Random::Range(-0.2f, 0.1f), 0});
        camera->Shake();
    }

    /// Every blast of its fall puts back out of the fight a hero who has got up meanwhile.
    void KeepHeroOut() const {
        if (hero->Layer() != layer::kDead) hero->SetLayer(layer::kDead);
    }

    Routine DefeatRoutine() override {
        StopRoutines(kAttacks);
        chasing = facingLocked = false;
        chargeRenderer->SetEnabled(false);
        // Mends a plainly wrong result: felled under ground, its stopped burrow would leave the drill's loop on for
        // good.
        chargeLoop.Stop();
        BeginDefeat();
        co_yield ConvulseRoutine();

        AudioController::Play(sound::Boss07Voice);
        stage->PlayFigureClip(kWhiteOut);
        for (const Message cue : {msg::BossDefeatMessageF, msg::Boss07IdleEndMessage, msg::BossDefeatMessageE})
            stage->Send(cue);
        AudioController::Play(sound::Boss07SoundCollapse);
        KeepHeroOut();
        DefeatBlast();
        SetLayer(layer::kDead);
        SetVisible(false);
        facingPart->SetPosition(kOne * kAway);
        if (stage->unlockTier <= 2) LeaveUnlockPoint();
        for (int burst = 0; burst < kLastBursts; ++burst) {
            co_yield Seconds{0.2f};
            DefeatBlast();
            DefeatShudder();
        }
        co_yield Seconds{2.5f};
        stage->Send(msg::Boss07DefeatEndMessage);
    }

    /// Marks where it fell, inside the arena, for the director to walk the hero to.
    void LeaveUnlockPoint() const {
        stage->Send(msg::Boss07UnlockCueMessage);
        Vector3 spot = dropMarker->Position();
        spot.x = Position().x;
        spot.z = Position().z;
        if (spot.x <= bounds.left->Position().x) spot.x = bounds.left->Position().x + kInBounds;
        if (spot.x >= bounds.right->Position().x) spot.x = bounds.right->Position().x - kInBounds;
        if (spot.z >= bounds.back->Position().z) spot.z = bounds.back->Position().z - kInBounds;
        if (spot.z <= bounds.front->Position().z) spot.z = bounds.front->Position().z + kInBounds;
        dropMarker->SetPosition(spot);
    }

    Ref<GameObject> facingPart;  ///< The glow of its furnace on the ground.
    Ref<Renderer> chargeRenderer;
    Ref<GameObject> follower, followTarget;
    Ref<GameObject> emitterA, emitterB, slamPoint;
    Ref<GameObject> stompBone;
    Ref<Animation> stompShake;  ///< Plays the shake of its stomps: its stage's camera rig.
    Ref<GameObject> dropMarker;
    LayerMask hitMask = LayerMask::Of(layer::kHero);
    Bounds bounds;

    Readiness slam{0}, barrage{0}, volley{0}, burrow{0};
    float readyTimeout = 0;  ///< How long a slam, barrage or volley has waited; only an attack resets it.
    bool chasing = false, facingLocked = false;
    bool stompArmed = true, liftArmed = true;
    AudioObject chargeLoop;
    int shudders = 0;
};

}  // namespace

void RegisterBoss07(ScriptRegistry& registry) { registry.Add<Boss07>(); }

}  // namespace cinder
