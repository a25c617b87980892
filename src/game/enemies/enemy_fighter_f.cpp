/*
 * Runs a small enemy that closes in on its target and then either bites or fastens itself on,
 * through methods wired to messages. In each frame Update carries it along and works out clipBusy
 * from the clips that play, and DecideAction reads that flag to choose a mode, an idle clip or the
 * defeat. The strikes are coroutines that run beside these two and share push, pose and
 * roaming.mode with them. LatchOn and Release switch DecideAction over to Cling and back. Fall
 * only raises a flag, and the defeat itself waits until no busy clip plays.
 */
#include "game/combat/common.h"
#include "game/enemies/light_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

// The two pace entries are functions, not numbers, so each call draws a fresh length between 1 and
// 5.
constexpr LightTraits kTraits{
    .member =
        {
            .group = EnemyGroupId::B,
            .slotReach = 10,
            .changesSides = false,
            .dropsOnHits = false,
            .pace = {.nextRest = [] { return Random::Range(1.f, 5.f); },
                     .nextAction = [] { return Random::Range(1.f, 5.f); }},
            .drawsGaitAsItWakes = false,
            .keepsTargetOverLives = true,
            .keepsLastStep = true,
            .loot = kSmallLoot,
            .look = {.numberHeight = 0.15f,
                     .tickNumberHeight = 0.15f,
                     .sparks = Sparks::None,
                     .status = {.flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}},
        },
    .attack = clip::FighterFClipBite,
    .burstCry = sound::FighterFSoundGnaw,
    .woundedByHolds = false,
};
constexpr Approach kApproach{0.1f, 0.15f, 0.02f};
constexpr Strike kSnap{.height = -0.1f};
// While one of these plays, clipBusy holds off the idle clip, new attacks and the defeat. A clip
// missing from the list would be replaced by idle in the next DecideAction.
constexpr ClipName kBusyClips[] = {clip::FighterFClipWindUp,  clip::FighterFClipBite,   clip::FighterFClipHopA,
                                   clip::FighterFClipHopB,    clip::FighterFClipHopC,   clip::FighterFClipHopD,
                                   clip::FighterFClipLatched, clip::FighterFClipDefeat, clip::FighterFClipSpawn};
constexpr ClipName kHops[] = {clip::FighterFClipHopA, clip::FighterFClipHopB, clip::FighterFClipHopC,
                              clip::FighterFClipHopD};
/// Where it clings to the hero, by pose; 1 is the grab's own.
constexpr Vector3 kHolds[] = {{0, 0.0788234f, 0.0470528f},
                              {-0.02838104f, 0.0496234f, 0.0154528f},
                              {0.03661896f, 0.0595234f, 0.0148528f},
                              {-0.02788104f, 0.0038234f, -0.0032472f},
                              {0.03721896f, 0.0121234f, -0.0042472f}};
constexpr int kHitPoints = 120;
// A draw of at least 1 - 0.35 = 0.65 asks for a grab, so 0.8 may grab and 0.5 bites.
constexpr float kGrabCooldown = 7, kGrabChance = 0.35f, kWindUp = 0.5f, kFollowThrough = 0.4f;
constexpr float kPushSpeed = 0.7f, kFallSpeed = 0.4f, kDefeatTime = 2.16f;
/// All it leaves and shows.
constexpr PrefabName kStagePrefabs[] = {
    prefab::DefeatBurstPrefab, prefab::PickupPrefabB,    prefab::PickupPrefabC,       prefab::DamageNumberPrefab,
    prefab::HitEffectPrefabA,  prefab::HitEffectPrefabB, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB};

/// The ink leech: a small hopping blot that bites, or leaps onto the hero and clings there, gnawing, until he
/// shakes it off. It never turns by itself: only a blow turns it, or an order to face its target.
class EnemyFighterF final : public LightFighter {
public:
    EnemyFighterF() : LightFighter(kTraits) {}

    static void Describe(ScriptType<EnemyFighterF>& type) {
        using Self = EnemyFighterF;
        type.Include<LightFighter>();
        type.Field("moveSpeed", &Self::moveSpeed);
        type.Field("rootMotion", &Self::rootMotion);
        type.Field("biteInterval", &Self::biteInterval);
        type.On(msg::Start, [](Self& self) {
            self.Start();
            // The first grab of a stage is allowed at once.
            self.stage->sharedTimerRunning = true;
            // Max only ever raises the shared timer: 2 becomes 7, while 9 stays 9.
            self.stage->sharedTimer = Max(self.stage->sharedTimer, kGrabCooldown);
        });
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        // The attacks are registered under message names because CloseIn starts them by name and
        // LatchOn and DefeatRoutine stop them the same way.
        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
        type.On(msg::FighterFGrabRoutine, &Self::GrabRoutine);
        type.On(msg::HoldStartMessage, &Self::LatchOn);
        type.On(msg::HeroEscapeMessage, &Self::Release);
        type.On(msg::HitSideAMessage, [](Self& self) { self.TurnOnHit(1); });
        type.On(msg::HitSideBMessage, [](Self& self) { self.TurnOnHit(-1); });
        type.On(msg::FaceTarget, [](Self& self) { self.FaceTarget(); });
        type.On(msg::SetGrabState, [](Self& self, int pose) { self.pose = pose; });
        type.On(msg::HideBar, [](Self& self) { self.bar.Hide(); });
        type.On(msg::RelayDamageC, [](Self& self, int amount) { self.StartRoutine(msg::DamageMessageC, amount); });
    }

private:
    void RequireOwnPrefabs() const override {
        for (const PrefabName each : kStagePrefabs) RequirePrefab(pool::StagePool, each);
    }

    // The same object can be spawned again, so push and defeated are cleared here; a leftover
    // defeated flag would start the defeat as soon as the spawn clip ended.
    void Activate() {
        Rise(kHitPoints);
        push = 0;
        defeated = false;
        bones->Play(clip::FighterFClipSpawn);
        StartRoutine(SpawnCryRoutine());
    }

    Routine SpawnCryRoutine() const {
        co_yield Seconds{0.3f};
        AudioController::Play(sound::FighterFSoundLand);
        AudioController::Play(sound::FighterFSoundGnaw);
    }

    // The push uses the clipBusy of the frame before, since the flag is worked out last, ready for
    // DecideAction.
    void Update() {
        bar.Update(hp, maxHp);
        bar.Mirror(Facing());
        // The x scale of rootMotion acts as a speed curve set by the clip. With push -1, scale 1
        // and a frame of 0.02 s, the step is 0.7 * 0.02 = 0.014 to the left; at scale 0 it stands
        // still.
        if (clipBusy && push != 0 && rootMotion)
            Translate(kRight * (push * kPushSpeed * rootMotion->LocalScale().x * Time::Delta()));
        UpdateStatus();
        clipBusy = bones->IsPlayingAny(kBusyClips);
    }

    void DecideAction() {
        // Clinging skips everything below, so a leech defeated while latched starts its defeat
        // only after Release, and the drop to the ground cannot pull it off the hero.
        if (latched) return Cling();
        // A target with no stats would otherwise end each step in its close-in, before it could fall or die (a plainly
        // wrong result).
        if (targetStatus) ChooseMode();
        if (!clipBusy) bones->Play(clip::EnemyClipIdle);
        // DefeatRoutine clears the flag again, which keeps later frames from starting a second
        // one.
        if (!clipBusy && defeated) StartRoutine(DefeatRoutine());
        const float y = Position().y;
        // It sinks at 0.4 a second, so 0.2 above the ground takes half a second. Max stops it
        // exactly at kGroundY, and a position below the ground is lifted there at once.
        if (y != kGroundY) SetPosition(Position().WithY(Max(y - kFallSpeed * Time::Delta(), kGroundY)));
    }

    // Setting clipBusy by hand keeps DecideAction from starting idle or an attack over the blow,
    // until Update next works the flag out from the clips.
    void TurnOnHit(float side) {
        clipBusy = true;
        Face(side);
    }

    // Attacks.

    void CloseIn() override {
        if (AimApproach(kApproach) && !clipBusy && alive) {
            // Both conditions must hold for a grab: a lucky draw with the shared timer at 5 still
            // gives a bite.
            const bool grabs = Random::Value() >= 1 - kGrabChance && stage->sharedTimer >= kGrabCooldown;
            StartRoutine(grabs ? msg::FighterFGrabRoutine : msg::EnemyAttackRoutine);
        }
        Walk();
    }

    /// Both strikes go the way of the target, whichever way the leech faces.
    float StrikeSide() const { return Position().x < target->Position().x ? 1.f : -1.f; }

    // The side is read once, before the wind-up, so a target that crosses over during that half
    // second is struck at where it was. The side also picks the sounds.
    Routine AttackRoutine() {
        roaming.BeginAttack();
        const float side = StrikeSide();
        bones->Play(clip::FighterFClipWindUp, PlayMode::StopAll);
        if (side > 0) AudioController::Play(sound::FighterFSoundWindUp);
        co_yield Seconds{kWindUp};
        bones->Play(clip::FighterFClipBite, PlayMode::StopAll);
        AudioController::Play(side > 0 ? sound::FighterFSoundLand : sound::FighterFSoundSwing);
        // The push runs against the strike, so the follow-through carries the leech away from its
        // target.
        push = -side;
        Sweep(kSnap, side);
        roaming.mode = Roaming::Mode::Wander;
        co_yield Seconds{kFollowThrough};
        push = 0;
    }

    Routine GrabRoutine() {
        roaming.BeginAttack();
        const float side = StrikeSide();
        bones->Play(clip::FighterFClipWindUp, PlayMode::StopAll);
        AudioController::Play(sound::FighterFSoundWindUp);
        co_yield Seconds{kWindUp};
        bones->Play(clip::FighterFClipBite, PlayMode::StopAll);
        AudioController::Play(sound::FighterFSoundLand);
        push = -side;
        // This is the row of kHolds used if the grab succeeds; SetGrabState can change it later.
        pose = 1;
        const Vector3 origin = Position() + Vector3{-kSnap.behind * side, kSnap.height, 0};
        for (const RaycastHit& hit :
             Physics::SphereCastAll(origin, kSnap.radius, kRight * side, kSnap.distance, attackMask)) {
            // The cast returns whatever attackMask lets through, so other layers are passed over
            // before the grab is sent.
            if (hit.collider->Layer() != layer::kHero) continue;
            hit.collider->Send(msg::GrabHeroMessage, Object());
            hit.collider->Send(msg::HitCountMessage, 1);
        }
        roaming.mode = Roaming::Mode::Wander;
        co_yield Seconds{kFollowThrough};
        push = 0;
    }

    // Clinging.

    void LatchOn() {
        StopRoutine(msg::EnemyAttackRoutine);
        StopRoutine(msg::FighterFGrabRoutine);
        bones->Stop(clip::FighterFClipBite);
        bones->Stop(clip::EnemyClipIdle);
        bones->Play(clip::FighterFClipLatched);
        latchSound = AudioController::Play(sound::FighterFSoundLatch);
        latched = true;
    }

    void Cling() {
        // A pose of its own has its offset; any other clings to the hero's own point.
        SetPosition(target->Position() + (pose >= 1 && pose <= 5 ? kHolds[pose - 1] : Vector3{}));
        if (Elapsed(biteTimer, biteInterval)) {
            // Whole-number division drops the half: an attackPower of 15 bites for 7, and 1 bites
            // for 0.
            const int bite = attackPower / 2;
            if (hero->FacesRight())
                hero->TakeHitFromRight(bite);
            else
                hero->TakeHitFromLeft(bite);
            RandomCameraShake(*camera);
        }
        if (Elapsed(voiceTimer, voiceInterval)) {
            AudioController::Play(sound::FighterFSoundGnaw);
            // A new gap after each gnaw keeps the sound from falling into a steady beat.
            voiceInterval = Random::Range(0.2f, 0.3f);
        }
    }

    void Release() {
        latched = false;
        bones->Stop(clip::FighterFClipLatched);
        bones->Play(PickOne(kHops));
        latchSound.Stop();
        AudioController::Play(sound::FighterFSoundLand);
        // It is thrown off behind the hero's back: to the left if he faces right. The hop clips
        // are busy clips, so Update applies this push while one plays.
        push = hero->FacesRight() ? -1 : 1;
    }

    // Its end.

    void PlayHitSounds() override {
        for (const SoundId hit :
             {sound::EnemySoundHitA, sound::EnemySoundHitB, sound::EnemySoundHitC, sound::FighterFSoundGnaw})
            AudioController::Play(hit);
    }

    void Fall() override {
        // A further fatal blow must not report the defeat or count the kill again.
        if (!alive) return;
        NotifyDefeat();
        hero->CountBossKill();
        defeated = true;
        AudioController::Play(sound::FighterFSoundDefeat);
    }

    Routine DefeatRoutine() {
        StopRoutine(msg::EnemyAttackRoutine);
        // The defeat clip is itself a busy clip, so a push left over from a strike or a release
        // would slide the body along.
        push = 0;
        defeated = false;
        co_yield DefeatClipRoutine(clip::FighterFClipDefeat, kDefeatTime);
    }

    Ref<GameObject> rootMotion;
    float biteInterval = 1;
    float biteTimer = 0, voiceTimer = 0.2f, voiceInterval = 0.25f;
    float push = 0;  ///< The side to which its clips carry it: back from its strike, and behind the hero's back.
    int pose = 0;
    bool latched = false, defeated = false;
    AudioObject latchSound;
};

}  // namespace

void RegisterEnemyFighterF(ScriptRegistry& registry) { registry.Add<EnemyFighterF>(); }

}  // namespace cinder
