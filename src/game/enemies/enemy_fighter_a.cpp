/*
 * Drives an enemy that fights in two stances, armoured and stripped, on top of the shared Fighter
 * behaviour. Spawning puts the armour on, refills the guard points and draws the timers. Each
 * Update then looks for a counter while armoured and lets the timers start a sprint or a leap, and
 * the step after it moves a sprint along. Incoming hits pass through Blocks, which spends guard
 * points and strips the armour once they run out. The pursuit state and the pending leap strike
 * are shared by all these parts, so whatever cuts a move short has to clear them.
 */
#include "game/combat/common.h"
#include "game/enemies/fighter.h"
#include "game/enemies/hit_effects.h"
#include "game/names/effects.h"
#include "game/names/enemies.h"
#include "game/names/hero.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

using enum Launch::Direction;

// Each row pairs a bare clip with its armoured twin. Code that plays a clip in either stance names
// the bare one through Stance, while the counter swings name armoured clips directly and need no
// row.
constexpr StanceClip kArmouredClips[] = {
    {clip::EnemyClipIdle, clip::FighterAClipIdleArmoured},
    {clip::EnemyClipWalk, clip::FighterAClipWalkArmoured},
    {clip::EnemyClipRun, clip::FighterAClipRunArmoured},
    {clip::FighterAClipStep, clip::FighterAClipStepArmoured},
    {clip::EnemyClipDash, clip::FighterAClipDashArmoured},
    {clip::EnemyClipLand, clip::FighterAClipLandArmoured},
    {clip::EnemyClipWindUpA, clip::FighterAClipWindUpArmoured},
    {clip::EnemyClipWindUpB, clip::FighterAClipWindUpBArmoured},
    {clip::EnemyClipWindUpC, clip::FighterAClipWindUpCArmoured},
    {clip::EnemyClipAttackA, clip::FighterAClipAttackAArmoured},
    {clip::EnemyClipAttackB, clip::FighterAClipAttackBArmoured},
    {clip::EnemyClipAttackC, clip::FighterAClipAttackCArmoured},
    {clip::EnemyClipHeldA, clip::FighterAClipHoldArmouredA},
    {clip::EnemyClipHeldB, clip::FighterAClipHoldArmouredB},
    {clip::FighterAClipTaunt, clip::FighterAClipTauntArmoured},
    {clip::FighterAClipGloat, clip::FighterAClipGloatArmoured},
};
// A second guard pose and six show poses would hold it too, but nothing plays them, so it has none.
constexpr ClipName kBusyClips[] = {
    clip::FighterAClipDashArmoured,    clip::FighterAClipLandArmoured,    clip::FighterAClipGuardHit,
    clip::FighterAClipWindUpArmoured,  clip::FighterAClipWindUpBArmoured, clip::FighterAClipWindUpCArmoured,
    clip::FighterAClipAttackAArmoured, clip::FighterAClipAttackBArmoured, clip::FighterAClipAttackCArmoured,
    clip::FighterAClipArmourWindupA,   clip::FighterAClipArmourWindupB,   clip::FighterAClipLandingStrike,
    clip::FighterAClipHoldArmouredA,   clip::FighterAClipHoldArmouredB,   clip::FighterAClipFeint,
    clip::FighterAClipFeintEnd,        clip::FighterAClipTaunt,           clip::FighterAClipTauntArmoured,
    clip::FighterAClipGloat,           clip::FighterAClipGloatArmoured,
};

// The launch is taken by value, so the family's default is copied and keeps its other settings.
// The flash flag is what makes BeginLaunch below spawn the burst and play its sound.
constexpr Launch WithBurst(Launch launch) {
    launch.showsAmount = launch.flash = true;
    return launch;
}

constexpr FighterTraits kTraits{
    // Without a bar, it has no full hit points to measure against.
    .member = {.changesSides = false, .statsGiveMaxHp = false, .keepsLastStep = true, .look = {.sparks = Sparks::None}},
    .launches = {.bumped = WithBurst(Launches{}.bumped), .bumpedDefeat = WithBurst(Launches{}.bumpedDefeat)},
    .hold = {.refusedInAir = true, .stopsAttacks = false},
    .burns = false,
    .pursuitHoldsDodgeTimer = true,
    .soundsOnBlows = false,
    .busyClips = kBusyClips,
    .stanceClips = kArmouredClips,
};
constexpr Launch kCollapse{.defeat = true, .drifts = true, .fromAir = {2, 2, 2}, .direction = Backwards};

struct Swing {
    ClipName windUp, blow;
};
// The argument of EnemyAttackRoutine indexes this table without a check, so it must be 0, 1 or 2.
constexpr Swing kSwings[] = {{clip::EnemyClipWindUpA, clip::EnemyClipAttackA},
                             {clip::EnemyClipWindUpB, clip::EnemyClipAttackB},
                             {clip::EnemyClipWindUpC, clip::EnemyClipAttackC}};
// Start slows both wind-ups, and ArmourTakes looks for exactly these two clips to tell that a
// counter is under way. A third counter would need adding there too.
constexpr Swing kCounterSwings[] = {{clip::FighterAClipArmourWindupA, clip::FighterAClipAttackAArmoured},
                                    {clip::FighterAClipArmourWindupB, clip::FighterAClipAttackBArmoured}};
constexpr ObjectName kArmourBones[] = {object::FighterABoneHelm, object::FighterABonePlate, object::FighterABoneShield};
constexpr Approach kFeintPosition{0.48f, 0.49f, 0.01f, true};

constexpr int kGuardPoints = 200;
constexpr float kCounterCooldown = 4, kCounterPause = 0.11f, kCounterWindUpSpeed = 0.65f;
constexpr float kArmouredRunSpeed = 0.12f, kPursuitSpeed = 0.35f, kPursuitTime = 1, kPursuitFrom = 0.25f;
constexpr float kLeapReach = 0.5f;
constexpr float kDustInterval = 0.2f;

/// The ironclad: its armour takes the first 200 points of damage, and it strikes back from behind its guard.
/// Stripped, it runs and leaps at the hero. The armour is its second stance.
class EnemyFighterA final : public Fighter {
public:
    /// It stands from the start: only a pursuit sets the pace of its first steps.
    EnemyFighterA() : Fighter(kTraits) {
        // Only PursuitStep sets this field in this class.
        moveSpeed = 0;
        roaming.redrawsGaitInterval = true;
    }

    static void Describe(ScriptType<EnemyFighterA>& type) {
        using Self = EnemyFighterA;
        type.Include<Fighter>();
        type.Field("itemType", &Self::itemType);
        type.On(msg::Start, &Self::Start);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::DespawnedMessage, &Self::ReportKill);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::HeroHitMessage, &Self::PlayStanceClip);
        // Restarts the wait for a taunt, as UpdateTaunt does for itself when its own wait ends.
        type.On(msg::EnemyBroadcastMessage, [](Self& self) { self.tauntTimer = 0; });
        type.On(msg::EnemyAttackRoutine, [](Self& self, int swing) { return self.StrikeRoutine(kSwings[swing]); });
        type.On(msg::ArmourStrikeRoutine, [](Self& self) { return self.StrikeRoutine(PickOne(kCounterSwings)); });
        type.On(msg::CloseInRoutine, [](Self& self) { return self.PursuitRoutine(Pursuit::CloseIn); });
        // ConsiderPursuit only ever starts the other kind; this one comes from a message.
        type.On(msg::ChaseRoutine, [](Self& self) { return self.PursuitRoutine(Pursuit::Chase); });
        type.On(msg::FeintRoutine, &Self::FeintRoutine);
        type.On(msg::FighterATauntRoutine, &Self::TauntRoutine);
        // The taunt's jets go by the name of their prefab.
        type.On(Message(prefab::FighterAPrefabSlash), &Self::SlashFlurryRoutine);
        // The raised guard goes by its clip's name.
        type.On(Message(clip::FighterAClipGuardHit), &Self::GuardHitReaction);
        type.On(msg::ApproachFlank, &Self::ApproachFlank);
        type.On(msg::ApproachForFeint, &Self::ApproachForFeint);
        // Index 2 is the third row of kSwings.
        type.On(msg::StartThirdStrike, [](Self& self) { self.StartStrike(2); });
        type.On(msg::CollapseMessage, [](Self& self) { self.BeginLaunch(kCollapse, 0); });
        type.On(msg::PlaySoftHitSound, [](Self&) { AudioController::PlayWithVolume(sound::EnemySoundHitA, 0.6f); });
    }

private:
    /// A second's sprint: to the target's side, or along x to where the target stood. One at a time: only an outside
    /// order starts the second kind, and it takes over from a sprint under way.
    enum class Pursuit { None, CloseIn, Chase };

    void RequireOwnPrefabs() const override {
        RequireFamilyPrefabs();
        RequirePrefab(pool::StagePool, prefab::FighterAPrefabUnused);
        for (const PrefabName each :
             {prefab::DefeatBurstPrefab, prefab::FighterAPrefabBurst, prefab::FighterAPrefabSlash})
            RequirePrefab(pool::StagePool, each);
        // The shards come from the effect pool, unlike the rest here, because SpawnShards takes
        // them from there.
        RequirePrefab(pool::EffectPool, prefab::ArmourShardPrefab);
        RequirePrefab(pool::StagePool, prefab::RunDustPrefab);
    }

    void Start() {
        Fighter::Start();
        // Set once on the clip's state, so it holds for every counter. At 0.65 of normal speed a
        // wind-up takes about 1.54 times its usual length.
        for (const Swing& swing : kCounterSwings) bones->State(swing.windUp).speed = kCounterWindUpSpeed;
    }

    void Activate() {
        ResetLife();
        // A pooled body may come back stripped from its last life, so the stance, the points and
        // the leap flag are all set anew.
        SetArmoured(true);
        guardPoints = kGuardPoints;
        leapStrikePending = false;
        // The waits start part-filled by 5 to 14 seconds, so enemies that spawn together do not
        // all sprint or leap at once.
        approachTimer = static_cast<float>(Random::Range(5, 15));
        leapTimer = static_cast<float>(Random::Range(5, 15));
        JoinGroup();
        // Without a row for the stage, both intervals keep what they had, which is zero in a first
        // life.
        if (const StageStats* row = ApplyStageStats()) {
            approachInterval = Random::Range(row->timingA, row->timingA + 2.2f);
            leapInterval = Random::Range(row->timingB, row->timingB + 12.2f);
            TakePaceFrom(*row);
        }
    }

    /// Its kills count for the section, but not towards the all-time total.
    void ReportKill() {
        LeaveGroup();
        ++stage->groupA.killedCount;
        // Activate does not touch this, so a sprint cut off by the despawn would otherwise carry
        // over into the next life.
        pursuit = Pursuit::None;
    }

    void Update() {
        RaiseDust();
        if (secondStance) WatchForCounter();
        Fighter::Update();
        // The sprint gets the first chance: while one is under way, ConsiderLeap returns before
        // its timer moves.
        ConsiderPursuit();
        ConsiderLeap();
    }

    void DecideAction() {
        UpdateTaunt();
        // A sprint sets its own aim and pace here, before Fighter makes its decision for the step.
        if (!busy && IsPursuing()) PursuitStep();
        Fighter::DecideAction();
    }

    float RunSpeed() const override { return secondStance ? kArmouredRunSpeed : Fighter::RunSpeed(); }

    // Strikes.

    void CloseIn() override {
        if (AimApproach(kCloseApproach)) ChooseStrike();
        Walk();
    }

    /// Strikes at any target that is on the ground, even one that cannot be hurt.
    void ApproachFlank() {
        roaming.mode = Roaming::Mode::Approach;
        if (targetStatus->grounded) AimBeside(target->Position(), kCloseApproach.offset);
        // Within reach of a target in the air it stands still instead of striking. The aim is not
        // renewed either while the target is off the ground.
        if (ToTarget().x != 0 && TargetWithin(kCloseApproach.reachX, kCloseApproach.reachZ)) {
            if (targetStatus->grounded)
                ChooseStrike();
            else
                moveVector = {};
        }
        Walk();
    }

    void ApproachForFeint() {
        if (AimApproach(kFeintPosition) && !clipBusy) StartRoutine(msg::FeintRoutine);
        Walk();
    }

    void ChooseStrike() {
        StopClipsOf(clip::FighterAClipStep);
        // While a leap strike is pending, TouchGround will deliver the blow, so no other swing may
        // start. The upper bound is exclusive, which gives the indices 0 to 2.
        if (!clipBusy && !leapStrikePending) StartRoutine(msg::EnemyAttackRoutine, Random::Range(0, 3));
    }

    // Each wait that runs out draws the pick between two approaches, which are one and the same.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        // The result is dropped, but each draw still advances the random sequence: twice when both
        // waits end in the same step.
        for (const bool ran : {ranOut.rest, ranOut.action})
            if (ran) static_cast<void>(Random::Range(0, 2));
    }

    void StartStrike(int swing) {
        StopClipsOf(clip::FighterAClipStep);
        if (!clipBusy) StartRoutine(msg::EnemyAttackRoutine, swing);
    }

    // The swing is taken by value because the coroutine still reads its blow after the wait.
    Routine StrikeRoutine(Swing swing) {
        // Otherwise DecideAction could go on treating it as sprinting once the strike is over.
        pursuit = Pursuit::None;
        co_yield WindUp(swing.windUp);
        // A blade like the hero's, so it swings with his sound, as do its feint and its landing strike.
        AudioController::Play(sound::SwingSound);
        Land(swing.blow, {});
    }

    Routine FeintRoutine() {
        bones->Play(clip::FighterAClipFeint, PlayMode::StopAll);
        // A fixed wait takes the place of WindUp, and no Land follows, so the feint swings without
        // dealing a blow.
        co_yield Seconds{0.48f};
        AudioController::Play(sound::SwingSound);
        bones->Play(clip::FighterAClipFeintEnd, PlayMode::StopAll);
        roaming.charging = false;
    }

    void StopAttacks() override {
        Fighter::StopAttacks();
        // The feint runs under its own message, so it is stopped by name alongside Fighter's
        // attacks.
        StopRoutine(msg::FeintRoutine);
    }

    // The sprint and the leap.

    bool IsPursuing() const override { return pursuit != Pursuit::None; }

    void ConsiderPursuit() {
        if (busy || clipBusy || IsPursuing()) return;
        // The wait only advances while it is free to act, so a long fight delays the next sprint.
        approachTimer += Time::Delta();
        // Past the interval, each frame has an even chance to go on, which blurs the exact moment
        // by a frame or two.
        if (approachTimer < approachInterval || Random::Value() <= 0.5f) return;
        // The larger of the two distances decides. At 0.2 along x and 0.1 along z it is 0.2, below
        // 0.25, so no sprint starts, yet the timer still begins again.
        if (Max(Abs(ToTarget().x), Abs(ToTarget().z)) >= kPursuitFrom) StartRoutine(msg::CloseInRoutine);
        approachTimer = 0;
    }

    Routine PursuitRoutine(Pursuit kind) {
        // Noted at the start, so a chase runs to where the target was, however it moves
        // afterwards.
        chaseTarget = target->Position();
        pursuit = kind;
        co_yield Seconds{kPursuitTime};
        EndPursuit();
    }

    void PursuitStep() {
        bones->Play(Stance(clip::FighterAClipStep));
        moveSpeed = kPursuitSpeed;
        const bool closingIn = pursuit == Pursuit::CloseIn;
        // A chase takes its own z as the goal's, so the distance in z is zero and only x counts
        // towards arrival.
        const Vector3 goal = closingIn ? target->Position() : chaseTarget.WithZ(Position().z);
        // While the target is in the air the last aim stands.
        if (targetStatus->grounded) AimBeside(goal, kCloseApproach.offset);
        const Vector3 toGo = goal - Position();
        // Arriving early ends the sprint here, but PursuitRoutine still waits out its second and
        // then calls EndPursuit again.
        if (Abs(toGo.x) <= kCloseApproach.reachX && Abs(toGo.z) < kCloseApproach.reachZ) EndPursuit();
        if (!IsEdgeOn()) MatchGaitDirection(clip::FighterAClipStep, 1);
        Walk();
    }

    // Clears the state and the step clip only. It does not stop the waiting routine, which a
    // caller has to do itself if that matters.
    void EndPursuit() {
        pursuit = Pursuit::None;
        StopClipsOf(clip::FighterAClipStep);
    }

    void RaiseDust() {
        // Elapsed stands last, so its timer is only consulted on frames when the step clip plays
        // on the ground.
        if (body.grounded && PlaysClipOf(clip::FighterAClipStep) && Elapsed(dustTimer, kDustInterval))
            StartRoutine(DustRoutine(Object(), Facing()));
    }

    void ConsiderLeap() {
        // Only the stripped stance leaps. The reach is measured along x alone, and the timer
        // stands still while the target is farther off.
        if (IsPursuing() || secondStance || Abs(ToTarget().x) > kLeapReach) return;
        leapTimer += Time::Delta();
        // Past the interval about one frame in five goes on. The timer then restarts even if
        // LeapToHero declines.
        if (leapTimer < leapInterval || Random::Value() <= 0.8f) return;
        LeapToHero();
        leapTimer = 0;
    }

    void LeapToHero() {
        if (!CanJump() || !body.grounded || clipBusy) return;
        leapStrikePending = true;
        EndPursuit();
        // A sprint that arrived early has cleared its state while its routine still waits.
        // Stopping it keeps that late EndPursuit out of the leap.
        StopRoutine(msg::CloseInRoutine);
        const Vector3 toGo = ToTarget();
        // The push grows with the distance: 0.4 along x gives 1.68, and 0.1 along z gives 0.7. An
        // axis with no distance keeps the drift it had.
        Jump({toGo.x != 0 ? toGo.x * 4.2f : jumpDrift.x, 0, toGo.z != 0 ? toGo.z * 7 : jumpDrift.z}, 1.3f, 5.5f);
    }

    void TouchGround() override {
        // Checked before Fighter handles the landing, while the jump clip can still be playing.
        if (bones->IsPlaying(clip::EnemyClipJump)) bones->State(Stance(clip::EnemyClipLand)).speed = 1.5f;
        Fighter::TouchGround();
        // Landings from other jumps end here, as do leaps whose strike was cancelled by a hit or a
        // launch.
        if (!leapStrikePending) return;
        leapStrikePending = false;
        pursuit = Pursuit::None;
        roaming.BeginAttack();
        AudioController::Play(sound::SwingSound);
        Land(clip::FighterAClipLandingStrike, {});
    }

    // The armour.

    bool Blocks(Hit hit, int amount) override {
        // Armour refuses tick damage outright and spends no guard points on it, though a pending
        // leap strike is lost all the same.
        if (hit == Hit::Tick) {
            leapStrikePending = false;
            return secondStance;
        }
        // A stun that the armour takes returns before the clearing below, so a sprint or a leap
        // carries on through it.
        if (hit == Hit::Stun && ArmourTakes(amount)) return true;
        leapStrikePending = false;
        EndPursuit();
        if (hit == Hit::Heavy) stage->AddComboHits();
        // A stun has already been offered to the armour above, and asking again would charge it
        // twice. A throw goes past the armour without spending points.
        return hit != Hit::Stun && hit != Hit::Throw && ArmourTakes(amount);
    }

    bool ArmourTakes(int amount) {
        if (secondStance) {
            // With 200 points, a hit of 150 leaves 50 and a following 60 leaves -10. That second
            // hit breaks the armour and is then reported as unblocked with its full 60, not just
            // the 10 left over.
            guardPoints -= amount;
            if (guardPoints <= 0) StartRoutine(ArmourBreakRoutine());
        }
        // Tested afresh rather than as an else, because ArmourBreakRoutine clears the stance
        // before its first wait and the breaking hit must see that.
        if (!secondStance) {
            StopRoutine(msg::ArmourStrikeRoutine);
            return false;
        }
        // During a counter's wind-up the hit is absorbed without a reaction, since the reaction
        // would call StopAttacks and play the guard over it.
        if (!bones->IsPlaying(clip::FighterAClipArmourWindupA) && !bones->IsPlaying(clip::FighterAClipArmourWindupB))
            RestartRoutine(Message(clip::FighterAClipGuardHit));
        return true;
    }

    void GuardHitReaction() {
        // Each new hit on the guard pushes the counter back by the full pause.
        guardHitTimer = 0;
        stage->ExtendCombo();
        SpawnHitEffects(Chest());
        StopAttacks();
        // On the actions' layer, the guard cuts short whatever hurt, jump or landing was playing.
        bones->Stop(clip::FighterAClipGuardHit);
        // Because it was stopped just above, a quick second hit plays the guard from its
        // beginning.
        bones->Play(clip::FighterAClipGuardHit);
    }

    // Counters only while the guard clip from a recent hit still plays and the target stands
    // close. The last counter must be 4 seconds back and the last hit 0.11: after a counter at
    // second 7, a hit at second 11 can be answered from 11.11 on. Both timers run only in armour.
    void WatchForCounter() {
        guardCounterTimer += Time::Delta();
        guardHitTimer += Time::Delta();
        // The guard shares its layer with the swings, so none of them plays while it does.
        if (guardCounterTimer < kCounterCooldown || guardHitTimer < kCounterPause ||
            !bones->IsPlaying(clip::FighterAClipGuardHit) || !TargetWithin(0.3f, 0.03f))
            return;
        guardCounterTimer = 0;
        StopClipsOf(clip::FighterAClipStep);
        Send(msg::GuardCounterMessage);
        // The cooldown has restarted and the message has gone out by now, so a pending leap strike
        // uses up this counter.
        if (leapStrikePending) return;
        StartRoutine(msg::ArmourStrikeRoutine);
        SpawnEffectE();
        StartRoutine(SlashFlurryRoutine());
    }

    // The stance flag and the visible armour must change together, as clips, running speed and
    // blocking all follow the flag.
    void SetArmoured(bool armoured) {
        secondStance = armoured;
        for (const ObjectName bone : kArmourBones) bones->SetBoneVisible(bone, armoured);
    }

    Routine ArmourBreakRoutine() {
        // Stands before the first wait so that ArmourTakes can see the change. Eleven shards
        // follow, six at once and five after 0.05 seconds.
        SetArmoured(false);
        SpawnShards(6);
        co_yield Seconds{0.05f};
        SpawnShards(5);
    }

    void SpawnShards(int count) const {
        for (int i = 0; i < count; ++i) {
            const Vector3 offset{Random::Range(-0.03f, 0.03f), Random::Range(0.1f, 0.3f), 0};
            Pool(pool::EffectPool).Spawn(prefab::ArmourShardPrefab, Position() + offset);
        }
    }

    // Showing off.

    void UpdateTaunt() {
        if (!busy && !clipBusy) tauntTimer += Time::Delta();
        // The threshold is a whole number from 10 to 14, drawn every step. At 12.5 seconds three
        // of the five values let it pass, so taunts mostly come soon after 10.
        if (tauntTimer < static_cast<float>(Random::Range(10, 15))) return;
        tauntTimer = 0;
        stage->BroadcastToEnemies();
        // The broadcast goes out every time, while the taunt itself follows in about four cases of
        // five.
        if (Random::Value() >= 0.2f) StartRoutine(msg::FighterATauntRoutine);
    }

    /// The threshold is drawn afresh each step, so it can pass mid-action: the taunt never cuts one short.
    Routine TauntRoutine() {
        if (busy || clipBusy) co_return;
        bones->Play(Stance(clip::FighterAClipTaunt));
        co_yield Seconds{0.37f};
        StartRoutine(Message(prefab::FighterAPrefabSlash));
    }

    /// Four jets of steam. Turned edge-on it has no side to blow one from.
    Routine SlashFlurryRoutine() {
        for (int i = 0; i < 4; ++i) {
            // Waits between jets but not before the first, so they come at 0, 0.22, 0.44 and 0.66
            // seconds. Each lives 0.53, so up to three show together.
            if (i > 0) co_yield Seconds{0.22f};
            // Skips this jet only; the count and the waits go on, so turning back in time still
            // shows the rest.
            if (model->LocalScale().x == 0) continue;
            const Quaternion slant =
                Quaternion::Euler(kTiltDegrees, 0, -Facing() * static_cast<float>(Random::Range(37, 70)));
            const Vector3 offset{0.015f * Facing(), 0.09f, 0.03f};
            if (const auto jet = SpawnAttachedFor(0.53f, prefab::FighterAPrefabSlash, Object(), offset, slant))
                jet->SetScaleX(Facing());
        }
    }

    void PlayStanceClip() {
        if (!clipBusy && !busy) bones->Play(Stance(clip::FighterAClipGloat));
    }

    void PlayHitSounds() override {
        AudioController::Play(sound::EnemySoundHitA);
        AudioController::Play(sound::FighterASoundHit);
    }

    // The end.

    void BeginLaunch(const Launch& launch, int amount) override {
        // A launch ends the leap, so the landing that follows must not strike.
        leapStrikePending = false;
        if (launch.flash) {
            if (const auto burst = SpawnFor(0.165f, pool::StagePool, prefab::FighterAPrefabBurst, Chest()))
                burst->SetLocalScale(kOne * 0.52f);
            AudioController::Play(sound::FighterASoundBurst);
        }
        Fighter::BeginLaunch(launch, amount);
    }

    void Defeat() override {
        NotifyDefeat();
        // About seven defeats in a hundred go on to break it and drop its head.
        if (Random::Value() <= 0.93f) return;
        Break();
        DropHead();
    }

    void Vanish() override {
        // Read first, so the item lies where it stood whatever Fighter::Vanish does with the body.
        const Vector3 place = Position();
        Fighter::Vanish();
        LeaveRareItem(place, itemType);
    }

    int itemType = 0;  ///< The blade that it rarely leaves.
    // Counts only while armoured, and can end below zero.
    int guardPoints = 0;
    float guardCounterTimer = 0, guardHitTimer = 0;
    Pursuit pursuit = Pursuit::None;
    Vector3 chaseTarget;
    float approachTimer = 0, approachInterval = 0;
    float leapTimer = 0, leapInterval = 0;
    // Set by LeapToHero and used up by TouchGround. While it is set, ChooseStrike and the counter
    // hold back.
    bool leapStrikePending = false;
    float dustTimer = 0, tauntTimer = 0;
};

}  // namespace

void RegisterEnemyFighterA(ScriptRegistry& registry) { registry.Add<EnemyFighterA>(); }

}  // namespace cinder
