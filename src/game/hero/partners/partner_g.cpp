/*
 * Drives a vehicle with the hero's figure seated in it: stick and keys move a lead point, and the
 * body follows. `Update` advances the timers, then moves; shots, hits, the wreck and the exit run
 * as routines beside it and reach the movement through `attackTimer`, the hurt clip and the flags
 * `autoWalk`, `runOff` and `clampLead`. When health falls below 1 the real hero takes the place of
 * the seated figure, a chain of bursts begins and the stage is told. `Start` builds on what
 * `Awake` has found.
 */
#include "game/combat/effects.h"
#include "game/hero/partners/partner_kit.h"
#include "game/hero/player_health.h"
#include "game/hero/seated_hero.h"
#include "game/input/directional_joystick.h"
#include "game/names/battle.h"
#include "game/names/combat.h"
#include "game/names/ground.h"
#include "game/names/hero.h"
#include "game/names/partners.h"
#include "game/names/stage_props.h"
#include "game/names/stages.h"
#include "game/stage/stage_state.h"
#include "game/widgets/partner.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

// A shot holds the cart still for 0.5 s and leaves the muzzle after 0.14 s; the next may follow
// 1.3 s after the first began.
constexpr float kShotCooldown = 1.3f, kShotStill = 0.5f, kShotDelay = 0.14f, kHitGuard = 0.5f;
constexpr float kDepthFactor = 1.5f, kRunOff = 4;
// A world position: `Move` subtracts the lead point's own from it to get the heading.
constexpr Vector3 kExitPoint{1.609713f, 0.2352351f, -0.2877692f};
constexpr Vector3 kEjectOffset{-0.2f, 0.2f, -0.13f};
constexpr Vector3 kHitFlashPoint{-0.0008997321f, 2.865494f, 0.1492181f};
constexpr int kWreckedLayer = 14;
constexpr int kWreckBursts = 17;

/// The gun cart: the hero rides it, seated, through a stage's run, steering it after a lead point and firing its
/// cannon. Its health is the bar's; when it is wrecked the hero is thrown out and it burns.
class PartnerControllerG final : public Script, public Partner {
public:
    using Self = PartnerControllerG;

    static void Describe(ScriptType<Self>& type) {
        type.Field("speed", &Self::speed);
        type.Field("seat", &Self::seat);
        type.Field("partAnimationA", &Self::partAnimationA);
        type.Field("partAnimationB", &Self::partAnimationB);
        type.Field("muzzleAnimator", &Self::muzzleAnimator);
        type.Field("muzzle", &Self::muzzle);
        type.Field("flashParts", &Self::flashParts);
        type.Field("shotPrefab", &Self::shotPrefab);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AttackRoutine, &Self::AttackRoutine);
        type.On(msg::TakeHitA, [](Self& self, int damage) { return self.TakeHit(damage, false); });
        for (Message guardedHit : {msg::TakeHitB, msg::TargetedHitMessage})
            type.On(guardedHit, [](Self& self, int damage) { return self.TakeHit(damage, true); });
        // What is aimed at the hero's layer strikes the cart: a missile or a hazard always, a blow at most every
        // 0.5 s.
        for (Message shot : {msg::DamageMessage, msg::HazardDamageMessage})
            type.On(shot, [](Self& self, int damage) { return self.TakeHit(damage, false); });
        for (Message blow : {msg::HeroDamageMessageA, msg::HeroDamageMessageB, msg::HeroDamageMessageC,
                             msg::HeroDamageMessageD, msg::HeroDamageMessageE, msg::HeroDamageMessageF})
            type.On(blow, [](Self& self, int damage) { return self.TakeHit(damage, true); });
        for (Message exit : {msg::RigExitMessage, msg::ExitRoutine}) type.On(exit, &Self::ExitRoutine);
        type.On(msg::WreckRoutine, &Self::WreckRoutine);
        // The side decides where `SpawnBurst` centres the bursts; the steering does not read it.
        type.On(msg::SetFacingSide1, [](Self& self) { self.facingSide = 1; });
        type.On(msg::SetFacingSide2, [](Self& self) { self.facingSide = 2; });
    }

    // The button here and the key in `Update` may both start the routine in one frame. The
    // cooldown test ends the second, as the first has set `attackTimer` to 0.
    void AttackPressed() override { StartRoutine(msg::AttackRoutine); }
    void Heal(int amount) override {
        AudioController::Play(sound::sfxNumberPop);
        FlashParts();
        SpawnFor(0.7f, pool::StagePool, prefab::HealPopupPrefab, Position() + Vector3{-0.07f, 0.25f, -0.01f}, kTilt)
            ->Get<TextMesh>()
            ->SetText(Concat(amount));
        health->StartHealEffect();
        health->health += amount;
        health->SaveHealth();
    }

private:
    void Awake() {
        stageState = StageState::Find();
        // This seated figure is not the hero object that `Start` looks up. It is hidden at the
        // wreck, when the hero himself appears.
        const Ref<GameObject> rider = SeatHeroFigure(seat);
        riderAnimation = rider->Get<BoneAnimation>();
        riderRenderer = rider->Get<Renderer>();
        riderModel = rider;
        health = Get<PlayerHealth>();
        body = FindChild(object::ModelChild)->Get<BoneAnimation>();
        leadPoint = Require(object::RunnerLeadPoint);
        body->Play(clip::clipRide);
        riderAnimation->Play(clip::IdleClip);
    }

    void Start() {
        for (PrefabName effect : {prefab::ExplosionPrefab, shotPrefab}) RequirePrefab(pool::EffectPool, effect);
        for (PrefabName effect :
             {prefab::DebrisPrefab, prefab::HeroDamageNumberPrefab, prefab::HealPopupPrefab, prefab::HurtFlashPrefab})
            RequirePrefab(pool::StagePool, effect);
        steering.SetUp();
        hero = Require(tag::PlayerTag);
        limits.Find();
        body->Play(clip::clipRun);
        riderAnimation->Play(clip::RunClip);
        partAnimationA->Play(clip::clipRide);
        // Both parts play the same clip, set half its length apart so that they do not move in
        // step.
        partAnimationA->State(clip::clipRide).SetNormalizedTime(1);
        partAnimationB->Play(clip::clipRide);
        partAnimationB->State(clip::clipRide).SetNormalizedTime(0.5f);
        health->FullHeal();
    }

    void Update() {
        for (float* timer : {&hitTimer, &attackTimer, &fidgetTimer}) *timer += Time::Delta();
        // The timer and the next wait are set even if the hurt clip keeps the fidget from playing,
        // so a skipped one is not made up the moment that clip ends.
        if (fidgetTimer >= fidgetInterval) {
            if (!body->IsPlaying(clip::clipHurt)) body->Play(clip::clipFidget);
            fidgetTimer = 0;
            fidgetInterval = Random::Range(0.5f, 3.f);
        }
        if (Input::GetKeyDown(key::AttackKey)) StartRoutine(msg::AttackRoutine);
        Move();
    }

    void Move() {
        // Steering needs more than 0.5 s since the last shot and no hurt clip. Failing that, the
        // player's step is cleared, but during the scripted exit the last step is kept, so a blow
        // does not stop the cart on its way out.
        if (attackTimer > kShotStill && !body->IsPlaying(clip::clipHurt)) {
            const DirectionalJoystick& stick = *steering.joystick;
            Vector3 direction = Object()->TransformDirection({stick.dirX, 0, stick.dirY}) + steering.KeyInput();
            if (autoWalk) direction = kExitPoint - leadPoint->Position();
            // Added before normalising, so it outweighs the stick: a heading of (0, 0, 1) becomes
            // (4, 0, 1), about (0.97, 0, 0.24), and even one of -1 along x leaves 3 the other way.
            if (runOff) direction.x += kRunOff;
            direction = direction.Normalized();
            moveStep = Vector3{direction.x * speed, direction.y, direction.z * speed * kDepthFactor} * Time::Delta();
        } else if (!autoWalk && !runOff) {
            moveStep = {};
        }
        leadPoint->Translate(moveStep);
        // Comes between the step and the follow, so the body is not drawn towards a point outside
        // the limits.
        if (clampLead) limits.Keep(*leadPoint);
        FollowLead(*Object(), *leadPoint);
    }

    Routine AttackRoutine() {
        if (attackTimer < kShotCooldown) co_return;
        attackTimer = 0;
        riderAnimation->Play(clip::CastClip);
        muzzleAnimator->Play(clip::muzzleFlashClip);
        AudioController::Play(sound::sfxShot);
        co_yield Seconds{kShotDelay};
        // The muzzle's place is read after the wait, so the shot starts from where the cart has
        // glided to by then.
        Pool(pool::EffectPool).Spawn(shotPrefab, muzzle->Position());
    }

    // Healing and damage flash the parts by the same message; `flashParts` adds those that the
    // scene lists.
    void FlashParts() const {
        for (const Ref<GameObject>& part : {body->Object(), riderAnimation->Object(), muzzleAnimator->Object()})
            part->Send(msg::DamageShownMessage);
        for (const Ref<GameObject>& part : flashParts) part->Send(msg::DamageShownMessage);
    }

    /// B is the guarded kind: it does nothing within 0.5 s of the last blow.
    Routine TakeHit(int damage, bool guarded) {
        // An accepted blow of either kind restarts the guard. After a missile at 0 s a guarded
        // blow at 0.3 s is dropped; a second missile at 0.4 s lands and moves the end of the guard
        // to 0.9 s.
        if (guarded && hitTimer < kHitGuard) co_return;
        hitTimer = 0;
        FlashParts();
        const Quaternion tilt = riderModel->Rotation();
        const Vector3 offset{guarded ? 0.17f : -0.08f, 0.23f, -0.01f};
        SpawnFor(0.7f, pool::StagePool, prefab::HeroDamageNumberPrefab, Position() + tilt * offset, tilt)
            ->Get<TextMesh>()
            ->SetText(Concat(damage));
        SpawnFor(0.2f, pool::StagePool, prefab::HurtFlashPrefab, kHitFlashPoint);
        stageState->Send(msg::VehicleHitMessage);
        body->Replay(clip::clipHurt);
        AudioController::Play(sound::sfxVehicleHurtA);
        AudioController::Play(sound::sfxVehicleHurtB);
        if (health->health > 0) health->health -= damage;
        // Tested again after the loss: 3 less 5 is -2, which fails here and goes on to the wreck.
        if (health->health > 0) {
            health->Refresh();
            untouched = false;
            co_return;
        }
        // A blow to the wreck lowers nothing but throws the hero out and burns it again.
        stageState->Send(msg::HideControlsMessage);
        stageState->Send(msg::VehicleWreckedMessage);
        // The seated figure vanishes and the hero is placed by its seat before he is told to
        // eject, so he is thrown from there and not from where he was left.
        riderRenderer->SetEnabled(false);
        hero->SetPosition(riderModel->Position() + kEjectOffset);
        hero->Send(msg::RiderEjectMessage);
        SetLayer(kWreckedLayer);
        StartRoutine(msg::WreckRoutine);
        // Shorter than the chain of bursts: about nine have gone off when the stage hears that the
        // hero is down, and the others follow.
        co_yield Seconds{2};
        stageState->Send(msg::PlayerCharacterDownMessage);
        health->Refresh();
        untouched = false;
    }

    Routine WreckRoutine() {
        stageState->PlayFigureClip(4);
        // Seventeen bursts have sixteen waits between them, three of 0.3 s and thirteen of 0.2 s,
        // so the chain lasts about 3.5 s. The last burst is followed by no wait.
        for (int burst = 0; burst < kWreckBursts; ++burst) {
            SpawnBurst();
            if (burst + 1 < kWreckBursts) co_yield Seconds{burst < 3 ? 0.3f : 0.2f};
        }
    }

    void SpawnBurst() const {
        // Side 1 spreads the bursts from -0.25 to 0.15 along x; any other value, from -0.1 to 0.3.
        const Vector3 at = Position() + Vector3{(facingSide == 1 ? -0.05f : 0.1f) + Random::Range(-0.2f, 0.2f),
                                                Random::Range(-0.2f, 0.1f), 0};
        stageState->Send(msg::VehicleHitMessage);
        const auto blast =
            SpawnFor(1.111111f, pool::EffectPool, prefab::ExplosionPrefab, at + Vector3{0, -0.015f, 0.09f});
        // Both spawn results are tested before use, so a pool that gives nothing costs the burst
        // one piece and the chain goes on.
        if (const auto debris =
                Pool(pool::StagePool).Spawn(prefab::DebrisPrefab, at + Vector3{0, 0.14f, -0.05f}, kTilt))
            debris->Send(msg::SpawnSetupMessage);
        if (blast) blast->SetScaleX(Random::Range(0, 2) == 0 ? 1 : -1);
    }

    Routine ExitRoutine() {
        // A wrecked cart does not leave: the exit would lead on to the next scene.
        if (health->health < 1) co_return;
        // For 1 s the cart heads for `kExitPoint` with the limits still kept. They are dropped as
        // the run-off starts, which at the default speed covers up to 0.5 * 3.5 = 1.75 units
        // before the next scene is asked for.
        autoWalk = true;
        co_yield Seconds{1};
        autoWalk = clampLead = false;
        runOff = true;
        co_yield Seconds{3.5f};
        stageState->Send(msg::NextSceneKeyMessage);
    }

    float speed = 0.5f;
    Ref<GameObject> seat, muzzle, riderModel, leadPoint, hero;
    LeadLimits limits;
    Ref<BoneAnimation> body, riderAnimation, partAnimationA, partAnimationB;
    Ref<SpriteAnimator> muzzleAnimator;
    Ref<Renderer> riderRenderer;
    std::vector<Ref<GameObject>> flashParts;
    PrefabName shotPrefab = prefab::ShotPrefab;
    Ref<PlayerHealth> health;
    Ref<StageState> stageState;
    PartnerSteering steering;

    // The attack and hit timers start at their own thresholds, so the first shot and the first
    // guarded blow are accepted at once. From 0 they would be refused for 1.3 s and 0.5 s.
    float fidgetTimer = 0, fidgetInterval = 3, attackTimer = kShotCooldown, hitTimer = kHitGuard;
    Vector3 moveStep;
    bool autoWalk = false, runOff = false, clampLead = true;
    int facingSide = 1;
};

}  // namespace

void RegisterPartnerG(ScriptRegistry& registry) { registry.Add<PartnerControllerG>(); }

}  // namespace cinder
