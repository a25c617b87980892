/*
 * Adds timed sprints, leaps and taunts to a fighter's walk. Update runs the sprint and leap timers
 * and decides whether one starts; DecideAction moves a sprint already under way. They share
 * `chase`: ChaseRoutine sets it and times it out, ChaseStep clears it on arrival, and CancelChase
 * clears it and stops the routine. A leap leaves `leapStrikePending` for TouchGround to turn into
 * a strike. BeginBrawl has to open each life, since it clears both and sets the timers.
 */
#include "game/enemies/brawler.h"

#include "game/combat/common.h"
#include "game/enemies/hit_effects.h"
#include "game/names/enemies.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr float kChaseSpeed = 0.35f, kChaseTime = 1, kChaseFrom = 0.25f;
constexpr float kLeapReach = 0.5f, kLeapOdds = 0.8f, kLeapSpeedX = 4.2f, kLeapSpeedZ = 7;
constexpr float kLeapClipSpeed = 1.3f, kLeapGravity = 5.5f;
constexpr float kDustInterval = 0.2f, kStreakInterval = 0.22f, kStreakLife = 0.53f;
constexpr int kStreaks = 4;

}  // namespace

void Brawler::Describe(ScriptType<Brawler>& type) {
    type.Include<Fighter>();
    type.On(msg::Update, &Brawler::Update);
    type.On(msg::AfterUpdate, &Brawler::DecideAction);
    // Two messages share one routine: this sprint follows the target as it moves, the next heads
    // for where it stood. Sprints are started and stopped by these names, so CancelChase has to
    // stop both.
    type.On(msg::CloseInRoutine, [](Brawler& self) { return self.ChaseRoutine(Chase::Target); });
    type.On(msg::ChaseRoutine, [](Brawler& self) { return self.ChaseRoutine(Chase::Mark); });
    type.On(msg::EnemyBroadcastMessage, [](Brawler& self) { self.broadcastTimer = 0; });
    type.On(msg::BrawlerIdleTauntRoutine, &Brawler::IdleTauntRoutine);
    type.On(msg::BrawlerPrefabStreak, &Brawler::VolleyRoutine);
    type.On(msg::ScatterMessage, [](Brawler& self) {
        return self.brawl.scatterTaunts ? self.IdleTauntRoutine() : self.EffectDelayRoutine();
    });
}

void Brawler::BeginBrawl() {
    ResetLife();
    routineTimer = static_cast<float>(Random::Range(5, 15));
    leapTimer = static_cast<float>(Random::Range(5, 15));
    chase = Chase::None;
    leapStrikePending = false;
    JoinGroup();
    // Without a row the intervals keep their last values, which in a first life are 1 and 5 s.
    if (const StageStats* row = ApplyStageStats()) {
        routineInterval = row->timingA;
        leapInterval = Random::Range(row->timingB, row->timingB + 5);
        roaming.restInterval = roaming.actionInterval = row->timingC;
    }
}

void Brawler::Update() {
    // Kicked out behind it, whichever way it faces; or ahead of it, turned edge-on as if it faced right.
    if (body.grounded && bones->IsPlaying(brawl.advance) && Elapsed(dustTimer, kDustInterval))
        StartRoutine(DustRoutine(Object(), brawl.dustAhead ? -FacingOrRight() : Facing()));
    Fighter::Update();
    if (!busy && !clipBusy && !IsPursuing() && !leapStrikePending) ConsiderChase();
    if (chase == Chase::None && Abs(ToTarget().x) <= kLeapReach) ConsiderLeap();
}

void Brawler::DecideAction() {
    BroadcastTick();
    if (!busy && chase != Chase::None) ChaseStep();
    AfterSprintStep();
    Fighter::DecideAction();
}

void Brawler::BreakOff() {
    leapStrikePending = false;
    CancelChase();
}

void Brawler::ConsiderChase() {
    routineTimer += Time::Delta();
    // A failed draw does not reset an overdue timer, so the draw is made again at the next free
    // Update: at odds of 0.9 about one in ten gets through.
    if (routineTimer < routineInterval || Random::Value() <= brawl.chaseOdds) return;
    if (Random::Range(0, 2) == 1)
        StartRoutine(msg::ChaseRoutine);
    else if (!TargetWithin(kChaseFrom, kChaseFrom))
        StartRoutine(msg::CloseInRoutine);
    // Reset even if the target was too near for a sprint to start, so the next try waits a full
    // interval.
    routineTimer = 0;
}

Routine Brawler::ChaseRoutine(Chase kind) {
    if (brawl.rushSound && Random::Value() > 0.7f) rushAudio = AudioController::Play(brawl.rushSound);
    chaseMark = target->Position();
    chase = kind;
    // ChaseStep does the moving while this waits. CancelChase can stop the routine here, and then
    // the closing clip below is not played.
    co_yield Seconds{kChaseTime};
    // Its second runs out, and ends the same way, even after it arrived.
    if (chase == kind) chase = Chase::None;
    bones->Stop(brawl.advance);
    if (brawl.settlesAfterChase) bones->Play(kind == Chase::Target ? clip::EnemyClipRun : clip::EnemyClipIdle);
}

void Brawler::ChaseStep() {
    bones->Play(brawl.advance, brawl.sprintStopsAll ? PlayMode::StopAll : PlayMode::StopSameLayer);
    moveSpeed = kChaseSpeed;
    const bool toTarget = chase == Chase::Target;
    // A mark takes the brawler's own depth, so that sprint runs along x alone and its arrival test
    // skips z.
    const Vector3 goal = toTarget ? target->Position() : chaseMark.WithZ(Position().z);
    if (targetStatus->grounded) AimBeside(goal, kCloseApproach.offset);
    const Vector3 toGo = goal - Position();
    if (Abs(toGo.x) <= kCloseApproach.reachX && (!toTarget || Abs(toGo.z) < kCloseApproach.reachZ)) {
        chase = Chase::None;
        bones->Stop(brawl.advance);
        if (brawl.settlesAfterChase) bones->Play(clip::EnemyClipIdle);
    }
    MatchGaitDirection(brawl.advance, 1);
    // Facing left, a sprint at the target turns the gaits too; the brute's walk turns only here.
    if (toTarget && Facing() < 0 && !IsEdgeOn()) MatchGaitsDirection();
    Walk();
}

void Brawler::EndChase() {
    if (chase != Chase::None) CancelChase();
}

void Brawler::CancelChase() {
    chase = Chase::None;
    bones->Stop(brawl.advance);
    StopRoutine(msg::ChaseRoutine);
    StopRoutine(msg::CloseInRoutine);
}

void Brawler::EnterHold() {
    if (chase == Chase::Target) EndChase();
}

void Brawler::ConsiderLeap() {
    leapTimer += Time::Delta();
    // A draw above 0.8 comes about one time in five, and the coin halves that. The timer restarts
    // even when the coin says no or Leap refuses.
    if (leapTimer < leapInterval || Random::Value() <= kLeapOdds) return;
    if (CoinFlip()) Leap();
    leapTimer = 0;
}

void Brawler::Leap() {
    if (!CanJump() || !body.grounded || clipBusy) return;
    leapStrikePending = true;
    // `chase` is already None here, but the routine of an arrived sprint may still be waiting, and
    // its closing clip would play in mid-air.
    CancelChase();
    const Vector3 toGo = ToTarget();
    // The push grows with the distance: 0.5 away along x gives 2.1, and 0.1 in depth gives 0.7.
    Jump({toGo.x * kLeapSpeedX, 0, toGo.z * kLeapSpeedZ}, kLeapClipSpeed, kLeapGravity);
    AudioController::Play(brawl.leapSound);
    if (brawl.leapSwing) AudioController::Play(brawl.leapSwing);
}

void Brawler::TouchGround() {
    if (brawl.landPace > 0 && bones->IsPlaying(clip::EnemyClipJump)) {
        bones->State(Stance(clip::EnemyClipLand)).speed = brawl.landPace;
        bones->Play(Stance(clip::EnemyClipLand));
        AudioController::Play(brawl.landSound);
    }
    if (!leapStrikePending) return;
    // Cleared before the strike, so that one leap strikes once however often it touches the ground
    // afterwards.
    leapStrikePending = false;
    roaming.BeginAttack();
    StrikeOnLanding();
}

void Brawler::BroadcastTick() {
    if (!busy && !clipBusy) broadcastTimer += Time::Delta();
    // The limit is drawn anew at each step, from 10 to 14 in whole seconds. At 11.5 s two draws in
    // five let it through; from 14 s on, all do.
    if (broadcastTimer < static_cast<float>(Random::Range(10, 15))) return;
    broadcastTimer = 0;
    stage->BroadcastToEnemies();
    if (Random::Value() >= 0.2f) StartRoutine(brawl.streakAttack);
}

Routine Brawler::IdleTauntRoutine() {
    co_yield Seconds{Random::Range(0.5f, 1.f)};
    if (Random::Value() <= 0.7f)
        SpawnEffectE();
    else
        SpawnEffectF();
    if (Random::Value() < 0.7f) co_return;
    co_yield Seconds{Random::Range(0.5f, 1.5f)};
    // One that never jeers makes no draw for it.
    if (brawl.jeer && Random::Value() <= brawl.jeerChance)
        Jeer();
    else
        StartRoutine(brawl.streakAttack);
}

void Brawler::Jeer() {
    // It may have become busy during the waits of IdleTauntRoutine; then neither a jeer nor a
    // volley follows.
    if (clipBusy || busy || !brawl.jeer) return;
    bones->Play(brawl.jeer);
    AudioController::Play(brawl.jeerSound);
}

Routine Brawler::VolleyRoutine() {
    for (int i = 0; i < kStreaks; ++i) {
        if (i > 0) co_yield Seconds{kStreakInterval};
        // Turned edge-on, it has no side to fling one to.
        if (model->LocalScale().x == 0) continue;
        const float side = Facing();
        // A draw of 50 becomes -50 facing right and 50 facing left, so the tilt is mirrored along
        // with the offset and the scale.
        const float angle = static_cast<float>(Random::Range(37, 70)) * -side;
        if (const auto streak = SpawnAttachedFor(kStreakLife, prefab::BrawlerPrefabStreak, Object(),
                                                 brawl.streakOffset.WithX(brawl.streakOffset.x * side),
                                                 Quaternion::Euler(35, 0, angle)))
            streak->SetLocalScale(kOne.WithX(side));
    }
}

}  // namespace cinder
