/*
 * Drives a floating enemy as two objects: a visible figure and a separate walker from the unit
 * pool, which the figure trails. Activate spawns the walker, Update eases the figure towards it,
 * and pushes and recoils move the walker, so they reach the figure smoothed. Incoming damage is
 * sorted by message into a few handlers, which check guarding to decide between Block and a wound.
 * Update flips guarding on a timer. LeaveGroup hands the walker back, so each Activate needs a
 * LeaveGroup before the next.
 */
#include "game/combat/common.h"
#include "game/enemies/pooled_enemy.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

// It has no gaits to choose between, so it draws none as it wakes.
constexpr MemberTraits kTraits{.group = EnemyGroupId::B,
                               .slotReach = 15,
                               .changesSides = false,
                               .dropsForHeroes = true,
                               .drawsGaitAsItWakes = false,
                               .keepsLastStep = true,
                               .keepsLayerOverLives = true,
                               .look = {.sparks = Sparks::None}};
/// All it leaves and shows, looked up as it starts, so that a scene short of one stops there.
constexpr PrefabName kStagePrefabs[] = {prefab::PickupPrefabA,     prefab::PickupPrefabB,      prefab::PickupPrefabC,
                                        prefab::BreakEffectPrefab, prefab::DamageNumberPrefab, prefab::HitEffectPrefabA,
                                        prefab::HitEffectPrefabB};
// The effect is shrunk to this scale in Puff each time it is spawned.
constexpr float kPuffScale = 0.0012f;
constexpr Approach kApproach{0.16f, 0.17f, 0.02f};
constexpr Strike kSwipe{.radius = 0.07f, .distance = 0.25f, .announcesFirstHit = false};
// At a follow rate of 3, a frame of 0.02 s closes 0.06 of the gap that is left, so the figure
// starts fast and settles slowly.
constexpr float kFollowRate = 3, kNudge = 0.08f, kPushSpeed = 0.7f;

/// The shade: a lantern with a ghost in it, which floats after an unseen mover. Lit, only the blade hurts it; snuffed
/// out (the guard look), only skills do.
class EnemyFighterI final : public PooledEnemy {
public:
    EnemyFighterI() : PooledEnemy(kTraits) {
        roaming.pauses = false;
        roaming.lockAbove = 0.5f;  // it lets every other chance to attack go by
    }

    static void Describe(ScriptType<EnemyFighterI>& type) {
        using Self = EnemyFighterI;
        type.Include<PooledEnemy>();
        type.Field("moveSpeed", &Self::moveSpeed);
        type.Field("windUpSpeed", &Self::windUpSpeed);
        type.Field("pushRef", &Self::pushRef);
        type.Field("openSkin", &Self::openSkin);
        type.Field("guarding", &Self::guarding);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);

        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
        // These two share one routine and differ only in their clips, whose wind-up length sets
        // the wait.
        type.On(msg::FighterIAttackRoutineB,
                [](Self& self) { return self.WindUpRoutine(clip::EnemyClipWindUpB, clip::EnemyClipAttackB); });
        type.On(msg::FighterIAttackRoutineC,
                [](Self& self) { return self.WindUpRoutine(clip::EnemyClipWindUpC, clip::EnemyClipAttackC); });
        type.On(msg::QuickStrike, [](Self& self) { self.StrikeWith(clip::FighterIClipQuickStrike); });
        type.On(msg::PushMessage, &Self::Push);

        // These reach TakeBlade directly and ignore the damage gate, unlike the message below.
        for (Message blow : {msg::DamageMessage, msg::DamageMessageC}) type.On(blow, &Self::TakeBlade);
        // With guarding on it goes through and is blocked. Lit, it wounds only while the gate is
        // open; while the gate is shut it is dropped without a sound or a recoil.
        type.On(msg::DamageMessageB, [](Self& self, int amount) {
            if (self.guarding || self.damageGateOpen) self.TakeBlade(amount);
        });
        type.On(msg::DamageMessageE, &Self::TakeSkillHit);
        type.On(msg::TakeTickDamage, &Self::TakeTick);
        for (Message burst : {msg::BurstDamageMessage, msg::AreaDamageMessage, msg::StunHitMessage})
            type.On(burst, &Self::TakeBurst);
        type.On(msg::DamageGateRoutine, &Self::DamageGateRoutine);
        // A relay's blow, started by name as one from the air: it wounds only the lit look.
        type.On(msg::StartRelaySequence,
                [](Self& self, int amount) { self.StartRoutine(msg::DamageMessageC, amount); });
        // Their senders insist on a receiver.
        for (Message notice : {msg::CounterMessage, msg::FirstHitMessage}) type.On(notice, [](Self&) {});
    }

private:
    void Start() {
        PooledEnemy::Start();
        // It uses neither wall, but a scene without them is no arena for it.
        Require(object::LeftWallMarker);
        Require(object::RightWallMarker);
        RequirePrefab(pool::UnitPool, prefab::FighterIPrefabMover);
        for (const PrefabName each : kStagePrefabs) RequirePrefab(pool::StagePool, each);
        // Activate replaces these intervals when the stage has a row of stats; without one they
        // stay as they are.
        roaming.restInterval = roaming.actionInterval = 2;
    }

    // The walker starts at the figure's own position, so there is no gap to cross when following
    // begins half a second later.
    void Activate() {
        ResetLife();
        walker = Pool(pool::UnitPool).Spawn(prefab::FighterIPrefabMover, Position());
        Puff();
        JoinGroup();
        if (const StageStats* row = ApplyStageStats()) {
            // The cast cuts off the fraction: 21 becomes 10 on level 1 (10.5) and 12 above it
            // (12.6).
            attackPower = static_cast<int>(static_cast<float>(attackPower) * (stage->stageLevel > 1 ? 0.6f : 0.5f));
            ScaleHitPoints(0.66f);
            // With a timingC of 2, both intervals are drawn between 3 and 5, each by its own draw.
            const FloatRange delay{row->timingC + 1, row->timingC + 3};
            roaming.restInterval = delay.Draw();
            roaming.actionInterval = delay.Draw();
        }
        SetLook(CoinFlip());
        lookTimer = 0;
        StartRoutine(WakeRoutine());
        AudioController::Play(sound::FighterISoundAppear);
    }

    // Until active is set the figure neither follows its walker nor chooses a mode, which gives it
    // a short harmless entrance.
    Routine WakeRoutine() {
        co_yield Seconds{0.5f};
        active = true;
        SetLayer(layer::kHovering);
    }

    void LeaveGroup() override {
        // The walker field points to the enemy itself when it has no mover. The test keeps a
        // second call from returning the enemy to the pool in the walker's place.
        if (walker != Object()) ReturnToPool(walker);
        walker = Object();
        active = false;
        PooledEnemy::LeaveGroup();
    }

    void Update() {
        bar.Update(hp, maxHp);
        // The figure keeps its own height and takes only the other coordinates from the walker.
        if (active) SetPosition(Lerp(Position(), walker->Position().WithY(Position().y), Time::Delta() * kFollowRate));
        // While the attack clip plays, Elapsed is not even called, so the look cannot change in
        // the middle of a swing.
        if (!clipBusy && Elapsed(lookTimer, lookInterval)) {
            bones->Replay(clip::EnemyClipHurtA);
            SetLook(!guarding);
        }
        UpdateTarget();
        clipBusy = bones->IsPlaying(clip::EnemyClipAttackA);
    }

    void DecideAction() {
        FaceTarget();
        bones->CrossFade(clip::EnemyClipIdle, 0.2f);
        // Below 1 hit point, or with no target stats to read, it still turns and idles but chooses
        // nothing.
        if (active && hp >= 1 && targetStatus) ChooseMode();
    }

    void SetLook(bool guard) {
        guarding = guard;
        // Becoming lit opens the gate, so a gate shut earlier cannot swallow the first heavy blow.
        if (!guard) damageGateOpen = true;
        bones->GetFigure()->SetSkin(guard ? "" : openSkin);
        // The interval is drawn in whole numbers, then converted, and anew at each change, so the
        // looks do not alternate to a fixed beat.
        lookInterval = static_cast<float>(Random::Range(15, 20));
    }

    /// As `Facing`, but turned edge-on it counts as facing right: so it drifts, swipes and backs off.
    float Front() const { return model->LocalScale().x <= 0 ? 1.f : -1.f; }

    void CloseIn() override {
        if (AimApproach(kApproach) && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
        Walk();
    }

    void Push() const {
        // The step is scaled by the frame time, so one message moves the walker by one frame's
        // share; a steady push needs the message every frame.
        if (clipBusy) walker->Translate(kRight * (Front() * kPushSpeed * pushRef->LocalScale().x * Time::Delta()));
    }

    Routine AttackRoutine() {
        roaming.BeginAttack();
        bones->Play(clip::EnemyClipAttackA, PlayMode::StopAll);
        co_yield Seconds{0.37f};
        AudioController::Play(sound::FighterISoundSwipe);
        Swipe();
    }

    Routine WindUpRoutine(ClipName windUp, ClipName blow) {
        roaming.BeginAttack();
        bones->Play(windUp, PlayMode::StopAll);
        // The wait follows the clip: a length of 1.2 at speed 2 waits 0.6 s. windUpSpeed must be
        // above zero.
        co_yield Seconds{bones->Length(windUp) / windUpSpeed};
        StrikeWith(blow);
    }

    void StrikeWith(ClipName blow) {
        // QuickStrike enters here without a wind-up, so the attack is begun here too, though
        // WindUpRoutine has already done it.
        roaming.BeginAttack();
        AudioController::Play(sound::EnemySoundStrike);
        bones->Play(blow, PlayMode::StopAll);
        Swipe();
    }

    /// It hooks its victim from the far side and pulls.
    void Swipe() {
        Sweep(kSwipe, -Front());
        roaming.mode = Roaming::Mode::Wander;
    }

    void TakeBlade(int amount) {
        if (guarding)
            Block();
        else
            Wound(amount);
    }

    void TakeSkillHit(int amount) {
        if (guarding) return Wound(amount);
        // Restarting rather than starting gives a second hit its full 0.05 s; otherwise the first
        // routine would open the gate early.
        RestartRoutine(msg::DamageGateRoutine);
        Block();
    }

    void TakeTick(int amount) {
        if (!guarding) return Block();
        // About one wounding tick in five adds to the combo, but each of them extends it.
        if (Random::Value() > 0.8f) stage->AddComboHits();
        stage->ExtendCombo();
        WoundQuietly(amount);
    }

    void TakeBurst(int amount) {
        if (!guarding) return Block();
        stage->AddComboHits();
        WoundQuietly(amount);
    }

    Routine DamageGateRoutine() {
        damageGateOpen = false;
        co_yield Seconds{0.05f};
        damageGateOpen = true;
    }

    void Recoil() const {
        // The hurt clip is left out during an attack, so a blow does not cut the swing short; the
        // nudge still happens.
        if (!clipBusy) bones->Replay(clip::EnemyClipHurtA);
        walker->Translate(kLeft * (kNudge * Front()));
    }

    void Block() const {
        Recoil();
        AudioController::Play(sound::FighterISoundGuard);
    }

    // The amount goes through RollDamage first, while WoundQuietly takes it as given. Surviving
    // ends in a recoil, and the alive test keeps a body already defeated from being counted and
    // dropping loot again.
    void Wound(int amount) {
        stage->AddComboHits();
        const int damage = RollDamage(amount);
        damageGateOpen = true;
        if (LoseHitPoints(damage)) return Recoil();
        if (!alive) return;
        NotifyDefeat();
        AudioController::Play(sound::FighterISoundCollapseA);
        AudioController::Play(Random::Value() < 0.3f ? sound::FighterISoundSwipe : sound::FighterISoundCollapseB);
        Vanish();
        hero->CountBossKill();
    }

    void WoundQuietly(int amount) {
        ShowDamage(amount, Shown::Tick);
        Recoil();
        if (LoseHitPoints(amount) || !alive) return;
        NotifyDefeat();
        Vanish();
        // These coins come on top of whatever Vanish has dropped.
        DropCoins(2);
    }

    void Vanish() override {
        Pool(pool::UnitPool).Despawn(*this);
        Puff();
        const PrefabName loot = PickOne(kTraits.loot);
        // Coins go through DropCoins, while other loot is spawned directly where the figure was.
        if (loot == prefab::PickupPrefabA)
            DropCoins(1);
        else
            Pool(pool::StagePool).Spawn(loot, Position());
    }

    /// Never mirrored, so it draws nothing.
    void Puff() const {
        if (const auto puff =
                Pool(pool::StagePool).Spawn(prefab::BreakEffectPrefab, Position() + Vector3{0, 0.088f, 0.0234f}, kTilt))
            puff->SetLocalScale(kOne * kPuffScale);
    }

    void SoundShownHit() override {
        AudioController::Play(sound::EnemySoundHitC);
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        // This draw is separate from the one above, so about 15 in 100 hits add the swipe to
        // either hit sound.
        if (Random::Value() >= 0.85f) AudioController::Play(sound::FighterISoundSwipe);
    }

    float windUpSpeed = 1;
    Ref<GameObject> pushRef;
    std::string openSkin;  ///< The figure that it wears while it is lit.
    bool active = false, guarding = false;
    bool damageGateOpen = true;  ///< Shut, a heavy blow passes through it.
    float lookTimer = 0, lookInterval = 6;
};

}  // namespace

void RegisterEnemyFighterI(ScriptRegistry& registry) { registry.Add<EnemyFighterI>(); }

}  // namespace cinder
