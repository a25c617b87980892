#include "game/combat/character_shadow.h"
#include "game/combat/effects.h"
#include "game/enemies/light_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

constexpr LightTraits kTraits{
    .member = {.group = EnemyGroupId::C,
               .dropsOnHits = false,
               .yieldsToken = false,
               .wanders = false,
               .keepsTargetOverLives = true,
               .takesPicks = false,
               .look = {.numberHeight = 0.25f,
                        .tickNumberHeight = 0.25f,
                        .sparks = Sparks::Single,
                        .sparkAbove = 0.5f,
                        .status = {.flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}}},
    .hurtClips = 4,
    .attack = clip::FighterWClipAttack,
    .flinchesMidAttack = false,
};
constexpr int kHitPoints = 500;
constexpr float kWalkSpeed = 0.065f;
constexpr float kReachX = 0.35f, kReachZ = 0.03f, kStandOff = 0.2f, kFade = 0.3f;
constexpr float kFirstAttackDelay = 1;
constexpr FloatRange kAttackDelay{1.5f, 2.5f};
/// Four short blows in a row; each one struck takes 5 to 8.
constexpr Strike kFlurry{.distance = 0.45f,
                         .behind = 0.05f,
                         .height = -0.1f,
                         .announcesFirstHit = false,
                         .countsHits = false,
                         .damageFrom = 5,
                         .damageTo = 9};
constexpr int kFlurryBlows = 4;
constexpr float kStepHeight = 87.9f;  ///< Pixels of the step marker above the ground, below which a foot is down.
constexpr float kExitReach = 0.11f;
constexpr float kBlastRadius = 0.3f, kBlastReachX = 0.3f, kBlastReachZ = 0.15f;

/// The weight of each piece that it bursts into; each also shows its own frame.
constexpr Message kDebrisWeights[] = {
    msg::PickGravityLight,  msg::PickGravityLight, msg::PickGravityLight, msg::PickGravityMedium, msg::PickGravityLight,
    msg::PickGravityMedium, msg::PickGravityHeavy, msg::PickGravityHeavy, msg::PickGravityHeavy,  msg::PickGravityLight,
    msg::PickGravityMedium, msg::PickGravityLight, msg::PickGravityLight, msg::PickGravityLight,
};

/// The boiler: a slow walking furnace with 500 hit points. It plants itself beside the hero, builds up pressure and
/// pounds four times with its pistons; struck down, it shudders and bursts, and the blast hurts whoever stands close.
class EnemyFighterW final : public LightFighter {
public:
    EnemyFighterW() : LightFighter(kTraits) {}

    static void Describe(ScriptType<EnemyFighterW>& type) {
        using Self = EnemyFighterW;
        type.Include<LightFighter>();
        type.Field("rootMotion", &Self::motionDriver);
        type.Field("stepMarker", &Self::stepMarker);
        type.Field("exitAtMarker", &Self::exitAtMarker);
        type.On(msg::Start, &Self::Start);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
        type.On(msg::EnableExit, [](Self& self) {
            self.exitAtMarker = true;
            self.FindExit();
        });
        type.On(msg::HideBar, [](Self& self) { self.bar.Hide(); });
        type.On(msg::RandomCameraShake, [](Self& self) { RandomCameraShake(*self.camera); });
    }

private:
    void Start() {
        PooledEnemy::Start();
        attackDelay = kFirstAttackDelay;
    }

    /// What it spawns, and the loot it never drops, so that a scene short of one stops as it starts.
    void RequireOwnPrefabs() const override {
        RequirePieces();
        for (const PrefabName each : {prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB,
                                      prefab::HitSparkPrefab, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB,
                                      prefab::PickupPrefabA, prefab::PickupPrefabB, prefab::PickupPrefabC})
            RequirePrefab(pool::StagePool, each);
    }

    void RequirePieces() const {
        for (const PrefabName each : {prefab::FighterWPrefabPiece, prefab::WreckagePrefab})
            RequirePrefab(pool::EffectPool, each);
    }

    /// The attack timers and the order to leave are kept from the last life.
    void Activate() {
        // Its first life begins before it starts, and one short of its pieces goes no further.
        if (!piecesFound) RequirePieces();
        piecesFound = true;
        ResetLife();
        SetLayer(layer::kDead);
        JoinGroup();
        // A life that left at the exit before it could burst does not burst in the next one: a fresh boiler would go
        // up unstruck, with all its hit points (a plainly wrong result).
        chaseOn = defeatPending = false;
        hp = maxHp = kHitPoints;
        if (exitAtMarker) FindExit();
        TurnToTarget();
        AudioController::Play(sound::FighterWSoundAppear);
        AudioController::Play(sound::FighterWSoundGrowl);
        bones->Play(clip::EnemyClipSpawn);
        StartRoutine(EntranceRoutine());
    }

    Routine EntranceRoutine() {
        co_yield Seconds{0.8f};
        SetLayer(layer::kTarget);
        chaseOn = true;
        bones->CrossFade(clip::EnemyClipWalk, 0.2f);
    }

    /// As it does when it is free to, busy or not: level with the target, it keeps its facing.
    void TurnToTarget() {
        if (const float side = target->Position().x - Position().x; side != 0) Face(side);
    }

    void FindExit() {
        if (!exit) exit = Find(object::ExitMarker);
    }

    void Update() {
        bar.Update(hp, maxHp);
        moveSpeed = motionDriver->LocalScale().x != 0 ? kWalkSpeed : 0;
        UpdateStatus();
        clipBusy = bones->IsPlaying(clip::FighterWClipAttack) || bones->IsPlaying(clip::EnemyClipSpawn);
    }

    void DecideAction() {
        if (!defeatPending) {
            if (chaseOn) CloseIn();
            FaceTarget();
        }
        if (!clipBusy) {
            if (hp >= 1) Growl();
            if (bones->IsPlaying(clip::EnemyClipWalk)) ListenForSteps();
            // An attack under way when it is struck down runs on to its end, and leaves it walking again as it bursts.
            if (defeatPending) {
                defeatPending = false;
                StartRoutine(DefeatRoutine());
            }
        }
        if (exitAtMarker && exit && Position().x <= exit->Position().x + kExitReach) Leave();
    }

    void Growl() {
        if (!Elapsed(growlTimer, growlDelay)) return;
        AudioController::Play(sound::FighterWSoundGrowl);
        growlDelay = static_cast<float>(Random::Range(3, 6));
    }

    void ListenForSteps() {
        const bool down = stepMarker->LocalPosition().y <= kStepHeight;
        if (stepRaised && down) AudioController::Play(sound::FighterWSoundStep);
        stepRaised = !down;
    }

    void CloseIn() override {
        if (!clipBusy) attackTimer += Time::Delta();
        const Vector3 offset = ToTarget();
        if (Abs(offset.x) <= kReachX && Abs(offset.z) < kReachZ) {
            if (!clipBusy) bones->CrossFade(clip::EnemyClipIdle, kFade);
            if (target->Layer() == layer::kHero || target->Layer() == layer::kLinkedHero) {
                // Once it is falling too, if an attack it began before set it chasing again.
                if (attackTimer >= attackDelay && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
            } else {
                moveVector.x = moveVector.z = 0;
            }
        } else {
            AimBeside(target->Position(), kStandOff);
            bones->CrossFade(clip::EnemyClipWalk, kFade);
        }
        Walk();
    }

    Routine AttackRoutine() {
        chaseOn = false;
        attackTimer = 0;
        attackDelay = kAttackDelay.Draw();
        bones->CrossFade(clip::FighterWClipAttack, kFade);
        co_yield Seconds{0.39f};
        AudioController::Play(sound::FighterWSoundWindUp);
        co_yield Seconds{0.7f};
        AudioController::Play(sound::FighterWSoundSwing);
        StartRoutine(FlurryRoutine());
        co_yield Seconds{0.34f};
        SpawnPiece(msg::AttackPieceMessage);
        co_yield Seconds{1.63f};
        chaseOn = true;
        co_yield kNextFrame;
    }

    Routine FlurryRoutine() {
        co_yield Seconds{0.2f};
        for (int blow = 0; blow < kFlurryBlows; ++blow) {
            Sweep(kFlurry, Facing());
            co_yield Seconds{0.17f};
        }
    }

    void SpawnPiece(Message look) const {
        if (const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::FighterWPrefabPiece, Position())) {
            piece->SetScaleX(Facing());
            piece->SendRequired(look);
        }
    }

    void Fall() override { defeatPending = alive; }

    void PlayHitSounds() override { PlayHitTrio(sound::EnemySoundHitB, sound::FighterWSoundClank, 0.6f); }

    Routine DefeatRoutine() {
        alive = false;
        SetLayer(layer::kDead);
        chaseOn = false;
        bones->StopAll();
        TurnToTarget();
        bones->Play(clip::FighterWClipDefeat);
        AudioController::Play(sound::FighterWSoundDeathCry);
        co_yield Seconds{2.17f};
        status.EndKeepingTint();
        AudioController::Play(sound::BlastSound);
        camera->Shake();
        Get<CharacterShadowA>()->HideShadow();
        BurstIntoPieces();
        Blast();
        SpawnPiece(msg::BlastPieceMessage);
        hero->CountBossKill();
        co_yield Seconds{1.21f};
        Unregister();
        Send(msg::DefeatedMessage);
        Pool(pool::UnitPool).Despawn(*this);
    }

    void BurstIntoPieces() const {
        AudioController::Play(sound::EnemySoundScatter);
        int frame = 0;
        for (const Message weight : kDebrisWeights) {
            const Vector3 place = Position() + Vector3{Random::Range(-0.05f, 0.05f), Random::Range(0.03f, 0.17f), 0};
            const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::WreckagePrefab, place);
            ++frame;
            if (!piece) continue;
            piece->SendRequired(weight);
            piece->SendRequired(msg::ShowFrame.Numbered(frame));
        }
    }

    /// It hurts only if the hero stands close, but then whatever the sphere finds.
    void Blast() const {
        const Vector3 offset = ToTarget();
        if (Abs(offset.x) > kBlastReachX || Abs(offset.z) > kBlastReachZ) return;
        const Message side = offset.x >= 0 ? msg::HeroDamageMessageF : msg::HeroDamageMessageE;
        for (const Ref<Collider> hit : Physics::OverlapSphere(Position(), kBlastRadius, attackMask))
            hit->Send(side, Random::Range(50, 60));
    }

    /// Walks off the stage: it is counted as gone, though nobody defeated it. Its slot is given up as it goes, so
    /// that one gone for good holds none.
    void Leave() { Pool(pool::UnitPool).Despawn(*this); }

    Ref<GameObject> motionDriver, stepMarker, exit;
    bool exitAtMarker = false, piecesFound = false;
    bool chaseOn = false, defeatPending = false, stepRaised = true;
    float attackTimer = 0, attackDelay = kFirstAttackDelay;
    float growlTimer = 0, growlDelay = 3;
};

/// What the boiler leaves at its feet: a burst of steam when it pounds, a ring of fire when it bursts.
class FighterWPiece final : public Script {
public:
    static void Describe(ScriptType<FighterWPiece>& type) {
        type.Field("life", &FighterWPiece::life);
        type.On(msg::AttackPieceMessage, [](FighterWPiece& self) { self.Show(clip::FighterWPieceSteamClip); });
        type.On(msg::BlastPieceMessage, [](FighterWPiece& self) { self.Show(clip::FighterWPieceBlastClip); });
    }

private:
    void Show(ClipName look) {
        Object()->GetInChildren<SpriteAnimator>()->Play(look);
        StopAllRoutines();
        StartRoutine(ReturnAfter(life, Object()));
    }

    float life = 1;
};

}  // namespace

void RegisterEnemyFighterW(ScriptRegistry& registry) { registry.Add<EnemyFighterW, FighterWPiece>(); }

}  // namespace cinder
