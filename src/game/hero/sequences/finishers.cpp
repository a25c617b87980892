/*
 * Plays a finisher on a victim as a timed chain of clips, messages, sounds and effects. `Run`
 * picks one of four routines and starts it on the hero, while the run itself waits in the victim's
 * hands; `FrameStep` watches that both the run and the victim are still there, and calls `Abort`
 * if not. The routines open with `Open`, which puts the hero out of reach, and that state lasts
 * until `EndImmunity`. They share `victim`, so a finisher already running has to be aborted before
 * a new one takes the field over. `FindWalls` must have run before a grab, which measures its
 * distance from the walls.
 */
#include "game/hero/controller/hero_parts.h"

namespace cinder {
namespace {

constexpr float kWallMargin = 0.2f, kHoldDistance = 0.16f, kShockwaveRadius = 0.2f;
constexpr Vector3 kMountOffset{-0.08f, 0, 0.015f};
// The waits add up to 1.4 s, just inside the 1.5 s that `GrabAndPummel` leaves for them; a longer
// table would run on into the throw.
constexpr float kPummelWaits[] = {0.1f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.1f, 0.15f, 0.15f};

constexpr HeroEffect kMountSplash{prefab::ThrowPrefabC, {0.08f, 0.001f, -0.027f}, 0.48f, 1};
constexpr HeroEffect kDismountStreak{prefab::ThrowPrefabA, {0.02f, 0.008f, -0.027f}, 0.57f, 1};
constexpr HeroEffect kImpaleSplash{prefab::ThrowPrefabC, {0.06f, 0.1f, -0.027f}, 0.48f, 1, true, -30};
constexpr HeroEffect kLiftStreak{prefab::ThrowPrefabA, {-0.0155f, 0.001f, -0.027f}, 0.57f, 1};
constexpr HeroEffect kSlamBurst{prefab::ThrowPrefabD, {-0.02f, 0.001f, -0.027f}, 0.57f, 1};
constexpr HeroEffect kThrowArc{prefab::ThrowPrefabB, {-0.017f, 0.021f, 0.00786f}, 0.38f, 1};
constexpr HeroEffect kLandingSplash{prefab::ThrowPrefabC, {-0.13f, 0.001f, -0.027f}, 0.48f, 1};

void PlaySounds(std::initializer_list<SoundId> sounds) {
    for (SoundId id : sounds) AudioController::Play(id);
}

void Shift(GameObject& object, Vector3 offset) { object.Translate(offset, Space::World); }

}  // namespace

// Registered under a message because `Abort` has to stop it by that name.
void HeroFinishers::Describe(PartType<HeroFinishers> type) { type.On(msg::PummelSequence, &HeroFinishers::Pummel); }

Routine HeroFinishers::Run(int number, Ref<GameObject> target) {
    // Two at once would pull the hero between two bodies, and the first to end would strip the immunity of the
    // other midway (a plainly wrong result): the later finisher takes over.
    if (finisher.IsRunning()) Abort();
    // After `Abort`, which sets the flag, and before the new routine starts.
    cutShort = false;
    // The one strong reference lives in this routine's frame. When the frame goes, finished or
    // not, `victimsRun` expires and `FrameStep` can tell.
    const std::shared_ptr<bool> running = std::make_shared<bool>();
    victimsRun = running;
    // Set only after `Abort`, which may still have to restore the scale of the previous victim.
    victim = target;
    switch (number) {
        case 1: finisher = hero.StartRoutine(GrabAndPummel()); break;
        case 2: finisher = hero.StartRoutine(Mount()); break;
        case 3: finisher = hero.StartRoutine(LiftAndSlam()); break;
        // Any number other than 1, 2 or 3 ends up here.
        default: finisher = hero.StartRoutine(OverheadThrow());
    }
    co_yield finisher;
}

void HeroFinishers::FrameStep() {
    if (!finisher.IsRunning()) return;
    // The victim counts as lost when its run ended early, its object is gone, or it was switched
    // off. Otherwise, while the mount clip plays, the hero is pinned to the victim, 0.08 behind it
    // by his own facing, so he follows wherever it moves.
    if (victimsRun.expired() || !victim || !victim->IsActive())
        Abort();
    else if (IsPlaying(clip::MountClip))
        hero.SetPosition(victim->Position() + kMountOffset.WithX(kMountOffset.x * Facing()));
}

// A finisher that lost its victim would leave the hero immune and out of reach for good (a plainly wrong result):
// he is stood up instead.
void HeroFinishers::Abort() {
    // Must be set before `EndImmunity`, which reads it to decide whether the hero may return to
    // his layer.
    cutShort = true;
    finisher.Stop();
    // The blows run as a routine of their own, so stopping the finisher alone would leave them
    // hitting a lost victim.
    hero.StopRoutine(msg::PummelSequence);
    parts.holds.EndCloseUp();
    // `OverheadThrow` hides the victim at scale 0 for a moment; cut off just then, it would stay
    // invisible.
    if (victim && victim->LocalScale().x == 0) victim->SetScaleX(1);
    // The flurry outlives the finisher that started it and calls `EndImmunity` itself, so pose and
    // immunity are left to it.
    if (flurry.IsRunning()) return;
    // The closing combo step of `GrabAndPummel` also runs on by itself, and the stand clip would
    // cut into it.
    if (!hero.IsRunning(msg::ComboStepRoutine06)) Play(clip::StandClip);
    EndImmunity();
}

// Common start of the finishers. With `shockwave`, whatever stands within 0.2 of the hero is also
// pushed and takes `sweepDamage`.
void HeroFinishers::Open(bool shockwave) {
    parts.slowMotion.Halt();
    parts.stopper.CancelActions();
    if (shockwave) {
        for (Ref<GameObject> near : parts.striker.Around(kShockwaveRadius)) {
            near->Send(msg::ShockwaveMessage);
            near->Send(msg::ShockwaveDamageMessage, hero.sweepDamage);
        }
    }
    parts.ledger.CountFinisher();
    // `skillImmune` also keeps `HeroDodge::Dodge` from starting, so a finisher cannot be rolled
    // out of.
    hero.grabImmune = hero.skillImmune = true;
    hero.SetLayer(layer::kDead);
    victim->Send(msg::FinisherStartMessage);
    parts.holds.BeginCloseUp();
}

void HeroFinishers::EndImmunity() {
    hero.grabImmune = hero.skillImmune = false;
    // A lost victim can end a finisher at any step: a hero who fell or was locked meanwhile stays out of reach,
    // where layer 10 would put a downed hero back within the enemies' reach (a plainly wrong result).
    if (!cutShort || (!hero.knockBackB && !hero.actionLock)) hero.SetLayer(layer::kHero);
}

void HeroFinishers::FindWalls() {
    leftWall = Require(object::LeftWallMarker);
    rightWall = Require(object::RightWallMarker);
}

// Moves the hero back if he is within 0.2 of the wall he faces. Facing right with the wall at 3,
// the limit is 2.8, and a hero at 2.9 is set to 2.8; facing left, the factor `Facing()` mirrors
// both the limit and the test. The margin exceeds the hold distance of 0.16, so a held victim
// still fits in front of the wall.
void HeroFinishers::StandClearOfWall() {
    const Ref<GameObject> wall = hero.FacesRight() ? rightWall : leftWall;
    const float limit = wall->Position().x - kWallMargin * Facing();
    if ((hero.Position().x - limit) * Facing() > 0) hero.Object()->SetX(limit);
}

void HeroFinishers::Grab() {
    // Before the victim is placed, since its position is measured from the hero's.
    StandClearOfWall();
    victim->SetPosition(Ahead({kHoldDistance, 0, 0}));
    Play(clip::GrabClip);
}

// `side` is 1 or -1, relative to the facing: it gives the puff an offset of 0.16 or -0.16 and
// picks the side of the sweep.
void HeroFinishers::SlamDust(float side) {
    parts.fx.DustPuff(kHoldDistance * side, RandomSign());
    parts.striker.FinisherSweep(side);
}

void HeroFinishers::MaybeFlash() {
    if (Random::Value() > 0.5f) hero.TryFlash();
}

// Grab, ten blows, then a throw: about 2.9 s in all. The blows run alongside in `Pummel`, so the
// waits here must be kept in step with `kPummelWaits`.
Routine HeroFinishers::GrabAndPummel() {
    Open(true);
    Grab();
    co_yield Seconds{0.3f};
    Shift(*victim, {0, 0, 0.005f});
    Play(clip::GrabHoldClip);
    parts.figure.DrawAfresh();
    co_yield Seconds{0.11f};
    victim->Send(msg::PummelStartMessage);
    Play(clip::PummelClip);
    hero.StartRoutine(msg::PummelSequence);
    co_yield Seconds{1.5f};
    hero.StartRoutine(msg::ComboStepRoutine06);
    co_yield Seconds{0.12f};
    victim->Send(msg::ThrowMessage);
    AudioController::Play(sound::ThrowSound);
    RandomCameraShake(View());
    co_yield Seconds{0.42f};
    victim->Send(msg::FinisherEndMessage);
    RandomCameraShake(View());
    MaybeFlash();
    // The close-up ends with the throw, but the hero stays immune for another 0.42 s while he
    // recovers.
    parts.holds.EndCloseUp();
    co_yield Seconds{0.42f};
    EndImmunity();
}

Routine HeroFinishers::Pummel() {
    // By reference on purpose: the address of `wait` is compared with the start of the table to
    // find the first blow, and a copy would never match.
    for (const float& wait : kPummelWaits) {
        co_yield Seconds{wait};
        // Only the first blow pushes the victim forward, so that the other nine find it at the
        // same spot.
        if (&wait == kPummelWaits) Shift(*victim, {0.07f * Facing(), 0, 0});
        victim->Send(msg::PummelHitMessage);
        PlaySounds({sound::SwingSound, sound::PunchSound});
        parts.striker.FinisherSweep(1);
        RandomCameraShake(View());
    }
}

// The hero rides the victim, strikes twice and jumps off. During the first 0.46 s `FrameStep`
// holds him in place on it.
Routine HeroFinishers::Mount() {
    Open(true);
    Shift(*victim, {0, 0, -0.01f});
    Play(clip::MountClip);
    PlaySounds({sound::MountSound, sound::KnockDownSound});
    co_yield Seconds{0.46f};
    // Changing the clip also ends the pinning in `FrameStep`, which goes by the mount clip.
    Play(clip::MountStrikeClip);
    AudioController::Play(sound::DodgeSound);
    parts.figure.DrawAfresh();
    co_yield Seconds{0.44f};

    victim->Send(msg::BossHitMessageA);
    RandomCameraShake(View());
    parts.fx.Spawn(kMountSplash);
    victim->Send(msg::FinisherHitMessage);
    PlaySounds({sound::HurtSound, sound::PunchSound});
    co_yield Seconds{0.1f};
    parts.fx.Spawn(kMountSplash);
    co_yield Seconds{0.46f};

    victim->Send(msg::BossHitMessageB);
    PlaySounds({sound::HurtSound, sound::StrikeSoundB});
    victim->Send(msg::StaggerMessage);
    for (int twist = 0; twist < 2; ++twist) {
        RandomCameraShake(View());
        parts.fx.Spawn(kMountSplash);
        co_yield Seconds{0.15f};
    }
    RandomCameraShake(View());
    co_yield Seconds{0.53f};

    Play(clip::MountFinishClip);
    parts.fx.Spawn(kDismountStreak);
    victim->Send(msg::FinisherEndMessage);
    PlaySounds({sound::DodgeSound, sound::ThrowSound});
    View().Shake();
    parts.holds.EndCloseUp();
    co_yield Seconds{0.37f};
    hero.StartRoutine(msg::LandingSequence);
    co_yield Seconds{0.3f};
    EndImmunity();
}

// Slams the victim behind and then in front of the hero, turns, and tosses it up for a flurry. It
// has no `EndImmunity` of its own: `FinisherFlurry` makes that call when it is done.
Routine HeroFinishers::LiftAndSlam() {
    Open(false);
    Grab();
    co_yield Seconds{0.3f};
    // Brings the victim to the hero's own x: with him at 2 and it at 2.16, the shift is -0.16.
    Shift(*victim, {hero.Position().x - victim->Position().x, 0, 0.01f});
    co_yield Slam(clip::LiftClipA, -1);
    co_yield Slam(clip::LiftClipB, 1);

    // From here on `Facing()` gives the new direction, and `-Facing()` the one he had during the
    // slams.
    parts.motor.Face(-Facing());
    Play(clip::LiftClipC);
    victim->Send(msg::BossHitMessageC);
    victim->Send(Striker::SideMessage(-Facing()));
    co_yield Seconds{0.18f};
    victim->Send(Striker::SideMessage(Facing()));
    // Checked again because after the turn he faces the other wall.
    StandClearOfWall();
    victim->SetPosition(Ahead({kHoldDistance, 0.15f, 0}));
    victim->Send(msg::SlamMessage);
    victim->Send(msg::StaggerMessage);
    co_yield Seconds{0.2f};
    // Started on the hero rather than awaited, so it carries on after this routine has ended or
    // been aborted. The handle lets `Abort` see that.
    flurry = hero.StartRoutine(parts.flurries.FinisherFlurry());
    co_yield Seconds{0.3f};
    victim->Send(msg::FinisherEndMessage);
    View().Shake();
    co_yield Seconds{0.1f};
    MaybeFlash();
    parts.holds.EndCloseUp();
}

// One swing of 0.32 s whose impact comes after 0.19 s. With `side` -1 and the hero facing right,
// the victim is sent the message for side 1.
Routine HeroFinishers::Slam(ClipName swing, float side) {
    Play(swing);
    victim->Send(msg::BossHitMessageC);
    victim->Send(Striker::SideMessage(-side * Facing()));
    AudioController::Play(sound::LiftSound);
    co_yield Seconds{0.19f};
    View().Shake();
    victim->Send(msg::FinisherHitMessage);
    SlamDust(side);
    co_yield Seconds{0.13f};
}

Routine HeroFinishers::OverheadThrow() {
    Open(true);
    Grab();
    co_yield Seconds{0.3f};
    victim->SetPosition(Ahead({0.13f, 0, -0.01f}));
    Play(clip::OverheadThrowClip);
    parts.figure.DrawAfresh();
    victim->Send(msg::OverheadThrowMessage);
    co_yield Seconds{0.42f};

    parts.fx.Spawn(kImpaleSplash);
    victim->Send(msg::StaggerMessage);
    PlaySounds({sound::HurtSound, sound::StrikeSoundB, sound::PunchSound});
    View().Shake();
    parts.striker.FinisherSweep(1);
    co_yield Seconds{0.1f};
    parts.fx.Spawn(kImpaleSplash);
    co_yield Seconds{0.8f};
    parts.fx.Spawn(kLiftStreak);
    AudioController::Play(sound::LiftSound);
    co_yield Seconds{0.08f};

    parts.fx.Spawn(kSlamBurst);
    victim->Send(msg::FinisherHitMessage);
    PlaySounds({sound::HurtSound, sound::StrikeSoundB, sound::KnockDownSound, sound::PunchSound});
    View().Shake();
    SlamDust(-1);
    co_yield Seconds{0.3f};
    parts.fx.Spawn(kThrowArc);
    co_yield Seconds{0.31f};

    // The victim's clip has carried it over; it vanishes while its pivot catches up.
    victim->SetScaleX(0);
    // A frame apart on purpose: the victim is hidden in one frame, moved behind the hero in the
    // next, and shown again in the one after, so the jump is not seen.
    co_yield kNextFrame;
    victim->SetPosition(Ahead({-0.11f, 0, 0}));
    victim->Send(Striker::SideMessage(-Facing()));
    victim->Send(msg::FinisherEndMessage);
    parts.striker.FinisherSweep(-1);
    parts.fx.Spawn(kLandingSplash);
    // Only the limit: the hold goes on pulsing the zoom, which changes nothing at the usual limit.
    View().ResetZoomMax();
    co_yield kNextFrame;
    victim->SetScaleX(1);
    co_yield Seconds{0.1f};
    parts.fx.Spawn(kLandingSplash);
    co_yield Seconds{0.26f};
    Play(clip::StandClip);
    // Last, since the sweep and positions above are still relative to the old facing. He turns
    // towards the victim, which now lies behind him.
    parts.motor.Face(-Facing());
    EndImmunity();
}

}  // namespace cinder
