#include "game/combat/effects.h"
#include "game/enemies/hit_effects.h"
#include "game/enemies/light_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

/// Each ready wait that runs out draws the next, then a pick between two attacks that are one and the same.
float NextReadyWait() {
    const float next = Random::Range(1.f, 5.f);
    static_cast<void>(Random::Range(0, 2));
    return next;
}

constexpr LightTraits kTraits{
    .member =
        {
            .group = EnemyGroupId::B,
            .dropsOnHits = false,
            .pace = {.nextRest = NextReadyWait, .nextAction = NextReadyWait},
            .attackPicksAtStart = 2,
            .keepsTargetOverLives = true,
            .keepsLastStep = true,
            .loot = {prefab::PickupPrefabC, prefab::PickupPrefabA, prefab::PickupPrefabA, prefab::PickupPrefabA,
                     prefab::PickupPrefabA, prefab::PickupPrefabA},
            .look = {.numberHeight = 0.15f,
                     .tickNumberHeight = 0.15f,
                     .sparks = Sparks::None,
                     .status = {.flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}},
        },
    .attack = clip::FighterOClipAttack,
};
/// What its hits show: each life looks these up again before anything else of it is set.
constexpr PrefabName kShownPrefabs[] = {prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB};
constexpr Approach kApproach{0.1f, 0.15f, 0.02f};
constexpr Strike kSwing{.height = -0.1f, .announcesFirstHit = false};
constexpr float kSwingAfter = 0.33f, kSwingFollowThrough = 0.19f;
constexpr float kWakeAfter = 0.2f;
constexpr float kFallSpeed = 0.4f, kRootMotionSpeed = 0.7f;
constexpr float kStepHeight = 18.6f;  ///< Pixels of the foot above the hips' rest, at which a step sounds.
constexpr float kPuffHeight = 0.06f, kPuffScale = 0.0012f;

/// The drummer: a small tin foot soldier who comes in numbers. It skirts the hero and now and then steps in with one
/// swing of its drumstick; it takes no critical hits, is never launched, and goes down where it stands.
class EnemyFighterO final : public LightFighter {
public:
    EnemyFighterO() : LightFighter(kTraits) {
        roaming.chaseEndsPause = false;
        // A shock ends burning, but burning lets a shock run on, both on their one clock.
        status.burnLeavesOverlay = true;
        scalesMaxHp = false;
    }

    static void Describe(ScriptType<EnemyFighterO>& type) {
        using Self = EnemyFighterO;
        type.Include<LightFighter>();
        // The sound controller is found first as it wakes, though it plays through none.
        type.On(msg::Awake, [](Self& self) {
            Require(tag::AudioControllerTag2)->Get<AudioController>();
            self.Awake();
        });
        type.Field("baseHp", &Self::baseHp);
        type.Field("moveSpeed", &Self::moveSpeed);
        type.Field("rootMotion", &Self::rootMotion);
        type.Field("stepMarker", &Self::stepMarker);
        type.On(msg::SpawnedMessage, &Self::ActivateRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
        // A blow turns it to face whoever struck, even in the middle of its swing.
        type.On(msg::HitSideAMessage, [](Self& self) { self.Face(1); });
        type.On(msg::HitSideBMessage, [](Self& self) { self.Face(-1); });
        type.On(msg::HideBar, [](Self& self) { self.bar.Hide(); });
        type.On(msg::RandomCameraShake, [](Self& self) { RandomCameraShake(*self.camera); });
    }

private:
    /// Its loot, then its smoke, what its hits show, its flames and its puff.
    void RequireOwnPrefabs() const override {
        for (const PrefabName each :
             {prefab::PickupPrefabA, prefab::PickupPrefabA, prefab::PickupPrefabC, prefab::DefeatBurstPrefab,
              prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB,
              prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB, prefab::BreakEffectPrefab})
            RequirePrefab(pool::StagePool, each);
    }

    Routine ActivateRoutine() {
        for (const PrefabName each : kShownPrefabs) RequirePrefab(pool::StagePool, each);
        ResetLife();
        JoinGroup();
        attackPower = Random::Range(8, 10);
        hp = maxHp = baseHp;
        defeated = decisionsOn = false;
        roaming.PrimeTimers();
        StartRoutine(WakeRoutine());
        RequirePrefab(pool::StagePool, prefab::BreakEffectPrefab);
        co_yield kNextFrame;
        SpawnBreakEffect(Position() + kUp * kPuffHeight, kPuffScale, pool::EffectPool);
    }

    Routine WakeRoutine() {
        co_yield Seconds{kWakeAfter};
        decisionsOn = true;
    }

    void Update() {
        bar.Update(hp, maxHp);
        if (clipBusy && rootMotion)
            Translate(kRight * (-Facing() * rootMotion->LocalScale().x * kRootMotionSpeed * Time::Delta()));
        UpdateStatus();
        clipBusy = bones->IsPlaying(clip::FighterOClipAttack);
    }

    void DecideAction() {
        // Choosing reads the target's stats, so one without them would crash it: it stands, still able to fall and go.
        if (decisionsOn && targetStatus) ChooseMode();
        if (!clipBusy) {
            bones->Play(clip::EnemyClipRun);
            ListenForSteps();
        }
        FaceTarget();
        if (!clipBusy && defeated) Despawn();
        const float y = Position().y;
        if (y != kGroundY) SetPosition(Position().WithY(Max(y - kFallSpeed * Time::Delta(), kGroundY)));
    }

    void ListenForSteps() {
        if (!stepMarker) return;
        const bool lifted = stepMarker->LocalPosition().y >= kStepHeight;
        if (stepArmed && lifted) AudioController::Play(sound::FighterOSoundStep);
        stepArmed = !lifted;
    }

    void CloseIn() override {
        if (AimApproach(kApproach) && !clipBusy && alive) StartRoutine(msg::EnemyAttackRoutine);
        Walk();
    }

    Routine AttackRoutine() {
        roaming.BeginAttack();
        bones->Play(clip::FighterOClipAttack, PlayMode::StopAll);
        co_yield Seconds{kSwingAfter};
        AudioController::Play(sound::FighterOSoundSlash);
        Sweep(kSwing, Position().x < target->Position().x ? 1 : -1);
        roaming.mode = Roaming::Mode::Wander;
        co_yield Seconds{kSwingFollowThrough};
        AudioController::Play(sound::FighterOSoundSlashEnd);
    }

    void PlayHitSounds() override {
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        AudioController::Play(sound::EnemySoundClank);
        AudioController::Play(sound::EnemySoundHitC);
    }

    void Fall() override {
        if (alive) Defeat();
    }

    void Defeat() {
        NotifyDefeat();
        hero->CountBossKill();
        defeated = true;
        AudioController::Play(sound::FighterOSoundDefeatA);
        AudioController::Play(sound::FighterOSoundDefeatB);
    }

    /// Its body is handed back at once; the puff, the smoke and the loot stay where it stood.
    void Despawn() {
        StopRoutine(msg::EnemyAttackRoutine);
        defeated = false;
        SetLayer(layer::kDead);
        const Vector3 place = GoBackToPool();
        SpawnBreakEffect(place + kUp * kPuffHeight, kPuffScale);
        LeaveSmokeAndLoot(place);
    }

    Ref<GameObject> rootMotion, stepMarker;
    int baseHp = 0;
    bool decisionsOn = true, defeated = false, stepArmed = true;
};

}  // namespace

void RegisterEnemyFighterO(ScriptRegistry& registry) { registry.Add<EnemyFighterO>(); }

}  // namespace cinder
