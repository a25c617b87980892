#include "game/combat/character_shadow.h"
#include "game/combat/common.h"
#include "game/enemies/light_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr LightTraits kTraits{
    .member =
        {
            .group = EnemyGroupId::B,
            .dropsOnHits = false,
            .attackPicksAtStart = 2,
            .drawsGaitAsItWakes = false,
            .keepsTargetOverLives = true,
            .keepsLastStep = true,
            .look = {.numberHeight = 0.15f,
                     .tickNumberHeight = 0.15f,
                     .sparks = Sparks::None,
                     .status = {.flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}},
        },
    .attack = clip::FighterGClipStrike,
    .woundedByHolds = false,
};
constexpr Approach kStrikeApproach{0.15f, 0.2f, 0.02f};
constexpr Approach kShotApproach{0.5f, 0.51f, 0.03f};
constexpr Strike kJab{.height = -0.1f, .announcesFirstHit = false};
constexpr ClipName kBusyClips[] = {clip::FighterGClipWindUp, clip::FighterGClipStrike, clip::FighterGClipShot};
constexpr int kHitPoints = 220;
constexpr float kWindUp = 0.35f, kAim = 0.45f, kShotAfter = 0.85f, kShotFollowThrough = 0.85f;
constexpr float kMuzzle = 0.062f;  ///< Beside its body, at its own height.
constexpr float kPushSpeed = 0.5f, kFallSpeed = 0.4f, kDefeatTime = 1.84f, kGaitFade = 0.2f;
constexpr float kStepHeight = 62.4f;  ///< Pixels of the foot, at which a step sounds.
constexpr float kSmokeSide = 0.1f;
/// All it leaves and shows, looked up after its shot.
constexpr PrefabName kStagePrefabs[] = {
    prefab::PickupPrefabA,     prefab::PickupPrefabB,       prefab::PickupPrefabC,
    prefab::DefeatBurstPrefab, prefab::DamageNumberPrefab,  prefab::HitEffectPrefabA,
    prefab::HitEffectPrefabB,  prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB};
/// The blinks of its body before it goes: off, then on, each for its time.
constexpr float kBlinks[] = {0.11f, 0.093f, 0.08f, 0.07f, 0.06f, 0.05f, 0.04f, 0.03f, 0.03f, 0.03f,
                             0.03f, 0.03f,  0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f};

/// The gull: a lanky ink spirit in a tricorn with a long musket. It rushes the hero as it comes, then jabs with the
/// bayonet from close by, or stands off half an arena away and takes a slow, loud aim.
class EnemyFighterG final : public LightFighter {
public:
    EnemyFighterG() : LightFighter(kTraits) { bar.clampsAtOnce = true; }

    static void Describe(ScriptType<EnemyFighterG>& type) {
        using Self = EnemyFighterG;
        type.Include<LightFighter>();
        type.Field("moveSpeed", &Self::moveSpeed);
        type.Field("rootMotion", &Self::rootMotion);
        type.Field("stepMarker", &Self::stepMarker);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::EnemyAttackRoutine, &Self::StrikeRoutine);
        type.On(msg::FighterGShotRoutine, &Self::ShotRoutine);
        type.On(msg::HitSideAMessage, [](Self& self) { self.Face(1); });
        type.On(msg::HitSideBMessage, [](Self& self) { self.Face(-1); });
        type.On(msg::RelayDamageC, [](Self& self, int amount) { self.StartRoutine(msg::DamageMessageC, amount); });
        type.On(msg::RandomCameraShake, [](Self& self) { RandomCameraShake(*self.camera); });
    }

private:
    void RequireOwnPrefabs() const override {
        RequirePrefab(pool::EffectPool, prefab::FighterGPrefabBolt);
        for (const PrefabName each : kStagePrefabs) RequirePrefab(pool::StagePool, each);
    }

    void Activate() {
        Rise(kHitPoints);
        defeated = false;
        decisionsOn = true;
        // It goes straight for the target as it arrives.
        roaming.PrimeTimers();
    }

    void Update() {
        bar.Update(hp, maxHp);
        if (clipBusy && rootMotion)
            Translate(kRight * (Facing() * rootMotion->LocalScale().x * kPushSpeed * Time::Delta()));
        UpdateStatus();
        clipBusy = bones->IsPlayingAny(kBusyClips);
    }

    void DecideAction() {
        if (decisionsOn) {
            // A target with no stats to read would stop every later step, so it could never fall or die (a plainly
            // wrong result): it only skips the choice.
            if (targetStatus) ChooseMode();
            if (!clipBusy) UpdateGait();
            // Drawn like every other figure, it faces the way its scale points, not against it.
            FaceTarget();
        }
        if (!clipBusy && defeated) StartRoutine(DefeatRoutine());
        const float y = Position().y;
        if (y != kGroundY) SetPosition(Position().WithY(Max(y - kFallSpeed * Time::Delta(), kGroundY)));
    }

    void UpdateGait() {
        const bool moving = moveVector.x != 0 || moveVector.z != 0;
        bones->CrossFade(moving ? clip::EnemyClipRun : clip::EnemyClipIdle, kGaitFade);
        const bool lifted = stepMarker->LocalPosition().y >= kStepHeight;
        if (stepArmed && lifted) AudioController::Play(sound::FighterGSoundStep);
        stepArmed = !lifted;
    }

    // Attacks.

    // Each wait that runs out draws its next length, then decides afresh between the jab and the shot.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        for (float* next :
             {ranOut.rest ? &roaming.restInterval : nullptr, ranOut.action ? &roaming.actionInterval : nullptr}) {
            if (!next) continue;
            *next = Random::Range(1.f, 5.f);
            shoots = Random::Range(0, 2) == 1;
        }
    }

    void CloseIn() override {
        if (AimApproach(shoots ? kShotApproach : kStrikeApproach) && !clipBusy && alive)
            StartRoutine(shoots ? msg::FighterGShotRoutine : msg::EnemyAttackRoutine);
        Walk();
    }

    Routine StrikeRoutine() {
        roaming.BeginAttack();
        bones->Play(clip::FighterGClipWindUp, PlayMode::StopAll);
        co_yield Seconds{kWindUp};
        bones->Play(clip::FighterGClipStrike, PlayMode::StopAll);
        AudioController::Play(sound::FighterGSoundCry);
        AudioController::Play(sound::FighterGSoundStep);
        Sweep(kJab, Position().x < target->Position().x ? 1 : -1);
        roaming.mode = Roaming::Mode::Wander;
        co_yield kNextFrame;
    }

    Routine ShotRoutine() {
        roaming.BeginAttack();
        bones->Play(clip::FighterGClipShot, PlayMode::StopAll);
        co_yield Seconds{kAim};
        AudioController::Play(sound::FighterGSoundCue);
        co_yield Seconds{kShotAfter};
        AudioController::Play(sound::FighterGSoundCry);
        AudioController::Play(sound::FighterGSoundShot);
        const float side = Facing();
        const Ref<GameObject> bolt =
            Pool(pool::EffectPool).Spawn(prefab::FighterGPrefabBolt, Position() + kRight * (kMuzzle * side));
        // With no shot to spare the aim ends here: it keeps its walk in and sounds no closing cue.
        if (!bolt) co_return;
        bolt->Send(side > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
        roaming.mode = Roaming::Mode::Wander;
        co_yield Seconds{kShotFollowThrough};
        AudioController::Play(sound::FighterGSoundCue);
    }

    // Its end.

    void PlayHitSounds() override {
        PlayHitTrio(sound::EnemySoundLand, sound::FighterGSoundCry, 0.8f, sound::EnemySoundHitB);
    }

    void Fall() override {
        if (!alive) return;
        NotifyDefeat();
        hero->CountBossKill();
        defeated = true;
    }

    Routine DefeatRoutine() {
        StopRoutine(msg::EnemyAttackRoutine);
        StopRoutine(msg::FighterGShotRoutine);
        defeated = decisionsOn = false;
        SetLayer(layer::kDead);
        bar.Hide();
        bones->Play(clip::FighterGClipDefeat, PlayMode::StopAll);
        // Its shadow goes as it falls, not as it goes back to the pool.
        Get<CharacterShadowA>()->HideShadow();
        AudioController::Play(sound::FighterGSoundCry);
        AudioController::Play(sound::FighterGSoundFall);
        co_yield Seconds{kDefeatTime};
        const Ref<Renderer> body = model->Get<Renderer>();
        bool shown = false;
        for (const float wait : kBlinks) {
            body->SetEnabled(shown);
            shown = !shown;
            co_yield Seconds{wait};
        }
        body->SetEnabled(true);
        const Vector3 place = Position();
        const float side = Facing();
        Pool(pool::UnitPool).Despawn(*this);
        SpawnFor(1, pool::StagePool, prefab::DefeatBurstPrefab, place + Vector3{-kSmokeSide * side, 0, -0.02f});
        // A heal or the middle drop now and then, and coins, two or three, each at its own height.
        const int roll = Random::Range(0, 6);
        if (roll < 2) Pool(pool::StagePool).Spawn(roll == 0 ? prefab::PickupPrefabC : prefab::PickupPrefabB, place);
        for (int coin = roll < 2 ? 1 : 0; coin < 3; ++coin)
            Pool(pool::StagePool).Spawn(prefab::PickupPrefabA, place + kUp * Random::Range(0.f, 0.15f));
    }

    Ref<GameObject> rootMotion, stepMarker;
    bool decisionsOn = true, defeated = false, stepArmed = true;
    bool shoots = false;  ///< The walk in ends in a shot, not a jab.
};

}  // namespace

void RegisterEnemyFighterG(ScriptRegistry& registry) { registry.Add<EnemyFighterG>(); }

}  // namespace cinder
