#include "game/combat/common.h"
#include "game/enemies/drop_piece.h"
#include "game/enemies/fighter_traits.h"
#include "game/enemies/hit_effects.h"
#include "game/names/enemies.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

/// The flight from one kind of hit, survived and fatal. He always flies backwards.
struct Knock {
    Launch survived, fatal;
    bool direct = false;  ///< A blow, not a collision or a throw: it flashes, and its defeat is heard.
};
constexpr Launches kLaunches;
constexpr Knock kBlow{kLaunches.blow, kLaunches.blowDefeat, true};
constexpr Knock kBump{kLaunches.bumped, kLaunches.bumpedDefeat};
constexpr Knock kThrow{kLaunches.thrown, kLaunches.thrownDefeat};

constexpr ClipName kBusyClips[] = {
    clip::EnemyClipWindUpA,     clip::EnemyClipAttackA,  clip::EnemyClipWindUpB,    clip::EnemyClipAttackB,
    clip::UnitAClipThrowWindUp, clip::UnitAClipThrow,    clip::EnemyClipHurtA,      clip::EnemyClipRecover,
    clip::EnemyClipGetUp,       clip::EnemyClipGetUpEnd, clip::EnemyClipDefeatDown, clip::EnemyClipFallA,
    clip::EnemyClipFallB,
};

float NextDelay() { return Random::Range(0.5f, 1.f); }
constexpr Pace kPace{NextDelay, NextDelay};
constexpr float kWalkSpeed = 0.078f, kRunSpeed = 0.204f, kRunOffSpeed = 0.34f, kPushSpeed = 0.7f;
constexpr float kGaitFade = 0.2f, kRunOffClipSpeed = 1.15f, kQueuedClipSpeed = 6;
constexpr float kLieTime = 1.46f, kOutOfSight = 1.2f;
constexpr int kStrikeDamage = 5;

/// The docker, who takes the hero's side: he picks a fighter of the main group, draws it on to himself, and runs off
/// when none is left.
class EnemyUnitA final : public Script, public Character {
public:
    static void Describe(ScriptType<EnemyUnitA>& type) {
        using Self = EnemyUnitA;
        type.Field("maxHp", &Self::maxHp);
        type.Field("firstStrike", &Self::firstStrike);
        type.Field("ranges", &Self::roaming);
        type.Field("attackMask", &Self::attackMask);
        type.Field("shoveMask", &Self::shoveMask);
        type.Field("dropSpriteName", &Self::dropSpriteName);
        type.Field("pushRef", &Self::pushRef);
        type.Field(
            "liftSpeed", [](Self & self) -> auto& { return self.body.hopSpeed; });
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::Start);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::DespawnedMessage, &Self::Leave);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::ThrowApproach, &Self::ThrowApproach);
        type.On(msg::EnemyAttackRoutine,
                [](Self& self, bool throws) { return throws ? self.ThrowRoutine() : self.AttackRoutine(); });

        type.On(msg::HitSideAMessage, [](Self& self) { self.TurnToBlow(1); });
        type.On(msg::HitSideBMessage, [](Self& self) { self.TurnToBlow(-1); });
        type.On(msg::FirstHitMessage, [](Self& self) { PlayFighterHitSounds(self.hp); });
        type.On(msg::DamageMessage, &Self::TakeLightHit);
        for (Message blow : {msg::DamageMessageB, msg::DamageMessageC})
            type.On(blow, [](Self& self, int amount) { self.TakeKnock(kBlow, amount); });
        type.On(msg::DamageMessageD, [](Self& self, int amount) { self.TakeKnock(kBump, amount); });
        type.On(msg::DamageMessageE, [](Self& self, int amount) { self.TakeKnock(kThrow, amount); });
        type.On(msg::OutOfReachRoutine, &Self::OutOfReachRoutine);
        type.On(msg::EnemyGetUpRoutine, &Self::GetUpRoutine);
        type.On(msg::UnitSettledMessage, &Self::VanishRoutine);
        type.On(msg::UnitSettledDropMessage, [](Self& self) { ReturnToPool(self.Object()); });
    }

    int HitPoints() const override { return hp; }
    bool IsKnockedDown() const override { return airLocked; }
    bool IsGrounded() const override { return body.grounded; }
    Ref<GameObject> Model() const override { return model; }

private:
    void Awake() {
        Require(tag::AudioControllerTag2);
        stage = StageState::Find();
        cameraObject = Require(tag::CameraTag);
        model = FindChild(object::ModelChild);
        bones = model->Get<BoneAnimation>();
        burst = FindChild(object::HitDust)->Get<ParticleSystem>();
        dust = FindChild(object::BounceDust)->Get<ParticleSystem>();
        body.groundTolerance = 0.01f;
        roaming.running = CoinFlip();
    }

    void Start() {
        target = Require(tag::PlayerTag);
        leftWall = Require(object::LeftWallMarker);
        rightWall = Require(object::RightWallMarker);
        for (const PrefabName each : {prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::UnitPool, prefab::EnemyPrefabDrop);
        camera = Require<CameraController>(tag::CameraTag);
        roaming.restInterval = roaming.actionInterval = 0.5f;
        roaming.chaseRuns = false;
        roaming.PickWanderDirection();
    }

    /// A pooled body comes back whole. Mends a plainly wrong result: unless his flight, his drop and his figure are
    /// reset too, a docker whose piece had dropped would come back invisible and drift in depth at his next fall.
    void Activate() {
        StopAllRoutines();
        stage->unitSlots.Register(Object());
        ++stage->targetCount;
        hp = maxHp;
        alive = pickTarget = true;
        roaming.charging = airLocked = shoving = defeatPieceDropped = false;
        body.Reset();
        bones->GetFigure()->SetEnabled(true);
        SetLayer(layer::kAlly);
    }

    /// Gives up its place among the allies, once per life.
    void Leave() {
        if (alive) --stage->targetCount;
        stage->unitSlots.Unregister(Object());
        // Mends a plainly wrong result: a fallen one that still ran off would slide off the stage lying down.
        alive = runOff = false;
    }

    void Update() {
        UpdateTarget();
        // One already on his way draws no more waits, as the spent ones would end at once. Mends a plainly wrong
        // result: a fallen body that drew one would slide off the stage.
        if (stage->groupA.aliveCount <= 0 && alive && !runOff) StartRoutine(ClearExitRoutine());
        if (runOff) RunOff();
        if (shoving) ShoveOthers(*Object(), Facing(), shoveMask);
        if (body.InFlight() && !body.grounded) body.wasAirborne = true;
        busy = bones->IsPlayingAny(kBusyClips);
        if (body.InFlight())
            AirStep();
        else if (busy && !airLocked)
            Push();
        body.Settle(*Object());
    }

    void DecideAction() {
        body.Fall();
        if (!airLocked && !runOff) {
            if (!busy && ToTarget().x != 0) Face(ToTarget().x);
            ChooseGait();
            if (hp >= 1 && targetStatus) SelectMovement();
        }
        if (body.Rebound()) {
            AudioController::Play(sound::EnemySoundBounce);
            if (CoinFlip()) dust->Play();
        }
        if (Position().x <= leftWall->Position().x || Position().x >= rightWall->Position().x) body.HitWall();
    }

    void UpdateTarget() {
        if (stage->groupA.aliveCount <= 0) return;
        if (const auto enemy = pickTarget ? stage->groupA.slots[Random::Range(0, kFrontSlots)] : nullptr) {
            target = enemy;
            targetStatus = enemy->Get<SavedLevelStats>();
            pickTarget = false;
        }
        if (targetStatus && targetStatus->currentHitPoints <= 0) pickTarget = true;
    }

    Vector3 ToTarget() const { return target->Position() - Position(); }
    /// Turned edge-on it counts as facing left: so it strikes to its left, and a blow knocks it to the right.
    float Facing() const { return model->LocalScale().x > 0 ? 1.f : -1.f; }
    void Face(float direction) const { model->SetScaleX(Sign(direction) * Abs(model->LocalScale().x)); }

    void TurnToBlow(float direction) {
        busy = true;
        Face(direction);
    }

    void ChooseGait() {
        const bool running = roaming.ChooseGait(false);
        if (moveVector.x == 0 && moveVector.z == 0) return bones->CrossFade(clip::EnemyClipIdle, kGaitFade);
        const ClipName gait = running ? clip::EnemyClipRun : clip::EnemyClipWalk;
        bones->CrossFade(gait, kGaitFade);
        moveSpeed = running ? kRunSpeed : kWalkSpeed;
        // Both gaits turn with him, the one he is not in too.
        if (moveVector.x != 0)
            for (const ClipName each : {clip::EnemyClipRun, clip::EnemyClipWalk})
                bones->State(each).speed = Sign(moveVector.x) * Facing();
    }

    void SelectMovement() {
        // He needs no attack token, and nothing gives him walk flags or an engage timer.
        roaming.AdvanceTimers(true, !busy, kPace);
        roaming.ChooseMode(ToTarget().Length());
        if (roaming.charging) return ChaseStep();
        if (!roaming.IsRoaming()) return;
        moveVector = roaming.Aim(ToTarget());
        Walk();
    }

    void Walk() {
        moveVector = (moveVector.WithY(0).Normalized() * moveSpeed).WithY(body.verticalSpeed) * Time::Delta();
        if (!busy) Translate(moveVector);
    }

    /// Heads for the point that far beside the target, and says whether he is there.
    bool AimBeside(float offset, bool steers) {
        const Vector3 gap = ToTarget();
        if (gap.x == 0) return false;
        if (steers) moveVector = {gap.x - Sign(gap.x) * offset, 0, gap.z};
        return Abs(gap.x) <= offset + 0.01f && Abs(gap.z) < 0.01f;
    }

    void ChaseStep() {
        roaming.mode = Roaming::Mode::Approach;
        if (AimBeside(0.17f, targetStatus->grounded) && (targetStatus->grounded || ToTarget().x < 0)) {
            if (targetStatus->knockedDown) {
                roaming.charging = false;
                moveVector = {};
            } else if (!busy) {
                StartRoutine(msg::EnemyAttackRoutine, false);
            }
        }
        Walk();
    }

    void ThrowApproach() {
        roaming.mode = Roaming::Mode::StandOff;
        if (AimBeside(0.48f, true) && !busy) StartRoutine(msg::EnemyAttackRoutine, true);
        Walk();
    }

    void Push() const {
        const float slide = body.grounded ? pushRef->LocalScale().x * (ToTarget().x > 0 ? -kPushSpeed : kPushSpeed) : 0;
        Translate(Vector3{slide, body.verticalSpeed, 0} * Time::Delta());
    }

    Routine ClearExitRoutine() {
        co_yield Seconds{Random::Range(0.6f, 1.5f)};
        // Mends a plainly wrong result: one beaten while he waited would slide off the stage lying down.
        runOff = alive;
    }

    void RunOff() {
        Face(1);
        bones->CrossFade(clip::EnemyClipRun, kGaitFade);
        bones->State(clip::EnemyClipRun).speed = kRunOffClipSpeed;
        moveSpeed = kRunOffSpeed;
        moveVector = kRight;
        Walk();
        // Out of sight, he goes back to his pool. Mends a plainly wrong result: else he runs on for good, holding his
        // place in the pool, and a later fight lacks him.
        if (Position().x > rightWall->Position().x + kOutOfSight) ReturnToPool(Object());
    }

    Routine AttackRoutine() {
        const bool first = CoinFlip();
        bones->Play(first ? clip::EnemyClipWindUpA : clip::EnemyClipWindUpB, PlayMode::StopAll);
        co_yield Seconds{0.35f};
        AudioController::Play(sound::EnemySoundStrike);
        bones->Play(first ? clip::EnemyClipAttackA : clip::EnemyClipAttackB, PlayMode::StopAll);
        Strike();
        roaming.BeginAttack();
        roaming.mode = Roaming::Mode::Wander;
    }

    void Strike() {
        const auto hits = Physics::SphereCastAll(Position(), 0.07f, kRight * Facing(), 0.22f, attackMask);
        if (hits.empty()) return;
        hits.front().collider->Send(msg::FirstHitMessage);
        if (firstStrike || Random::Value() >= 0.7f) hits.front().collider->Send(msg::SetTargetMessage, Object());
        firstStrike = false;
        for (const RaycastHit& hit : hits) {
            hit.collider->Send(Facing() > 0 ? msg::HitSideBMessage : msg::HitSideAMessage);
            hit.collider->Send(msg::DamageMessage, kStrikeDamage);
            hit.collider->Send(msg::HitCountMessage, 1);
        }
    }

    Routine ThrowRoutine() {
        bones->Play(clip::UnitAClipThrowWindUp, PlayMode::StopAll);
        co_yield Seconds{0.48f};
        AudioController::Play(sound::EnemySoundStrike);
        bones->Play(clip::UnitAClipThrow, PlayMode::StopAll);
        Pool(pool::EffectPool)
            .Spawn(prefab::UnitAPrefabThrown, Position() + Vector3{0, 0.15f, 0.035f})
            ->Send(Facing() > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
        roaming.charging = false;
    }

    void TakeLightHit(int amount) {
        if (hp <= amount || !body.grounded || airLocked) return TakeKnock(kBlow, amount);
        hp -= amount;
        ShowDamage(amount, true);
        PuffHitDust(*burst, kFlinchDustRate);
        StopRoutine(msg::EnemyAttackRoutine);
        bones->Replay(clip::EnemyClipHurtA);
        bones->PlayQueued(clip::EnemyClipRecover).speed = kQueuedClipSpeed;
    }

    void TakeKnock(const Knock& knock, int amount) {
        const bool thrown = &knock == &kThrow;
        if (hp >= 1) hp -= amount;
        if (hp < 1 && alive) Defeat(knock.direct);
        StopRoutine(msg::EnemyGetUpRoutine);
        if (!thrown) StopRoutine(msg::OutOfReachRoutine);
        airLocked = true;
        shoving |= thrown;
        body.BeginFlight(hp < 1 ? knock.fatal : knock.survived, -Facing(), defeatPieceDropped);
        bones->Stop(clip::EnemyClipHurtA);
        bones->Stop(clip::EnemyClipRecover);
        ShowDamage(amount, knock.direct);
        PuffHitDust(*burst, kLaunchDustRate);
        StopRoutine(msg::EnemyAttackRoutine);
        StartRoutine(msg::OutOfReachRoutine);
    }

    void ShowDamage(int amount, bool flashes) {
        body.wallBounceArmed = true;
        // His number and flashes come from the effect pool, and his star lingers a little longer than others'.
        constexpr float kStarTime = 0.165f;
        SpawnDamageNumber(amount, Position() + model->Rotation() * Vector3{0, 0.22f, -0.01f}, model->Rotation(), false,
                          pool::EffectPool);
        if (flashes) SpawnHitEffects(Position() + kUp * 0.1f, pool::EffectPool, kStarTime);
    }

    void Defeat(bool heard) {
        Leave();
        camera->Shake();
        if (!heard) return;
        // Now and then he is gone at once, and only his cap is left.
        if (Random::Value() > 0.93f) {
            bones->GetFigure()->SetEnabled(false);
            SetLayer(layer::kDead);
            defeatPieceDropped = true;
            DropPiece::Spawn(Position(), Facing(), dropSpriteName, false);
            AudioController::Play(CoinFlip() ? sound::EnemySoundDropA : sound::EnemySoundDropB);
        }
        AudioController::Play(sound::EnemySoundCryB);
    }

    void AirStep() {
        const bool lastLanding = body.StepFlight();
        bones->Play(body.fallFaceUp ? clip::EnemyClipFallA : clip::EnemyClipFallB, PlayMode::StopAll);
        if (lastLanding)
            StartRoutine(LandingRoutine(body.knockedDown));
        else
            Translate(body.FlightVelocity() * Time::Delta());
    }

    Routine LandingRoutine(bool defeated) {
        AudioController::Play(sound::EnemySoundLand);
        body.launched = body.knockedDown = shoving = false;
        bones->Play(defeated ? clip::EnemyClipDefeatDown : clip::EnemyClipGetUp, PlayMode::StopAll);
        if (defeated) {
            SetLayer(layer::kDead);
            co_yield Seconds{kLieTime};
            Send(defeatPieceDropped ? msg::UnitSettledDropMessage : msg::UnitSettledMessage);
        } else {
            bones->PlayQueued(clip::EnemyClipGetUpEnd).speed = kQueuedClipSpeed;
            StartRoutine(msg::EnemyGetUpRoutine);
            co_yield Seconds{0.1f};
        }
        Translate(body.FlightVelocity() * Time::Delta());
    }

    Routine OutOfReachRoutine() const {
        co_yield Seconds{0.8f};
        SetLayer(layer::kDead);
    }

    Routine GetUpRoutine() {
        co_yield Seconds{kLieTime};
        airLocked = false;
        SetLayer(layer::kAlly);
    }

    Routine VanishRoutine() const {
        co_yield BlinkFaster(bones->GetFigure());
        ReturnToPool(Object());
    }

    int maxHp = 0;
    bool firstStrike = false;  ///< His next blow is sure to draw its victim on to him.
    LayerMask attackMask, shoveMask;
    SpriteName dropSpriteName;
    Ref<GameObject> pushRef;

    Ref<StageState> stage;
    Ref<GameObject> cameraObject;
    Ref<CameraController> camera;
    Ref<GameObject> model, target, leftWall, rightWall;
    Ref<SavedLevelStats> targetStatus;
    Ref<BoneAnimation> bones;
    Ref<ParticleSystem> burst, dust;
    Roaming roaming;
    FighterBody body;
    Vector3 moveVector;
    /// Mends a plainly wrong result: at 0 his gait would never set a pace, and he would never walk.
    float moveSpeed = kWalkSpeed;
    int hp = 0;
    bool alive = false, pickTarget = false, runOff = false, defeatPieceDropped = false;
    bool busy = false;       ///< An action or a reaction is playing.
    bool airLocked = false;  ///< Knocked down, or not yet on his feet again.
    bool shoving = false;    ///< His flying body knocks others over.
};

}  // namespace

void RegisterEnemyUnitA(ScriptRegistry& registry) { registry.Add<EnemyUnitA>(); }

}  // namespace cinder
