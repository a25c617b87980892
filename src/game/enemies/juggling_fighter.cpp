/*
 * Runs a fighter that chooses between runs at the hero, leaps, combos and poses. Update counts the
 * idle and leap waits and starts runs and leaps, while DecideAction counts the pose wait and moves
 * a run along. Attacks start by message with an Attack value, so a member's own binding can step
 * in before AttackRoutine. Two pieces of state tie it together: `follow` says which run is on, and
 * `leapAttackPending` carries a leap's strike from take-off to TouchGround. Hits clear them
 * through Blocks and DropPlans, so plans made before a hit do not resume after it.
 */
#include "game/enemies/juggling_fighter.h"

#include "game/enemies/hit_effects.h"
#include "game/hero/hero_controller.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

// One draw picks both the wind-up and the blow at the same index, so the two tables must keep the
// same length and order. The last entry is the one that StartThirdCombo asks for.
constexpr ClipName kWindUps[] = {clip::EnemyClipWindUpA, clip::EnemyClipWindUpB, clip::EnemyClipWindUpC};
constexpr ClipName kBlows[] = {clip::EnemyClipAttackA, clip::EnemyClipAttackB, clip::EnemyClipAttackC};
constexpr float kLeapReach = 0.5f, kLeapSpeedX = 4.2f, kLeapSpeedZ = 7, kLeapClipSpeed = 1.3f, kLeapGravity = 5.5f;
constexpr float kFollowSpeed = 0.35f, kFollowTime = 1, kFollowFrom = 0.25f;
constexpr float kDustEvery = 0.2f;
constexpr float kPoseWait = 0.37f;
constexpr float kLandSpeed = 1.5f;
/// An ally struck first is not told so.
constexpr Strike kSweep{.announcesFirstHit = false};

}  // namespace

void JugglingFighter::Describe(ScriptType<JugglingFighter>& type) {
    type.Include<MarkedFighter>();
    DescribeFinisher(type);
    type.On(msg::Start, &JugglingFighter::Start);
    type.On(msg::SpawnedMessage, &JugglingFighter::Activate);
    type.Field("altVoice", &JugglingFighter::altVoice);
    type.Field("itemType", &JugglingFighter::itemType);
    type.On(msg::Update, &JugglingFighter::Update);
    type.On(msg::HeroHitMessage, &JugglingFighter::HitTaunt);
    // When one enemy poses, the others start their wait over, which keeps poses from bunching up.
    type.On(msg::EnemyBroadcastMessage, [](JugglingFighter& self) { self.poseTimer = 0; });
}

void JugglingFighter::Vanish() {
    // Read before the body goes, so that the rare item is left where the fighter vanished.
    const Vector3 place = Position();
    if (kind->threePickups)
        LeaveThreePickups(VanishInSmoke());
    else
        MarkedFighter::Vanish();
    LeaveRareItem(place, itemType, kind->rareItemFrom);
}

void JugglingFighter::Start() {
    Fighter::Start();
    bones->State(clip::FinisherClipHoldA).speed = kind->finisherHoldSpeed;
}

void JugglingFighter::Defeat() {
    NotifyDefeat();
    HideMark();
    BreakOnDefeat(0.7f, kind->voices.finalBlow, kind->voices.finalBlowB);
    if (Random::Value() > 0.5f) Voice(kind->voices.defeat);
    hero->CountBossKill();
}

void JugglingFighter::Activate() {
    // The switch outlasts this spawn, since `kind` is not set back. The other kind must leave its
    // own `otherVoice` empty, or the next spawn would switch again.
    if (altVoice && kind->otherVoice) {
        kind = kind->otherVoice;
        UseVoices(kind->voices);
    }
    // The draws keep their order: both waits, the attack power, then the four intervals.
    idleTimer = static_cast<float>(Random::Range(5, 15));
    leapTimer = static_cast<float>(Random::Range(5, 15));
    ResetLife();
    ResetMark();
    JoinGroup();
    // Without a row for the stage, the intervals keep what they had: 4 and 8 at first, or those of
    // an earlier spawn.
    if (const StageStats* row = ApplyStageStats()) {
        idleInterval = Random::Range(row->timingA, row->timingA + 2.2f);
        leapInterval = Random::Range(row->timingB, row->timingB + 12.2f);
        TakePaceFrom(*row);
    }
    leapAttackPending = false;
    follow = Follow::None;
    StartRoutine(SpawnGuardRoutine());
}

Routine JugglingFighter::SpawnGuardRoutine() {
    // It stays out of reach for its first frame, then takes whichever layer LivingLayer gives at
    // that time.
    SetLayer(layer::kDead);
    co_yield kNextFrame;
    SetLayer(LivingLayer());
}

void JugglingFighter::Update() {
    // Its dust comes first in its step, and so do the dust's draws; it lasts as long as its run clip plays.
    if (body.grounded && bones->IsPlaying(kind->followClip) && Elapsed(dustTimer, kDustEvery))
        StartRoutine(DustRoutine(Object(), Facing()));
    Fighter::Update();
    if (kind->markKey && Input::GetKeyDown(kind->markKey)) ShowMark();
    if (!target) return;
    const Vector3 offset = ToTarget();
    // The idle wait also counts only while it is free. Once due, about 30% of rolls try again next
    // frame, 35% run to the mark and 35% go for the hero. A hero nearer than 0.25 on both axes
    // gets no run from that last share, and the wait starts over.
    if (!busy && !clipBusy && !IsPursuing() && !leapAttackPending && Elapsed(idleTimer, idleInterval)) {
        // A failed roll keeps the wait run out, to roll again next frame; a near hero is followed only to its mark.
        if (Random::Value() <= 0.3f)
            idleTimer = idleInterval;
        else if (Random::Range(0, 2) == 1)
            StartRoutine(kind->followMark);
        else if (Abs(offset.x) >= kFollowFrom || Abs(offset.z) >= kFollowFrom)
            StartRoutine(kind->followHero);
    }
    // Leaving here also halts the leap wait, which counts only while no run is on and the hero is
    // within 0.5 along the floor.
    if (IsPursuing() || Abs(offset.x) > kLeapReach) return;
    if (Elapsed(leapTimer, leapInterval)) {
        // A due leap comes off about one time in ten: a fifth of the rolls pass, and half of those
        // leap. `leapRollsAgain` spares the wait only after the first roll fails; losing the
        // second costs a full interval.
        if (Random::Value() <= 0.8f) {
            if (kind->leapRollsAgain) leapTimer = leapInterval;
        } else if (Random::Range(0, 2) == 0) {
            LeapAtHero();
        }
    }
}

void JugglingFighter::DecideAction() {
    PoseTimer();
    if (IsPursuing() && !busy) FollowStep();
    Fighter::DecideAction();
}

void JugglingFighter::CloseIn() { CloseInFor(kind->close, false); }

void JugglingFighter::CloseInFor(const Approach& approach, bool own) {
    // It still walks in the step in which it arrives, whether or not an attack began.
    if (AimApproach(approach)) {
        if (own) {
            bones->Stop(kind->followClip);
            if (!clipBusy && !leapAttackPending) StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(Attack::Own));
        } else {
            StartRandomAttack();
        }
    }
    Walk();
}

void JugglingFighter::StartRandomAttack() {
    bones->Stop(kind->followClip);
    if (!clipBusy && !leapAttackPending) StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(Attack::Combo));
}

void JugglingFighter::StartThirdCombo() {
    bones->Stop(kind->followClip);
    if (!clipBusy) StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(Attack::LastCombo));
}

Routine JugglingFighter::FollowRoutine(Follow run) {
    if (Random::Value() > 0.7f) voice = AudioController::Play(kind->followVoice);
    if (run == Follow::Mark) markPosition = target->Position();
    follow = run;
    co_yield Seconds{kFollowTime};
    // Another run or an early end may have changed `follow` during the wait, so only the run that
    // this routine began is ended.
    if (follow == run) follow = Follow::None;
    bones->Stop(kind->followClip);
}

void JugglingFighter::FollowStep() {
    bones->Play(kind->followClip);
    moveSpeed = kFollowSpeed;
    if (follow == Follow::Hero) {
        const Approach& close = kind->close;
        // While the hero is in the air the aim is left as it was, so the run heads for where he
        // last stood on the ground.
        if (ToTarget().Length() > 0 && targetStatus->grounded) AimBeside(target->Position(), close.offset);
        // Being exactly level in x does not count as arriving, unless the kind allows it.
        if ((ToTarget().x != 0 || close.arrivesLevel) && TargetWithin(close.reachX, close.reachZ)) EndFollow();
    } else {
        // Along the floor only: the depth of the mark is not sought.
        if (targetStatus->grounded) AimBeside(markPosition.WithZ(walker->Position().z), kind->close.offset);
        if (Abs(markPosition.x - Position().x) <= kind->close.reachX) {
            if (kind->followClipFadesAtMark)
                follow = Follow::None;
            else
                EndFollow();
        }
    }
    // The run turns its own clip before each step, so that its legs never run backwards as it goes for the hero; a
    // pace left from the gait before the run could.
    MatchGaitDirection(kind->followClip, 1);
    Walk();
}

bool JugglingFighter::Blocks(Hit hit, int amount) {
    // The strike is dropped before the guard is even tried. A leap cut short this way still lands,
    // but TouchGround then finds nothing pending and starts no attack.
    if (hit == Hit::Tick)
        leapAttackPending = false;
    else
        DropPlans();
    return MarkedFighter::Blocks(hit, amount);
}

void JugglingFighter::DropPlans() {
    leapAttackPending = false;
    EndFollow();
}

void JugglingFighter::EndFollow() {
    follow = Follow::None;
    bones->Stop(kind->followClip);
}

void JugglingFighter::EnterHold() {
    if (follow == Follow::Hero) EndFollow();
}

void JugglingFighter::EnterStun() {
    MarkedFighter::EnterStun();
    jumpDrift = {};
}

void JugglingFighter::BeginHop(bool lifted) {
    EndFollow();
    if (lifted && kind->hopCries && Random::Value() >= 0.5f) AudioController::Play(kind->leapVoice);
}

void JugglingFighter::LeapAtHero() {
    if (busy || clipBusy || !body.grounded || bones->IsPlaying(clip::EnemyClipLand)) return;
    EndFollow();
    StopRoutine(kind->followHero);
    // Level with the hero on either axis, it keeps the drift of its last leap, hop or shock on that axis.
    const Vector3 offset = ToTarget();
    Vector3 drift = jumpDrift;
    // The drift grows with the distance: an offset of 0.4 in x and 0.1 in z gives 1.68 and 0.7.
    if (offset.x != 0) drift.x = offset.x * kLeapSpeedX;
    if (offset.z != 0) drift.z = offset.z * kLeapSpeedZ;
    Jump(drift, kLeapClipSpeed, kLeapGravity);
    leapAttackPending = true;
    AudioController::Play(kind->leapVoice);
}

void JugglingFighter::TouchGround() {
    // Asked before the base class handles the landing, which may change the clip that is playing.
    const bool leaping = bones->IsPlaying(clip::EnemyClipJump);
    // At its own pace, whatever pace the end of a roll left the clip at.
    if (leaping) bones->State(Stance(clip::EnemyClipLand)).speed = kLandSpeed;
    Fighter::TouchGround();
    if (leaping) {
        AudioController::Play(kind->landSound);
        if (kind->landRattle) AudioController::Play(kind->landRattle);
    }
    if (!leapAttackPending) return;
    // Cleared before the strike starts, so one leap gives one strike.
    leapAttackPending = false;
    StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(Attack::Landing));
}

// Only Landing and LastCombo are told apart here; any other value draws one of the three combos. A
// member must therefore handle Own and OwnSecond itself before it passes the rest on.
Routine JugglingFighter::AttackRoutine(int which) {
    follow = Follow::None;
    const auto attack = static_cast<Attack>(which);
    if (attack == Attack::Landing) {
        roaming.BeginAttack();
        OpenStrike();
        AudioController::Play(kind->landingThud ? kind->landingThud : kind->landSound);
        Land(kind->landingStrike, kSweep);
        co_return;
    }
    const int combo = attack == Attack::LastCombo ? 2 : Random::Range(0, 3);
    co_yield WindUp(kWindUps[combo]);
    OpenStrike();
    Land(kBlows[combo], kSweep);
    if (kind->comboLingers) co_yield kNextFrame;
}

void JugglingFighter::PoseTimer() {
    if (!busy && !clipBusy) poseTimer += Time::Delta();
    // The limit is drawn anew in each step, from 10 to 14, so poses lean towards the short end. At
    // 10.5 seconds only a draw of 10 lets it through, one in five per step; from 14 on every draw
    // does.
    if (poseTimer < static_cast<float>(Random::Range(10, 15))) return;
    poseTimer = 0;
    stage->BroadcastToEnemies();
    // The wait is spent and the others are told even when this roll fails or PoseRoutine finds the
    // fighter busy.
    if (Random::Value() >= 0.2f) StartRoutine(kind->pose);
}

Routine JugglingFighter::PoseRoutine() {
    if (busy || clipBusy) co_return;
    bones->Play(kind->poseClip);
    co_yield Seconds{kPoseWait};
    // Slashes under their own name start before the voice and outlive this routine; the others
    // follow the voice, and the pose lasts until they are done.
    if (kind->poseSlashRoutine) StartRoutine(kind->poseSlashRoutine);
    voice = AudioController::Play(kind->poseVoice);
    if (!kind->poseSlashRoutine) co_yield SlashVolleyRoutine(kind->poseSlash);
}

void JugglingFighter::HitTaunt() {
    if (busy || clipBusy) return;
    bones->Play(kind->tauntClip);
    tauntVoice = AudioController::Play(kind->tauntVoice);
}

Routine JugglingFighter::MoodsRoutine() {
    co_yield Seconds{Random::Range(0.5f, 1.f)};
    if (Random::Value() > 0.7f)
        SpawnEffectF();
    else
        SpawnEffectE();
    // About three in ten go on past the mood. Of all calls, some 9% try a pose and 21% a jeer, and
    // either comes to nothing if the fighter is busy by then.
    if (Random::Value() < 0.7f) co_return;
    co_yield Seconds{Random::Range(0.5f, 1.5f)};
    if (Random::Value() > 0.7f)
        StartRoutine(PoseRoutine());
    else
        HitTaunt();
}

void JugglingFighter::OpenStrike() {
    AudioController::Play(kind->swingSound);
    if (Random::Value() > 0.5f) voice = AudioController::Play(kind->strikeVoice);
}

}  // namespace cinder
