/*
 * Drives a large stage enemy that opens up, unfolds its parts and sweeps a damaging beam across
 * the floor. Messages start its sequences, while Update runs separate timers for the idle
 * flourish, the beam, the beam's hits and the cue sound. BeamAttack is one long routine of
 * warning, firing and fading; StopBeam and ResetBeam can cut it short, so whatever it switches on
 * must be switched off there too. The deploy routines only show renderers and play clips, and
 * ActivateParts separately wakes the EnemyUnit08 parts. Start has to run before an attack, because
 * it finds the hero whose place picks the sweep.
 */
#include "game/enemies/enemy_unit_07.h"

#include <algorithm>

#include "game/combat/common.h"
#include "game/names/beacon.h"
#include "game/names/enemies.h"
#include "game/names/menus.h"
#include "platform/engine/clip_player.h"
#include "platform/sprites/sprite.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

constexpr float kPartIdleSpeed = 0.7f;
// Each upper bound is one past the greatest draw: a flourish comes after 5 to 9 seconds, a cue
// after 4 to 7 and a beam after 40 to 49.
constexpr int kFlourishLeast = 5, kFlourishPast = 10, kCueLeast = 4, kCuePast = 8, kBeamLeast = 40, kBeamPast = 50;
// kFading and kClosing add up to 1 second, the length of kGlowFade, so the beam's renderer is
// switched off just as its glow reaches 0. Change them together.
constexpr float kWarning = 2.5f, kFiring = 17.33f, kFading = 0.66f, kClosing = 0.34f, kLoopFade = 3;
constexpr TweenOptions kGlowFade{.time = 1, .ease = Ease::Linear};
/// Where the beam's four marks fall, across the floor in front of the lamp.
constexpr Vector3 kMarkerPlaces[] = {
    {0.8826f, 0.194f, 0}, {0.8826f, 0.194f, -0.2f}, {0.8826f, 0.194f, -0.4f}, {0.8826f, 0.194f, -0.6f}};
constexpr Vector3 kMarkerScale{0.139f, 0.087f, 0.139f};
/// A hero this far right or more is swept from the right.
constexpr float kSweepSplit = 0.884f;
constexpr int kBeamSideLeft = 1;
constexpr float kOpenLoopFade = 0.3f;

/// The two arms on one side come up one after the other, each with its pair of renderers.
constexpr EnemyUnit07::PartsDeployment kDeployA{0, 0, 1, 0.5f, 0.3f, 0.2f}, kDeployB{0.3f, 2, 5, 0.4f, 0.2f, 0.2f};

// The clip goes by the same text as a stage button message, so changing that message's text also
// changes which clip opens the shutters.
const ClipName kOpenClip = ClipName::From(msg::StageButtonHighlightMessage.Text());

}  // namespace

void EnemyUnit07::Describe(ScriptType<EnemyUnit07>& type) {
    using T = EnemyUnit07;
    type.Field("bodyAnimation", &T::bodyAnimation);
    type.Field("flourishAnimation", &T::flourishAnimation);
    type.Field("partAnimations", &T::partAnimations);
    type.Field("extraAnimationA", &T::extraAnimationA);
    type.Field("extraAnimationB", &T::extraAnimationB);
    type.Field("openAnimationA", &T::openAnimationA);
    type.Field("openAnimationB", &T::openAnimationB);
    type.Field("sweepAnimation", &T::sweepAnimation);
    type.Field("emitterAnimation", &T::emitterAnimation);
    type.Field("poseRenderers", &T::poseRenderers);
    type.Field("deployRenderers", &T::deployRenderers);
    type.Field("parts", &T::parts);
    type.Field("beamSprite", &T::beamSprite);
    type.Field("beamRenderer", &T::beamRenderer);
    type.Field("beamOrigin", &T::beamOrigin);
    type.Field("beamTimerOn", &T::beamTimerOn);
    type.Field("beamRadius", &T::beamRadius);
    type.Field("beamDistance", &T::beamDistance);
    type.Field("beamLayers", &T::beamLayers);
    type.Field("hitInterval", &T::hitInterval);
    type.Field("cueSoundInterval", &T::cueSoundInterval);
    type.Field("bar", &T::bar);
    type.On(msg::Start, &T::Start);
    type.On(msg::Update, &T::Update);
    type.On(msg::SetBeamAlpha, &T::SetBeamAlpha);
    type.On(msg::BeamAttack, &T::BeamAttack);
    type.On(msg::StopBeam, &T::StopBeam);
    type.On(msg::ResetBeam, &T::ResetBeam);
    // The three poses split the six pose renderers between them, and each call switches off those
    // that it does not list.
    type.On(msg::ShowPoseA, [](T& self) { self.ShowPose({0, 1, 2}); });
    type.On(msg::ShowPoseB, [](T& self) { self.ShowPose({3}); });
    type.On(msg::ShowPoseC, [](T& self) { self.ShowPose({4, 5}); });
    type.On(msg::StartBodyLoop, [](T& self) {
        self.bodyAnimation->Play(clip::BeaconClipLoop);
        // The cue timer does not run before this message. BeamAttack stops the body loop but
        // leaves this flag alone, so cues go on during a beam.
        self.cueSoundOn = true;
    });
    type.On(msg::HideDeployRenderers, &T::HideDeployRenderers);
    // Renderers 1 to 8 belong to the two DeployParts sides, and 9 and 10 are the shutters. The
    // second shutter opens half a second after the first.
    type.On(msg::OpenSequenceA, [](T& self) { return self.OpenSequence(self.openAnimationA, 9, 0); });
    type.On(msg::OpenSequenceB, [](T& self) { return self.OpenSequence(self.openAnimationB, 10, 0.5f); });
    type.On(msg::DeployPartsA,
            [](T& self) { return self.DeployParts(kDeployA, self.extraAnimationA, clip::BeaconClipPartA); });
    type.On(msg::DeployPartsB,
            [](T& self) { return self.DeployParts(kDeployB, self.extraAnimationB, clip::BeaconClipPartB); });
    type.On(msg::DeploySequence, &T::DeploySequence);
    type.On(msg::DeployAll, &T::DeployAll);
    type.On(msg::ActivateParts, &T::ActivateParts);
}

void EnemyUnit07::TakeDamage(int amount) {
    // There is no floor, so the count can go below zero; the bar receives the new value on the
    // next Update.
    hp -= amount;
    bar.NoteHit();
}

void EnemyUnit07::Start() {
    hero = Require(tag::PlayerTag);
    RequirePrefab(pool::EffectPool, prefab::BeaconWarningMarker);
    for (const Ref<ClipPlayer>& part : partAnimations) part->State(clip::IdleClip).speed = kPartIdleSpeed;
    // The first flourish comes after a fixed 5 seconds; later waits are drawn at random.
    flourishInterval = 5;
    ShowPose({0, 1, 2});
    flourishOn = true;
    HideDeployRenderers();
    hp = maxHp = startHitPoints;
}

void EnemyUnit07::Update() {
    bar.Update(hp, maxHp);
    if (flourishOn) Flourish();
    // The timer gains time only while beamTimerOn is set, since the left side is tested first. It
    // starts again from 0 as an attack begins: the attack takes 2.5 + 17.33 + 0.66 + 0.34 = 20.83
    // seconds, so even the shortest draw of 40 leaves about 19 seconds of rest.
    if (beamTimerOn && (beamTimer += Time::Delta()) >= beamInterval) {
        beamTimer = 0;
        beamInterval = static_cast<float>(Random::Range(kBeamLeast, kBeamPast));
        StartRoutine(msg::BeamAttack);
    }
    const ClipName sweeps[] = {clip::BeaconClipSweepLeft, clip::BeaconClipSweepRight};
    // The sweep clips set how long the beam can burn.
    if (sweepAnimation->IsPlayingAny(sweeps) && (hitTimer += Time::Delta()) >= hitInterval) {
        hitTimer = 0;
        BeamHit();
    }
    if (cueSoundOn) SoundCue();
}

void EnemyUnit07::Flourish() {
    if ((flourishTimer += Time::Delta()) < flourishInterval) return;
    flourishAnimation->Play(clip::BeaconClipFlourish);
    flourishTimer = 0;
    flourishInterval = static_cast<float>(Random::Range(kFlourishLeast, kFlourishPast));
}

void EnemyUnit07::SoundCue() {
    if ((cueSoundTimer += Time::Delta()) < cueSoundInterval) return;
    cueSoundTimer = 0;
    AudioController::Play(sound::BeaconSoundCue);
    cueSoundInterval = static_cast<float>(Random::Range(kCueLeast, kCuePast));
}

Routine EnemyUnit07::BeamAttack() {
    bodyAnimation->Stop(clip::BeaconClipLoop);
    flourishOn = false;
    beamRenderer->SetEnabled(true);
    SetBeamAlpha(0);
    // An older fade still running on this object would go on writing the alpha against the new
    // one.
    Tween::StopTweens(Object());
    Tween::TweenValue(Object(), 0.f, 1.f, msg::SetBeamAlpha, kGlowFade);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        markers[i] =
            Pool(pool::EffectPool).Spawn(prefab::BeaconWarningMarker, kMarkerPlaces[i], Quaternion::Euler(90, 0, 0));
        markers[i]->SetLocalScale(kMarkerScale);
    }
    AudioController::Play(sound::BeaconSoundCharge);
    co_yield Seconds{kWarning};

    for (Ref<GameObject>& marker : markers) {
        if (marker) Pool(pool::EffectPool).Despawn(marker);
        // Emptying the slot keeps a later ResetBeam from returning the same marker to the pool
        // twice, by when it might be in use elsewhere.
        marker = {};
    }
    beamOrigin->SetActiveRecursively(true);
    emitterAnimation->Stop(clip::BeaconClipEmitterRest);
    emitterAnimation->Play(clip::BeaconClipEmitterFire);
    // The hero's place is read once, after the warning, and the sweep does not follow him
    // afterwards. At x = 0.9 it comes from the right, at 0.8 from the left.
    sweepAnimation->Play(hero->Position().x >= kSweepSplit ? clip::BeaconClipSweepRight : clip::BeaconClipSweepLeft);
    AudioController::Play(sound::BeaconSoundFire);
    // The handle is kept because the loop has no end of its own; this routine, StopBeam and
    // ResetBeam each fade it through the handle and then empty it.
    beamLoopAudio = AudioController::Play(sound::BeaconSoundBeamLoop);
    co_yield Seconds{kFiring};

    Tween::StopTweens(Object());
    Tween::TweenValue(Object(), 1.f, 0.f, msg::SetBeamAlpha, kGlowFade);
    emitterAnimation->Stop(clip::BeaconClipEmitterFire);
    emitterAnimation->Play(clip::BeaconClipEmitterRest);
    if (beamLoopAudio) beamLoopAudio.FadeOut(kLoopFade);
    beamLoopAudio = {};
    co_yield Seconds{kFading};

    beamOrigin->SetActiveRecursively(false);
    co_yield Seconds{kClosing};

    beamRenderer->SetEnabled(false);
    SetBeamAlpha(0);
    flourishOn = true;
    bodyAnimation->Play(clip::BeaconClipLoop);
}

void EnemyUnit07::BeamHit() const {
    // The cast runs along the emitter's own backward axis, so the hits turn with the sweep clip
    // that moves it. Every collider found gets its own draw of side and damage.
    for (const RaycastHit& hit : Physics::SphereCastAll(
             beamOrigin->Position(), beamRadius, beamOrigin->TransformDirection(kBack), beamDistance, beamLayers)) {
        // This gives 1 or 2, so the side of the blow is a coin toss and does not depend on the
        // sweep's direction. The amount below is 3 to 6.
        const int side = Random::Range(1, 3);
        const int amount = Random::Range(3, 7);
        hit.collider->Send(side == kBeamSideLeft ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, amount);
    }
}

void EnemyUnit07::StopBeam() {
    // The routine goes first, so that it cannot carry on to a later phase and switch the beam on
    // again. Stopping both sweep clips then ends the damage, since Update deals hits only while
    // one of them plays.
    StopRoutine(msg::BeamAttack);
    sweepAnimation->Stop(clip::BeaconClipSweepLeft);
    sweepAnimation->Stop(clip::BeaconClipSweepRight);
    hitTimer = 0;
    beamOrigin->SetActiveRecursively(false);
    beamRenderer->SetEnabled(false);
    SetBeamAlpha(0);
    // Mends a plainly wrong result: the looping hum of a beam cut short would otherwise play on for good.
    if (beamLoopAudio) beamLoopAudio.FadeOut(kLoopFade);
    beamLoopAudio = {};
}

void EnemyUnit07::ResetBeam() {
    StopRoutine(msg::BeamAttack);
    // The fade must stop before the alpha is set to 0, or its next step would overwrite that.
    Tween::StopTweens(Object());
    beamOrigin->SetActiveRecursively(false);
    beamRenderer->SetEnabled(false);
    SetBeamAlpha(0);
    for (Ref<GameObject>& marker : markers) {
        // Skips slots that are empty, as after the warning phase, and markers that are already
        // inactive, so nothing is returned twice.
        if (!marker || !marker->IsActive()) continue;
        Pool(pool::EffectPool).Despawn(marker);
        marker = {};
    }
    // Mends a plainly wrong result: the looping hum of a beam cut short would otherwise play on for good.
    if (beamLoopAudio) beamLoopAudio.FadeOut(kLoopFade);
    beamLoopAudio = {};
}

void EnemyUnit07::SetBeamAlpha(float alpha) const { beamSprite->color.a = alpha; }

void EnemyUnit07::ShowPose(std::initializer_list<int> shown) const {
    for (int i = 0; i < kPoseRenderers; ++i) poseRenderers.at(i)->SetEnabled(std::ranges::count(shown, i) > 0);
}

void EnemyUnit07::HideDeployRenderers() const {
    for (const Ref<Renderer>& each : deployRenderers) each->SetEnabled(false);
}

/// Renderers `first` to `last`, counted from 1.
void EnemyUnit07::Deploy(int first, int last) const {
    // Callers count from 1 and the array from 0, so Deploy(5, 6) switches on indexes 4 and 5. It
    // never switches one off; HideDeployRenderers does that for all of them.
    for (int i = first; i <= last; ++i) deployRenderers.at(i - 1)->SetEnabled(true);
}

// The parameters are taken by value because the routine outlives the call that starts it; a
// reference could dangle after the first wait.
Routine EnemyUnit07::OpenSequence(Ref<ClipPlayer> opening, int shutter, float delay) {
    if (delay > 0) co_yield Seconds{delay};
    opening->Play(kOpenClip);
    Deploy(shutter, shutter);
    co_yield Seconds{3};
    opening->CrossFade(clip::BeaconClipOpenLoop, kOpenLoopFade);
}

// Part indexes count from 0 but renderers from 1. With kDeployB, part 2 starts after 0.3 seconds,
// then renderers 5 and 6 appear with part 3, then the extra clip plays, and renderers 7 and 8 come
// last, 1.1 seconds after the start.
Routine EnemyUnit07::DeployParts(PartsDeployment side, Ref<ClipPlayer> extra, ClipName extraClip) {
    if (side.lead > 0) co_yield Seconds{side.lead};
    partAnimations.at(side.firstPart)->Play(clip::IdleClip);
    co_yield Seconds{side.first};
    Deploy(side.firstRenderer, side.firstRenderer + 1);
    partAnimations.at(side.firstPart + 1)->Play(clip::IdleClip);
    co_yield Seconds{side.second};
    extra->Play(extraClip);
    co_yield Seconds{side.third};
    Deploy(side.firstRenderer + 2, side.firstRenderer + 3);
}

Routine EnemyUnit07::DeploySequence() {
    AudioController::Play(sound::BeaconSoundDeploy);
    // StartRoutine does not wait, so the sequences overlap: the shutters open at 0 and 0.5
    // seconds, both sides begin at 1.5, the entrance sound comes at 2, and the sides finish at
    // about 2.5 and 2.6.
    StartRoutine(msg::OpenSequenceA);
    StartRoutine(msg::OpenSequenceB);
    co_yield Seconds{1.5f};
    StartRoutine(msg::DeployPartsA);
    StartRoutine(msg::DeployPartsB);
    co_yield Seconds{0.5f};
    AudioController::Play(sound::BeaconSoundEntrance);
}

void EnemyUnit07::DeployAll() {
    // Starts the same four routines together, without the 1.5 second wait or the two sounds of
    // DeploySequence.
    for (Message sequence : {msg::OpenSequenceA, msg::OpenSequenceB, msg::DeployPartsA, msg::DeployPartsB})
        StartRoutine(sequence);
}

void EnemyUnit07::ActivateParts() const {
    for (const Ref<EnemyUnit08>& part : parts) part->Activate();
}

void RegisterEnemyUnit07(ScriptRegistry& registry) { registry.Add<EnemyUnit07, EnemyUnit08>(); }

}  // namespace cinder
