#include "game/combat/effects.h"
#include "game/combat/tint_controller.h"
#include "game/enemies/hit_effects.h"
#include "game/enemies/pooled_enemy.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr MemberTraits kTraits{
    .group = EnemyGroupId::B,
    .dropsOnHits = false,
    .pace = {.nextRest = [] { return static_cast<float>(Random::Range(1, 5)); },
             .nextAction = [] { return static_cast<float>(Random::Range(1, 5)); }},
    .loot = {prefab::PickupPrefabC, prefab::PickupPrefabA, prefab::PickupPrefabA, prefab::PickupPrefabA,
             prefab::PickupPrefabA, prefab::PickupPrefabA},
    .look = {.numberHeight = 0.15f,
             .tickNumberHeight = 0.15f,
             .sparks = Sparks::None,
             .status = {.flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}},
};
constexpr Approach kApproach{0.1f, 0.15f, 0.02f};
constexpr Strike kSwing{.height = -0.1f, .announcesFirstHit = false};
constexpr float kSwingAfter = 0.33f, kSwingFollowThrough = 0.19f;
constexpr float kWakeAfter = 0.2f, kShockTime = 4;
constexpr float kFallSpeed = 0.4f, kRootMotionSpeed = 0.7f;
constexpr float kStepHeight = 18.6f;  ///< Pixels of the foot above the hips' rest, at which a step sounds.
constexpr float kPuffHeight = 0.06f, kPuffScale = 0.0012f;

/// The drummer: a small tin foot soldier who comes in numbers. It skirts the hero and now and then steps in with one
/// swing of its drumstick; it takes no critical hits, is never launched, and goes down where it stands.
class EnemyFighterO final : public PooledEnemy {
public:
    EnemyFighterO() : PooledEnemy(kTraits) { roaming.chaseEndsPause = false; }

    static void Describe(ScriptType<EnemyFighterO>& type) {
        using Self = EnemyFighterO;
        type.Include<PooledEnemy>();
        type.Field("baseHp", &Self::baseHp);
        type.Field("moveSpeed", &Self::moveSpeed);
        type.Field("rootMotion", &Self::rootMotion);
        type.Field("stepMarker", &Self::stepMarker);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::SpawnedMessage, &Self::ActivateRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);

        for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageE})
            type.On(blow, &Self::TakeBlow);
        type.On(msg::TakeTickDamage, [](Self& self, int amount) { self.TakeTick(amount, false); });
        type.On(msg::BurstDamageMessage, [](Self& self, int amount) { self.TakeTick(amount, true); });
        type.On(msg::StunHitMessage, &Self::StartShock);
        type.On(msg::SpecialHitMessage, [](Self& self, float seconds) { self.status.StartTickStatus(seconds); });
        type.On(msg::RelayStrikeMessage, &Self::StartOverlayStatus);
        // Their senders insist on a receiver.
        for (Message notice : {msg::CounterMessage, msg::FirstHitMessage}) type.On(notice, [](Self&) {});
    }

private:
    void Awake() {
        PooledEnemy::Awake();
        status.overlay = FindChild(object::StatusOverlay)->Get<Renderer>();
        hitDust = FindChild(object::HitDust)->Get<ParticleSystem>();
        // Its statuses show as flames and sparks only, never as a tint.
        tint = status.tint;
        status.tint = {};
    }

    Routine ActivateRoutine() {
        ResetLife();
        JoinGroup();
        attackPower = Random::Range(8, 10);
        hp = maxHp = baseHp;
        if (tint) tint->ClearStatusTint();
        defeated = decisionsOn = false;
        roaming.PrimeTimers();
        StartRoutine(WakeRoutine());
        co_yield kNextFrame;
        SpawnBreakEffect(Position() + kUp * kPuffHeight, kPuffScale);
    }

    Routine WakeRoutine() {
        co_yield Seconds{kWakeAfter};
        decisionsOn = true;
    }

    void Update() {
        bar.Update(hp, maxHp);
        if (clipBusy && rootMotion)
            Translate(kRight * (-Facing() * rootMotion->LocalScale().x * kRootMotionSpeed * Time::Delta()));
        if (const int tick = status.DueTick(*stage, hp)) TakeTick(tick, false);
        status.Update(Position(), look.status);
        UpdateTarget();
        clipBusy = bones->IsPlaying(clip::FighterOClipAttack);
    }

    void DecideAction() {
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

    void TakeBlow(int amount) {
        stage->AddComboHits();
        const bool survives = LoseHitPoints(amount);
        Flinch(amount);
        if (!survives && alive) Defeat();
        PlayHitSounds();
    }

    /// The tick of burning, or of a burst (which always counts in the combo and does not extend it).
    void TakeTick(int amount, bool burst) {
        if (burst || Random::Value() > 0.8f) stage->AddComboHits();
        if (!burst) stage->ExtendCombo();
        ShowDamage(amount, Shown::Tick);
        if (LoseHitPoints(amount)) return;
        Flinch(amount);
        if (alive) Defeat();
    }

    void StartShock(int amount) {
        StartOverlayStatus(kShockTime);
        TakeTick(amount, true);
    }

    void StartOverlayStatus(float seconds) {
        if (!status.overlay->IsEnabled()) status.StartOverlayStatus(seconds);
    }

    void Flinch(int amount) {
        ShowDamage(amount, Shown::Plain);
        PuffHitDust(*hitDust, kFlinchDustRate);
        bones->Stop(clip::EnemyClipHurtA);
        bones->Play(clip::EnemyClipHurtA);
    }

    void PlayHitSounds() const {
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        AudioController::Play(sound::FighterOSoundHit);
        AudioController::Play(sound::EnemySoundHitC);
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
        const Vector3 place = Position();
        Vanish();
        SpawnBreakEffect(place + kUp * kPuffHeight, kPuffScale);
    }

    Ref<GameObject> rootMotion, stepMarker;
    Ref<ParticleSystem> hitDust;
    Ref<TintController> tint;
    int baseHp = 0;
    bool decisionsOn = true, defeated = false, stepArmed = true;
};

}  // namespace

void RegisterEnemyFighterO(ScriptRegistry& registry) { registry.Add<EnemyFighterO>(); }

}  // namespace cinder
