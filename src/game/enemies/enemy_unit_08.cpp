/*
 * Runs one arm through waiting, marking the ground, striking or grabbing, and at last standing as
 * a smoking wreck. Update lets the attack timer run while the hero is in reach and starts each
 * attack by message name, which is also how Defeat stops it. A grab only touches the hero; the
 * hold begins when CatchMessage comes in, and from then on the holding flag makes FollowHeld carry
 * him and TakeHit take no hit points. Damage is passed on to the lamp as well as counted here. The
 * attack timer stands still until Activate is called.
 */
#include "game/combat/common.h"
#include "game/combat/tint_controller.h"
#include "game/enemies/enemy_unit_07.h"
#include "game/enemies/hit_effects.h"
#include "game/names/beacon.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/stage/camera_controller.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr Vector2 kReach{0.28f, 0.165f};  ///< Half the box, in x and z, around its hit point.
constexpr FloatRange kAttackWait{2.5f, 5}, kMarkWait{0.5f, 1.5f}, kThrowFactor{1.1f, 1.4f};
constexpr float kGrabChance = 0.4f;
constexpr float kSwingFade = 0.6f, kSwingTime = 0.64f, kAfterHit = 0.38f;
constexpr float kGrip = 0.38f, kHold = 2, kLand = 0.47f;
constexpr int kStrikeDamage = 20, kThrowDamage = 30;
constexpr Vector3 kMarkerScale{0.2452132f, 0.153378f, 0.2452132f};
constexpr Vector3 kOverlayOffset{0, 0.055f, -0.021f};
constexpr float kOverlayScale = 0.85f, kParkedX = -3;
constexpr float kSmokeGap = 0.1f, kSmokeTime = 0.45f, kImpactTime = 0.6f, kImpactScale = 1.5f;
constexpr int kFlinchLayer = 5;

// The clips take their names from the text of the messages that start the routines, so renaming
// one of those messages also changes the clip that is looked up.
const ClipName kStrikeClip = ClipName::From(msg::LimbStrikeRoutine.Text());
const ClipName kGrabClip = ClipName::From(msg::LimbGrabRoutine.Text());
const ClipName kHoldClip = ClipName::From(msg::CatchMessage.Text());

}  // namespace

void EnemyUnit08::Describe(ScriptType<EnemyUnit08>& type) {
    using T = EnemyUnit08;
    type.Field("hitPoints", &T::hitPoints);
    type.Field("body", &T::body);
    type.Field("bodyAnimation", &T::bodyAnimation);
    type.Field("bodyRenderer", &T::bodyRenderer);
    type.Field("bodyTextures", &T::bodyTextures);
    type.Field("wreckAnimation", &T::wreckAnimation);
    type.Field("wreckRenderer", &T::wreckRenderer);
    type.Field("tintA", &T::tintA);
    type.Field("tintB", &T::tintB);
    type.Field("hitPoint", &T::hitPoint);
    type.Field("hitRadius", &T::hitRadius);
    type.Field("hitLayers", &T::hitLayers);
    type.Field("holdPoint", &T::holdPoint);
    type.Field("holdOverlay", &T::holdOverlay);
    type.Field("smokePoint", &T::smokePoint);
    type.Field("sideIndex", &T::sideIndex);
    type.On(msg::Awake, &T::Awake);
    type.On(msg::Start, &T::Start);
    type.On(msg::Update, &T::Update);
    // After the hero's own move of the step.
    type.On(msg::LateUpdate, &T::FollowHeld);
    // Both attacks share one routine and differ only in the flag. Registering them under messages
    // lets UpdateAttackTimer start them and Defeat stop them by name.
    type.On(msg::LimbStrikeRoutine, [](T& self) { return self.AttackRoutine(false); });
    type.On(msg::LimbGrabRoutine, [](T& self) { return self.AttackRoutine(true); });
    type.On(msg::CatchMessage, &T::HoldRoutine);

    // The handler keeps its own copy of hit, because it outlives both this call and the loops
    // below.
    const auto receive = [&type](Message message, Hit hit) {
        type.On(message, [hit](T& self, int amount) { self.TakeHit(hit, amount); });
    };
    // Three groups: these count for the combo and sound, the next two sound without a combo, and
    // the last six count before the damage shows and make no sound.
    for (Message blow : {msg::DamageMessage, msg::DamageMessageC}) receive(blow, {});
    for (Message blow : {msg::DamageMessageB, msg::DamageMessageD}) receive(blow, {.combo = false});
    for (Message blow : {msg::BurstDamageMessage, msg::AreaDamageMessage, msg::ThrowGrabMessage, msg::StunHitMessage,
                         msg::DamageMessageE, msg::TakeTickDamage})
        receive(blow, {.comboFirst = true, .combo = false, .sounds = false});
}

void EnemyUnit08::Awake() {
    // Both sound controllers are found first, though it plays through neither.
    for (const Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag})
        Require<AudioController>(controller);
    camera = Require<CameraController>(tag::CameraTag);
    stageState = StageState::Find();
    const float factor =
        SavedLevelStats::LevelMultiplier(SaveApi::LoadOr(save::savedLevelA, 0), SaveApi::LoadOr(save::savedLevelB, 0));
    // Scaled once, with the fraction cut off: 1200 at a factor of 1.5 becomes 1800, and the line
    // below then gives the lamp 7200.
    hitPoints = static_cast<int>(factor * static_cast<float>(hitPoints));
    // The arm writes the total for four arms, not its own share, so arms with equal hit points all
    // write the same number; with unequal ones the last to wake would decide.
    body->startHitPoints = 4 * hitPoints;
}

void EnemyUnit08::Start() {
    hero = Require(tag::PlayerTag);
    wreckAnimation->State(clip::LimbClipWreck).speed = 0.7f;
    for (const PrefabName each :
         {prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::BeaconArmImpact})
        RequirePrefab(pool::StagePool, each);
    for (const PrefabName each : {prefab::HitSparkPrefab, prefab::BeaconWarningMarker})
        RequirePrefab(pool::EffectPool, each);
    wreckRenderer->SetEnabled(false);
    // Additive and on a layer of its own, the flinch plays on top of a swing or a hold instead of
    // replacing it, so a blow does not cut an attack short.
    ClipState& flinch = bodyAnimation->State(clip::LimbClipFlinch);
    flinch.layer = kFlinchLayer;
    flinch.additive = true;
}

void EnemyUnit08::Update() {
    const ClipName busyClips[] = {kStrikeClip, kGrabClip, kHoldClip};
    // Refreshed before the timer is looked at, so time spent swinging or holding does not count
    // towards the next attack.
    busy = bodyAnimation->IsPlayingAny(busyClips);
    if (active && !busy && hitPoints >= 1) UpdateAttackTimer();
    if (defeated) EmitSmoke();
}

// Pins the hero to the claw while he is held; the overlay is placed from his new position, so it
// has to come second.
void EnemyUnit08::FollowHeld() const {
    if (!holding) return;
    hero->SetPosition(holdPoint->Position());
    holdOverlay->SetPosition(hero->Position() + kOverlayOffset);
}

bool EnemyUnit08::HeroInReach() const {
    const Vector3 gap = hitPoint->Position() - hero->Position();
    return Abs(gap.x) <= kReach.x && Abs(gap.z) <= kReach.y;
}

void EnemyUnit08::UpdateAttackTimer() {
    if (!HeroInReach()) return;
    // Only time in reach counts, and it is kept when the hero steps out: 2 s now and 1 s later
    // fill the first wait of 3 s.
    attackTimer += Time::Delta();
    if (attackTimer < attackInterval) return;
    // A draw of 0.4 or more starts the grab, so about six attacks in ten are grabs.
    StartRoutine(Random::Value() >= kGrabChance ? msg::LimbGrabRoutine : msg::LimbStrikeRoutine);
    attackTimer = 0;
    // The new wait is at least 2.5 s and the marker stands for at most 1.5 s, so the timer cannot
    // start a second attack while this one is still marking.
    attackInterval = kAttackWait.Draw();
}

Routine EnemyUnit08::CueSoundRoutine() {
    AudioController::Play(sound::BeaconSoundCue);
    co_yield Seconds{1.5f};
    AudioController::Play(sound::BeaconSoundCue);
}

Routine EnemyUnit08::AttackRoutine(bool grab) {
    warningMarker =
        Pool(pool::EffectPool).Spawn(prefab::BeaconWarningMarker, hitPoint->Position(), Quaternion::Euler(90, 0, 0));
    warningMarker->SetLocalScale(kMarkerScale);
    StartRoutine(CueSoundRoutine());
    co_yield Seconds{kMarkWait.Draw()};
    bodyAnimation->CrossFade(kStrikeClip, kSwingFade);
    AudioController::Play(sound::LimbSoundSwing);
    co_yield Seconds{kSwingTime};
    Pool(pool::EffectPool).Despawn(warningMarker);
    warningMarker = {};
    Strike(grab);
    co_yield Seconds{kAfterHit};
    // A grab that caught the hero leaves the clips to the hold.
    if (!grab || !holding) bodyAnimation->Play(clip::LimbClipIdle);
}

void EnemyUnit08::Strike(bool grab) const {
    const Message blow = HitsFromLeft() ? msg::HeroDamageMessageF : msg::HeroDamageMessageE;
    for (const Ref<Collider>& hit : Physics::OverlapSphere(hitPoint->Position(), hitRadius, hitLayers)) {
        // Touching the sphere is not enough: the hero must still be inside the reach box, so
        // stepping off the mark in time avoids the blow, though the camera shakes and the impact
        // shows all the same.
        if (!HeroInReach()) continue;
        if (grab)
            hit->Send(msg::ItemTouchMessage, Object());
        else
            hit->Send(blow, kStrikeDamage);
    }
    camera->Shake();
    Impact();
}

void EnemyUnit08::Impact() const {
    AudioController::Play(sound::LimbSoundImpact);
    const Ref<GameObject> impact =
        Pool(pool::StagePool).Spawn(prefab::BeaconArmImpact, hitPoint->Position() + kDown * 0.003f);
    impact->SetLocalScale(kOne * kImpactScale);
    Pool(pool::StagePool).DespawnAfter(impact, kImpactTime);
}

// Started by CatchMessage, not by the attack. It grips for 0.38 s, holds for 2 s, then throws; the
// second cue sound, 1.5 s into the hold, comes half a second before the throw.
Routine EnemyUnit08::HoldRoutine() {
    SetLayer(layer::kDead);
    holding = true;
    // LetGo sets both back to true whatever they were before, so code that turns them off for its
    // own use would lose that setting after a hold.
    camera->clampToLimits = camera->useGroundHeight = false;
    hero->Send(msg::LockInputMessage);
    ShowTexture(1);
    hero->Send(HitsFromLeft() ? msg::FaceLeftMessage : msg::FaceRightMessage);
    // The negative scale mirrors the overlay for arms on the other side.
    holdOverlay->SetScaleX(HitsFromLeft() ? kOverlayScale : -kOverlayScale);
    holdOverlay->SetRotation(Quaternion::Euler(kTiltDegrees, 0, 0));
    co_yield Seconds{kGrip};
    bodyAnimation->Play(kHoldClip);
    StartRoutine(CueSoundRoutine());
    co_yield Seconds{kHold};
    AudioController::Play(sound::LimbSoundSwing);
    hero->Send(msg::UnlockInputMessage);
    LetGo();
    Impact();
    // One frame passes between the blow sent by LetGo and the message that scales the knock by 1.1
    // to 1.4.
    co_yield kNextFrame;
    hero->Send(msg::ScaleKnockVelocity, kThrowFactor.Draw());
    SetLayer(layer::kTarget);
    co_yield Seconds{kLand};
    bodyAnimation->Play(clip::LimbClipIdle);
}

// Clears holding first, so FollowHeld no longer pulls the hero and the overlay back. The overlay
// is not switched off but moved aside to x = -3.
void EnemyUnit08::LetGo() {
    holding = false;
    camera->clampToLimits = camera->useGroundHeight = true;
    ShowTexture(0);
    holdOverlay->SetX(kParkedX);
    hero->Send(msg::ReleaseCaught);
    hero->SetPosition(hitPoint->Position());
    hero->Send(HitsFromLeft() ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, kThrowDamage);
}

void EnemyUnit08::ShowTexture(int look) const {
    // Needs two textures, since at() throws when look is past the end of the list.
    bodyRenderer->Object()->Get<BoneAnimation>()->SwapArt(object::LimbClawBone, bodyTextures.at(look));
}

void EnemyUnit08::PlayHitSounds() {
    AudioController::Play(Random::Value() < 0.7f ? sound::LimbSoundHitA : sound::LimbSoundHitB);
    AudioController::Play(sound::LimbSoundHitC);
    AudioController::Play(sound::LimbSoundHitD);
}

// While the hero is held a blow costs nothing and at most makes its sound. Otherwise, an arm at 30
// hit by 50 drops to -20 and falls; later blows still show but leave it at -20.
void EnemyUnit08::TakeHit(Hit hit, int amount) {
    if (!holding) {
        if (hit.comboFirst) stageState->AddComboHits();
        ShowDamage(amount);
        bodyAnimation->Replay(clip::LimbClipFlinch);
        if (hit.combo) stageState->AddComboHits();
        if (hitPoints >= 1) hitPoints -= amount;
        // A wreck is wrecked once, however many blows still reach it: the stage would count each fall as an arm broken.
        if (hitPoints <= 0 && !defeated) Defeat();
    }
    if (hit.sounds) PlayHitSounds();
}

void EnemyUnit08::Defeat() {
    // Stopped first, or a swing under way would still land from the wreck.
    StopRoutine(msg::LimbStrikeRoutine);
    StopRoutine(msg::LimbGrabRoutine);
    if (holding) LetGo();
    // The stopped routine no longer reaches its own despawn, so a marker still lying there is
    // returned here.
    if (warningMarker && warningMarker->IsActive()) {
        Pool(pool::EffectPool).Despawn(warningMarker);
        warningMarker = {};
    }
    active = false;
    stageState->SendRequired(msg::LimbDefeatedMessage);
    bodyRenderer->SetEnabled(false);
    SetLayer(layer::kDead);
    wreckRenderer->SetEnabled(true);
    wreckAnimation->Play(clip::LimbClipWreck);
    defeated = true;
    for (SoundId cry : {sound::LimbSoundDefeatA, sound::LimbSoundDefeatB, sound::LimbSoundDefeatC})
        AudioController::Play(cry);
}

void EnemyUnit08::EmitSmoke() {
    // A puff every 0.1 s that lasts 0.45 s keeps at most five in the air.
    if ((smokeTimer += Time::Delta()) < kSmokeGap) return;
    smokeTimer = 0;
    const Vector3 place = smokePoint->Position() + Vector3{Random::Range(-0.055f, 0.065f), 0, -0.01f};
    SpawnFor(kSmokeTime, pool::EffectPool, prefab::HitSparkPrefab, place, Quaternion::Euler(kTiltDegrees, 0, 0));
}

void EnemyUnit08::ShowDamage(int amount) {
    // The lamp gets the whole amount, including what exceeds the arm's remaining hit points and
    // blows on a wreck.
    body->TakeDamage(amount);
    const Quaternion tilt = Quaternion::Euler(kTiltDegrees, 0, 0);
    SpawnDamageNumber(amount, Position() + Rotation() * Vector3{0, 0.2f, -0.01f}, tilt);
    StartRoutine(tintA->FlashCSequence());
    StartRoutine(tintB->FlashCSequence());
    SpawnHitEffects(Position() + kUp * 0.1f);
    if (Random::Value() > 0.5f) SpawnSpark(Position());
}

}  // namespace cinder
